#pragma once
// Reading the price list line by line in large chunks. A line ends at CR LF or
// a lone CR; a lone LF stays in the line. A price list declared as UTF-8 (or
// starting with its byte order mark) is converted to windows-1251 as it is
// read when it is UTF-8 but for a few damaged bytes: at most one in a hundred
// of its multi-byte sequences invalid. Each invalid sequence becomes "?", and
// replaced() says how many there were; characters that code page lacks become
// numeric character references. A file that only claims to be UTF-8 (more
// invalid sequences than that) is read as windows-1251, like a file that
// declares nothing.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <algorithm>
#include <optional>

namespace priceimport {

// Whether the head of a file says it is UTF-8: a byte order mark, or an XML
// declaration with the encoding UTF-8.
bool declaresUtf8(QByteArrayView head);

// Reads UTF-8 piece by piece (shortest forms only, no surrogates, nothing
// above U+10FFFF), counting the valid multi-byte sequences and the invalid
// ones: a byte that cannot start a sequence, or a sequence broken off by a
// byte that cannot continue it (that byte then starts anew), or cut short by
// the end of the file.
class Utf8Reader {
public:
    // Only counts.
    void feed(QByteArrayView bytes) { run(bytes, nullptr); }
    // Appends the text, "?" for each invalid sequence.
    void decode(QByteArrayView bytes, QString& out) { run(bytes, &out); }
    // The end of the file: a sequence still open was cut short.
    void finish(QString* out = nullptr);

    qint64 valid() const { return valid_; }
    qint64 invalid() const { return invalid_; }
    // Whether the counts say UTF-8 with a few damaged bytes, not another encoding.
    bool mostlyValid() const { return invalid_ * 100 <= valid_ + invalid_; }

private:
    void run(QByteArrayView bytes, QString* out);
    void broken(QString* out);

    int need_ = 0;
    char32_t code_ = 0;
    unsigned char lo_ = 0x80, hi_ = 0xBF;
    qint64 valid_ = 0, invalid_ = 0;
};

// The price list's lines, read a chunk at a time into one buffer and handed
// out as views into it, whole lines at a time, so nothing is copied per line.
class LineReader {
public:
    enum class Opened { Ok, NotFound, Failed };

    static constexpr qsizetype kDefaultChunk = qsizetype(4) << 20;

    // chunk: how much is read from the file at a time.
    explicit LineReader(qsizetype chunk = kDefaultChunk) : chunk_(std::max<qsizetype>(chunk, 1)) {}

    Opened open(const QString& path);

    // Whether a read failed: what was read is then not the whole file.
    bool failed() const { return error_; }
    // How many invalid UTF-8 sequences became "?".
    qint64 replaced() const { return utf8_ ? utf8_->invalid() : 0; }
    // Whether the file ends as a whole price list does, with its closing tag:
    // a download cut short does not.
    bool complete() const { return tail_.toLower().endsWith("</yml_catalog>"); }

    // The next run of whole lines, as much as the buffer holds, with their
    // line ends (the file's last line may have none); valid until the next
    // call; false at the end of the file. textfile::takeLine splits it into
    // its lines.
    bool nextBlock(QByteArrayView& block);

private:
    static constexpr qsizetype kTail = 64;

    qint64 readRaw(char* dst, qint64 max);

    // Keeps the end of what was read, a run of blanks after it shrunk to one.
    void noteTail(QByteArrayView chunk);

    // Reads the rest of the file once to see whether it is UTF-8, then goes
    // back to where the first chunk ended.
    bool fileIsUtf8();

    void compact();
    void ensureRoom(qsizetype room);
    void appendConverted(QByteArrayView raw);
    void fill();

    qsizetype chunk_;
    QFile file_;
    QByteArray buf_;  // the unread part is [begin_, end_)
    qsizetype begin_ = 0;
    qsizetype end_ = 0;
    qsizetype scan_ = 0;  // no CR in [begin_, scan_): searched already
    bool eof_ = false;
    bool error_ = false;
    qint64 offset_ = 0;   // bytes read from the file
    qint64 failAt_ = -1;  // the tests' read error
    QByteArray tail_;
    bool blankAfterTail_ = false;
    std::optional<Utf8Reader> utf8_;
    QByteArray raw_;
};

}  // namespace priceimport
