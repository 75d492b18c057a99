#pragma once
// Text files of the catalogue, the settings and the styles: windows-1251 bytes,
// lines ending in CR LF. A whole line ends at CR LF or at a lone CR; a lone LF
// never ends a line and stays part of the text.

#include "textfile/Numbers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstring>
#include <optional>

namespace textfile {

// The end-of-line rule of every file the programs read: a whole line ends at
// CR LF or at a lone CR, never at a lone LF (which stays part of the line).
// Every reader finds its line ends through these three.

// The index of the CR that ends the line starting at `from`, or -1 when
// `bytes` holds none from there.
inline qsizetype findLineEnd(QByteArrayView bytes, qsizetype from) {
    if (from >= bytes.size()) return -1;
    const void* cr = std::memchr(bytes.data() + from, '\r', size_t(bytes.size() - from));
    return cr ? static_cast<const char*>(cr) - bytes.data() : -1;
}

// The index just past the line end whose CR is at `cr`: the CR and an LF
// right after it.
inline qsizetype skipLineEnd(QByteArrayView bytes, qsizetype cr) {
    qsizetype next = cr + 1;
    if (next < bytes.size() && bytes[next] == '\n') ++next;
    return next;
}

// The line starting at `pos` (without its line end, running to the end of
// `bytes` when no CR follows); `pos` moves past the line end.
inline QByteArrayView takeLine(QByteArrayView bytes, qsizetype& pos) {
    const qsizetype cr = findLineEnd(bytes, pos);
    const qsizetype end = cr < 0 ? bytes.size() : cr;
    const QByteArrayView line = bytes.sliced(pos, end - pos);
    pos = cr < 0 ? bytes.size() : skipLineEnd(bytes, cr);
    return line;
}

// Reads one file held in memory with the three read operations the programs
// use. Every read returns nullopt once nothing is left to read.
class TextReader {
public:
    TextReader() = default;
    explicit TextReader(QByteArray bytes) : data_(std::move(bytes)) {}

    // nullopt when the file cannot be opened or read.
    static std::optional<TextReader> open(const QString& path);

    bool atEnd() const { return pos_ >= data_.size(); }
    qsizetype position() const { return pos_; }

    // All bytes up to the next CR LF or lone CR, which is consumed.
    std::optional<QByteArray> lineBytes();
    // The same line as a view into the reader's bytes, valid while the reader lives.
    std::optional<QByteArrayView> lineView();
    std::optional<QString> line();

    // Leading blanks skipped, then an optional sign and decimal digits; the rest
    // of the field up to and including its delimiter (comma or line break) is
    // consumed. A field that holds no number reads as 0.
    std::optional<qint64> numberField();

    // Leading blanks skipped. A field opening with a double quote runs to the
    // next double quote (quotes dropped); otherwise it runs to the first comma
    // or the end of the line. The delimiter is consumed.
    std::optional<QByteArray> textFieldBytes();
    std::optional<QString> textField();

private:
    void skipBlanks();
    void skipPastDelimiter();

    QByteArray data_;
    qsizetype pos_ = 0;
};

// Appends the text as windows-1251 followed by CR LF, exactly as it is.
void appendTextLine(QByteArray& out, QStringView text);
void appendTextLine(QByteArray& out, QByteArrayView bytes);
// Appends " 12 " / "-5 " followed by CR LF.
void appendNumberLine(QByteArray& out, qint64 number);

// Writes the bytes to path, replacing any file there. False when it failed.
bool writeFile(const QString& path, QByteArrayView bytes);

// Whether something at path may not be replaced by this user: a folder, a file
// the user may not change, or a file that carries no write permission at all
// (the read-only attribute, which holds even for the administrator).
bool isWriteProtected(const QString& path);
// The same, telling apart what could not be found out (an I/O error).
enum class Protection { None, Protected, Unknown };
Protection writeProtection(const QString& path);

enum class SaveResult {
    Saved,
    OpenFailed,   // nothing was written: protected, or the folder is missing
    WriteFailed,  // the file could not be written whole (a full disk)
};

// Saves a whole file safely: the bytes go to a temporary file beside it, are
// flushed to disk and only then take the file's place, so a failed save leaves
// the previous file whole. A write-protected file is left alone (OpenFailed),
// although renaming over it would succeed. A device such as /dev/null is
// written directly.
SaveResult saveFile(const QString& path, QByteArrayView bytes);

}  // namespace textfile
