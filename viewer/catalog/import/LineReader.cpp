/*
 * Reads a price list as blocks of whole lines in windows-1251 bytes. open() reads the first chunk.
 * If that chunk declares UTF-8 and the whole file checks out as mostly valid UTF-8, every chunk is
 * decoded and re-encoded before it enters buf_; otherwise bytes go in as read. nextBlock() hands
 * out views between begin_ and end_ and calls fill() for more. readRaw() alone reads the file, and
 * it keeps offset_, the sticky error_ and the tail.
 */
#include "viewer/catalog/import/LineReader.h"

#include "viewer/catalog/FaultPoints.h"
#include "textfile/Cp1251.h"
#include "textfile/TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace priceimport {

// True for a byte order mark. Also true for a leading XML declaration whose encoding is utf-8 or
// utf8 in any case, with blanks allowed around '=' and inside the quotes. For example, <?xml
// version="1.0" encoding = 'UTF-8'?> gives true.
bool declaresUtf8(QByteArrayView head) {
    if (head.startsWith("\xEF\xBB\xBF")) return true;
    qsizetype i = 0;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n')) ++i;
    QByteArray decl = head.sliced(i, std::min<qsizetype>(1024, head.size() - i)).toByteArray().toLower();
    if (!decl.startsWith("<?xml")) return false;
    const qsizetype close = decl.indexOf("?>");
    if (close >= 0) decl.truncate(close);
    qsizetype p = decl.indexOf("encoding");
    if (p < 0) return false;
    p += 8;
    auto skipBlanks = [&] {
        while (p < decl.size() && (decl[p] == ' ' || decl[p] == '\t' || decl[p] == '\r' || decl[p] == '\n')) ++p;
    };
    skipBlanks();
    if (p >= decl.size() || decl[p] != '=') return false;
    ++p;
    skipBlanks();
    if (p >= decl.size() || (decl[p] != '"' && decl[p] != '\'')) return false;
    const char quote = decl[p++];
    const qsizetype end = decl.indexOf(quote, p);
    if (end < 0) return false;
    const QByteArray name = decl.mid(p, end - p).trimmed();
    return name == "utf-8" || name == "utf8";
}

void Utf8Reader::broken(QString* out) {
    // Any sequence in progress is dropped, and one '?' stands for it.
    ++invalid_;
    need_ = 0;
    if (out) out->append(QLatin1Char('?'));
}

void Utf8Reader::finish(QString* out) {
    // A sequence cut off by the end of input counts as one broken sequence.
    if (need_ > 0) broken(out);
}

void Utf8Reader::run(QByteArrayView bytes, QString* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // need_ counts the continuation bytes still due, code_ holds the bits so far, and lo_..hi_ is
    // the range the next byte may take. This state survives between calls, so a sequence split
    // across two chunks still decodes.
    while (i < n) {
        if (need_ == 0) {
            const qsizetype from = i;
            while (i + 8 <= n) {  // plain ASCII, eight bytes at a time
                quint64 w;
                std::memcpy(&w, p + i, 8);
                if (w & 0x8080808080808080ull) break;
                i += 8;
            }
            while (i < n && p[i] < 0x80) ++i;
            // ASCII bytes are the same in Latin-1; with a null out they are only skipped.
            if (out && i > from) out->append(QLatin1StringView(reinterpret_cast<const char*>(p + from), i - from));
            if (i >= n) break;
            const unsigned char c = p[i++];
            lo_ = 0x80;
            hi_ = 0xBF;
            // The narrowed first ranges refuse overlong forms (E0, F0), surrogates (ED) and code
            // points past U+10FFFF (F4). C0, C1, F5 to FF and a lone continuation byte are broken
            // at once.
            if (c >= 0xC2 && c <= 0xDF) {
                need_ = 1;
                code_ = c & 0x1F;
            } else if (c >= 0xE0 && c <= 0xEF) {
                need_ = 2;
                code_ = c & 0x0F;
                if (c == 0xE0) lo_ = 0xA0;
                if (c == 0xED) hi_ = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                need_ = 3;
                code_ = c & 0x07;
                if (c == 0xF0) lo_ = 0x90;
                if (c == 0xF4) hi_ = 0x8F;
            } else {
                broken(out);
            }
            continue;
        }
        const unsigned char c = p[i];
        // For example, with E0 41: E0 asks for A0..BF, 41 falls outside, so '?' is written and 41
        // is then read as 'A'.
        if (c < lo_ || c > hi_) {
            broken(out);  // c is looked at again, as a start
            continue;
        }
        ++i;
        lo_ = 0x80;
        hi_ = 0xBF;
        code_ = (code_ << 6) | (c & 0x3F);
        if (--need_ == 0) {
            ++valid_;
            if (out) {
                const char32_t ch = code_;
                out->append(QStringView(QChar::fromUcs4(ch)));
            }
        }
    }
}

LineReader::Opened LineReader::open(const QString& path) {
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const QFileInfo info(path);
        // NotFound only when the folder exists and the file does not.
        return info.dir().exists() && !info.exists() ? Opened::NotFound : Opened::Failed;
    }
    // Tests play a read error (EIO) at a chosen byte of the file.
    failAt_ = faultpoints::ReadFailAt();
    // The first read is large enough for the XML declaration.
    const qsizetype first = std::max<qsizetype>(chunk_, 1024);
    buf_.resize(first);
    const qint64 got = readRaw(buf_.data(), first);
    // An empty file, or a failed read that failed() reports, leaves nothing to read.
    if (got <= 0) {
        eof_ = true;
        return Opened::Ok;
    }
    end_ = got;
    if (declaresUtf8(QByteArrayView(buf_.constData(), end_)) && fileIsUtf8()) {
        utf8_.emplace();
        // A copy is needed because appendConverted() writes into buf_ from end_ = 0, over these
        // very bytes.
        const QByteArray raw(buf_.constData(), end_);
        end_ = 0;
        appendConverted(raw);
    }
    return Opened::Ok;
}

