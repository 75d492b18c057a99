#include "viewer/catalog/SectionFile.h"

#include "textfile/Cp1251.h"
#include "textfile/TextFile.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(Q_OS_UNIX)
#include <sys/mman.h>
#endif

namespace sectionfile {

Reader::Reader(QByteArrayView bytes) : bytes_(bytes) {
    // The header is read with the same number fields as every other file.
    textfile::TextReader header(QByteArray::fromRawData(bytes.data(), bytes.size()));
    kodRnd_ = static_cast<qint32>(header.numberField().value_or(0));
    count_ = header.numberField().value_or(0);
    pos_ = header.position();
}

// A whole line: up to the next CR LF or lone CR, which is consumed. Scrambled
// lines never hold a CR, so one search for it finds the end.
bool Reader::line(QByteArrayView bytes, qsizetype& pos, QByteArrayView& out) {
    if (pos >= bytes.size()) return false;
    out = textfile::takeLine(bytes, pos);
    return true;
}

namespace {

// Bit k set when p[k] is a CR, for the n <= 64 bytes at p.
std::uint64_t crMask(const char* p, qsizetype n);

}  // namespace

// The first CR at or after `from`, or the end of the bytes.
qsizetype Reader::nextCr(qsizetype from) {
    const qsizetype n = bytes_.size();
    for (;;) {
        if (from >= maskTo_) {
            if (from >= n) return n;
            maskFrom_ = from;
            maskTo_ = std::min(from + 64, n);
            mask_ = crMask(bytes_.data() + from, maskTo_ - from);
        }
        if (const std::uint64_t m = mask_ >> (from - maskFrom_)) return from + std::countr_zero(m);
        from = maskTo_;
    }
}

bool Reader::nextLine(QByteArrayView& out) {
    const qsizetype n = bytes_.size();
    if (pos_ >= n) return false;
    const qsizetype cr = nextCr(pos_);
    out = QByteArrayView(bytes_.data() + pos_, cr - pos_);
    pos_ = cr;
    if (pos_ < n) {
        ++pos_;
        if (pos_ < n && bytes_[pos_] == '\n') ++pos_;
    }
    return true;
}

int Reader::next(StoredRecord& record) {
    int got = 0;
    for (QByteArrayView& l : record) {
        l = QByteArrayView();
        if (nextLine(l)) ++got;
    }
    return got;
}

int Reader::recordAt(QByteArrayView bytes, qsizetype start, StoredRecord& record) {
    int got = 0;
    for (QByteArrayView& l : record) {
        l = QByteArrayView();
        if (line(bytes, start, l)) ++got;
    }
    return got;
}

namespace {

// Bit k set when p[k] is a CR, for the 64 bytes at p.
std::uint64_t crMask64(const char* p) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        mask |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))) << (16 * k);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (int k = 0; k < 64; ++k) mask |= std::uint64_t(p[k] == '\r') << k;
    return mask;
#endif
}

std::uint64_t crMask(const char* p, qsizetype n) {
    if (n == 64) return crMask64(p);
    std::uint64_t mask = 0;
    for (qsizetype k = 0; k < n; ++k) mask |= std::uint64_t(p[k] == '\r') << k;
    return mask;
}

// Bits set in x, without the library call std::popcount makes for a
// processor without its instruction.
inline int bitCount(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((x * 0x0101010101010101ULL) >> 56);
}

}  // namespace

std::vector<qsizetype> Reader::recordStarts(qint64 limit) {
    std::vector<qsizetype> starts;
    const qsizetype n = bytes_.size();
    if (limit <= 0 || pos_ >= n) return starts;
    // Every record takes at least four bytes: a damaged count reserves no
    // more. One more for the caller's end mark.
    starts.reserve(size_t(std::min<qint64>(limit, (n - pos_) / 4 + 1) + 1));
    const char* p = bytes_.data();
    qsizetype recordStart = pos_;
    int lines = 0;  // line ends seen in the record that starts at recordStart
    // Every CR ends a line (a LF right after it belongs to the line end); the
    // fourth ends the record. True once `limit` records are found.
    auto recordEnd = [&](qsizetype cr) {
        recordStart = cr + 1;
        if (recordStart < n && p[recordStart] == '\n') ++recordStart;
        lines = 0;
        starts.push_back(pos_);
        pos_ = recordStart;
        return qint64(starts.size()) >= limit;
    };
    qsizetype lastCr = -1;
    qsizetype i = pos_;
    // Sixty-four bytes at a time; most blocks end no record and only count.
    for (; i + 64 <= n; i += 64) {
        std::uint64_t mask = crMask64(p + i);
        if (!mask) continue;
        const int crs = bitCount(mask);
        lastCr = i + 63 - std::countl_zero(mask);
        if (lines + crs < 4) {
            lines += crs;
            continue;
        }
        for (; mask; mask &= mask - 1)
            if (++lines == 4 && recordEnd(i + std::countr_zero(mask))) return starts;
    }
    for (; i < n; ++i)
        if (p[i] == '\r') {
            lastCr = i;
            if (++lines == 4 && recordEnd(i)) return starts;
        }
    // Bytes after the third line's end are a fourth line, without its end.
    if (lines == 3) {
        qsizetype after = lastCr + 1;
        if (after < n && p[after] == '\n') ++after;
        if (after < n) starts.push_back(pos_);
    }
    pos_ = n;
    return starts;
}

