#pragma once
// Reading the price list line by line in large chunks. A line ends at CR LF or
// a lone CR; a lone LF stays in the line. A price list declared as UTF-8 (or
// starting with its byte order mark) that is UTF-8 throughout is converted to
// windows-1251 as it is read; characters that code page lacks become numeric
// character references. A file that only claims to be UTF-8 is read as
// windows-1251, like a file that declares nothing.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace priceimport {

// Whether the head of a file says it is UTF-8: a byte order mark, or an XML
// declaration with the encoding UTF-8.
bool declaresUtf8(QByteArrayView head);

// Checks UTF-8 piece by piece: shortest forms only, no surrogates, nothing
// above U+10FFFF.
class Utf8Check {
public:
    bool feed(QByteArrayView bytes);
    bool complete() const { return need_ == 0; }

private:
    int need_ = 0;
    unsigned char lo_ = 0x80, hi_ = 0xBF;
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

    // Reads the rest of the file once to see whether all of it is UTF-8, then
    // goes back to where the first chunk ended.
    bool wholeFileIsUtf8();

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
    std::optional<QStringDecoder> utf8_;
    QByteArray raw_;
};

}  // namespace priceimport