bool LineReader::nextBlock(QByteArrayView& block) {
    for (;;) {
        const char* b = buf_.constData();
        const QByteArrayView filled(b, end_);
        // Up to the last line end known whole: a CR at the very end of an
        // unfinished buffer may still get its LF. Only bytes not searched
        // before are searched, so a file without line ends costs one pass.
        const qsizetype searchEnd = eof_ ? end_ : end_ - 1;
        const qsizetype from = std::max(begin_, scan_);
        const qsizetype cr = searchEnd > from ? filled.sliced(from, searchEnd - from).lastIndexOf('\r') : -1;
        if (cr >= 0) {
            const qsizetype after = textfile::skipLineEnd(filled, from + cr);
            // The view points into buf_ and holds only until the next call, whose fill() may move
            // or reallocate the bytes.
            block = QByteArrayView(b + begin_, after - begin_);
            begin_ = scan_ = after;
            return true;
        }
        scan_ = std::max(from, searchEnd);
        if (eof_) {
            // At end of file the rest forms one last block, even without a line end.
            if (begin_ >= end_) return false;
            block = QByteArrayView(b + begin_, end_ - begin_);
            begin_ = scan_ = end_;
            return true;
        }
        fill();
    }
}

qint64 LineReader::readRaw(char* dst, qint64 max) {
    if (error_) return -1;
    // Reads are cut to end exactly at failAt_, and the next one fails. error_ stays set, so every
    // later read fails too.
    if (failAt_ >= 0) {
        if (offset_ >= failAt_) {
            error_ = true;
            return -1;
        }
        max = std::min(max, failAt_ - offset_);
    }
    const qint64 got = file_.read(dst, max);
    if (got < 0) {
        error_ = true;
        return -1;
    }
    offset_ += got;
    noteTail(QByteArrayView(dst, got));
    return got;
}

// Keeps up to kTail of the file's last bytes without trailing blanks, with a blank run at a
// chunk's end becoming one blank. For example, chunks ending "</shop>\n" and "</yml_catalog>\r\n"
// leave a tail ending "</shop> </yml_catalog>".
void LineReader::noteTail(QByteArrayView chunk) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    qsizetype e = chunk.size();
    while (e > 0 && blank(chunk[e - 1])) --e;
    if (e > 0) {
        if (blankAfterTail_) tail_.append(' ');
        tail_.append(chunk.first(e).last(std::min(e, kTail)));
        if (tail_.size() > kTail) tail_.remove(0, tail_.size() - kTail);
        blankAfterTail_ = false;
    }
    if (e < chunk.size()) blankAfterTail_ = true;
}

bool LineReader::fileIsUtf8() {
    Utf8Reader check;
    check.feed(QByteArrayView(buf_.constData(), end_));
    // The rest of the file is read only to check it. Position, tail and blank flag are restored
    // afterwards, so reading resumes as if the check had not happened.
    const qint64 resume = offset_;
    const QByteArray tail = tail_;
    const bool blank = blankAfterTail_;
    raw_.resize(chunk_);
    for (;;) {
        const qint64 got = readRaw(raw_.data(), chunk_);
        if (got < 0) return false;  // failed() tells; nothing more is read
        if (got == 0) {
            check.finish();
            break;
        }
        check.feed(QByteArrayView(raw_.constData(), got));
        // Past saving: the rest need not be read.
        if (check.invalid() > 64 && !check.mostlyValid()) break;
    }
    if (!file_.seek(resume)) {
        error_ = true;
        return false;
    }
    offset_ = resume;
    tail_ = tail;
    blankAfterTail_ = blank;
    return check.mostlyValid();
}

void LineReader::compact() {
    if (begin_ == 0) return;
    const qsizetype kept = end_ - begin_;
    std::memmove(buf_.data(), buf_.constData() + begin_, size_t(kept));
    // scan_ moves with the bytes, so those already searched for a CR are not searched again.
    scan_ -= begin_;
    end_ = kept;
    begin_ = 0;
}

void LineReader::ensureRoom(qsizetype room) {
    if (buf_.size() - end_ < room) buf_.resize(end_ + room);
}

void LineReader::appendConverted(QByteArrayView raw) {
    QString text;
    // An empty raw marks the end of the file, where an unfinished sequence becomes '?'.
    if (raw.isEmpty())
        utf8_->finish(&text);
    else
        utf8_->decode(raw, text);
    const QByteArray bytes = cp1251::encodeWithReferences(text);
    ensureRoom(bytes.size());
    std::memcpy(buf_.data() + end_, bytes.constData(), size_t(bytes.size()));
    end_ += bytes.size();
}

void LineReader::fill() {
    compact();
    if (!utf8_) {
        ensureRoom(chunk_);
        const qint64 got = readRaw(buf_.data() + end_, chunk_);
        // A failed read also ends the input; failed() tells the two apart.
        if (got <= 0)
            eof_ = true;
        else
            end_ += got;
        return;
    }
    raw_.resize(chunk_);
    const qint64 got = readRaw(raw_.data(), chunk_);
    if (got <= 0) {
        appendConverted({});  // a sequence cut short by the end of the file
        eof_ = true;
        return;
    }
    appendConverted(QByteArrayView(raw_.constData(), got));
}

}  // namespace priceimport