Decoder::Decoder(const scrambler::Table& decode) {
    const auto& unicode = cp1251::toUnicodeTable();
    for (int b = 0; b < 256; ++b) unicode_[size_t(b)] = unicode[static_cast<unsigned char>(decode[size_t(b)])];
}

void Decoder::into(char16_t* dst, QByteArrayView stored) const {
    const auto* src = reinterpret_cast<const unsigned char*>(stored.data());
    const char16_t* t = unicode_.data();
    const qsizetype n = stored.size();
    qsizetype i = 0;
    // Eight bytes per load; the table lookups are what it costs.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t in;
        std::memcpy(&in, src + i, 8);
        for (int k = 0; k < 8; ++k) dst[i + k] = t[(in >> (8 * k)) & 0xFF];
    }
    for (; i < n; ++i) dst[i] = t[src[i]];
}

QString Decoder::line(QByteArrayView stored) const {
    QString out(stored.size(), Qt::Uninitialized);
    into(reinterpret_cast<char16_t*>(out.data()), stored);
    return out;
}

bool FileBytes::open(const QString& path) {
    release();
    file_ = std::make_unique<QFile>(path);
    if (!file_->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    const qint64 size = file_->size();
    mapped_ = size > 0 ? file_->map(0, size) : nullptr;
    if (mapped_) {
#if defined(MADV_POPULATE_READ)
        // All page-table entries at once: cheaper than a fault every few pages.
        ::madvise(mapped_, size_t(size), MADV_POPULATE_READ);
#endif
        bytes_ = QByteArrayView(mapped_, size);
        return true;
    }
    read_ = file_->readAll();
    bytes_ = read_;
    return file_->error() == QFileDevice::NoError;
}

std::unique_ptr<QFile> FileBytes::release() {
    if (mapped_) file_->unmap(mapped_);
    mapped_ = nullptr;
    read_ = QByteArray();
    bytes_ = QByteArrayView();
    return std::move(file_);
}

bool readFile(const QString& path, QByteArray& buffer) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    const qint64 size = file.size();
    if (size <= 0) {
        buffer = file.readAll();  // empty, or a file that does not know its size
        return file.error() == QFileDevice::NoError;
    }
    // A larger file gets a fresh buffer (growing the old one would copy bytes
    // about to be overwritten), and so does one still shared with its reader.
    if (!buffer.isDetached() || buffer.capacity() < size) buffer = QByteArray(size, Qt::Uninitialized);
    buffer.resize(size);
    qint64 got = 0;
    while (got < size) {
        const qint64 r = file.read(buffer.data() + got, size - got);
        if (r < 0) return false;
        if (r == 0) break;  // the file shrank meanwhile: take what it held
        got += r;
    }
    buffer.resize(got);
    return true;
}

Writer::Writer(qint32 kodRnd, qint32 count, qsizetype recordBytes, QByteArray&& buffer) : out_(std::move(buffer)) {
    out_.truncate(0);  // keeps the memory
    textfile::appendNumberLine(out_, kodRnd);
    textfile::appendNumberLine(out_, count);
    at_ = out_.size();
    // Four line ends per record: the file is allocated once and filled with
    // plain copies.
    out_.resize(at_ + recordBytes + 8 * qsizetype(count > 0 ? count : 0));
}

void Writer::appendLine(QByteArrayView line) {
    const qsizetype need = line.size() + 2;
    if (out_.size() - at_ < need) out_.resize(std::max(out_.size() * 2, at_ + need));
    char* dst = out_.data() + at_;
    if (!line.isEmpty()) std::memcpy(dst, line.data(), size_t(line.size()));
    dst[line.size()] = '\r';
    dst[line.size() + 1] = '\n';
    at_ += need;
}

void Writer::append(QByteArrayView cena, QByteArrayView url, QByteArrayView name, QByteArrayView info) {
    appendLine(cena);
    appendLine(url);
    appendLine(name);
    appendLine(info);
}

QByteArray Writer::take() {
    out_.truncate(at_);
    at_ = 0;
    return std::move(out_);
}

}  // namespace sectionfile
