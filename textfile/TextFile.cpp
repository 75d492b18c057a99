/*
 * Reads and writes the programs' text files. TextReader holds a whole file in memory with one read
 * position that line and field reads advance, decoding through windows-1251 when text is wanted.
 * The append helpers build a file's bytes in a buffer, and saveFile writes them after asking
 * writeProtection whether the file may be replaced. On Unix the protection comes from stat and
 * access; elsewhere it comes from QFileInfo.
 */
#include "textfile/TextFile.h"

#include "textfile/Cp1251.h"

#include <QFile>

#include <cerrno>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace textfile {

std::optional<TextReader> TextReader::open(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    // A read error after a successful open also counts as unreadable, so a partly read file is
    // never parsed.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return TextReader(std::move(bytes));
}

void TextReader::skipBlanks() {
    while (pos_ < data_.size() && (data_.at(pos_) == ' ' || data_.at(pos_) == '\t')) ++pos_;
}

// Consumes the rest of a field: everything up to and including the next comma
// or line break.
void TextReader::skipPastDelimiter() {
    while (pos_ < data_.size()) {
        const char c = data_.at(pos_);
        if (c == ',') {
            ++pos_;
            return;
        }
        // A lone LF is no delimiter here and is consumed as part of the field.
        if (c == '\r') {
            ++pos_;
            if (pos_ < data_.size() && data_.at(pos_) == '\n') ++pos_;
            return;
        }
        ++pos_;
    }
}

std::optional<QByteArrayView> TextReader::lineView() {
    if (atEnd()) return std::nullopt;
    // takeLine moves pos_ past the CR or CR LF; a last line without a CR runs to the end of data_.
    return takeLine(data_, pos_);
}

std::optional<QByteArray> TextReader::lineBytes() {
    auto view = lineView();
    if (!view) return std::nullopt;
    return view->toByteArray();
}

std::optional<QString> TextReader::line() {
    auto bytes = lineBytes();
    if (!bytes) return std::nullopt;
    return cp1251::decode(*bytes);
}

std::optional<qint64> TextReader::numberField() {
    skipBlanks();
    if (atEnd()) return std::nullopt;
    // A field without digits leaves pos_ in place and reads as 0. The skip below then discards its
    // text, so "abc,7" reads as 0 and then 7.
    const qint64 value = leadingInteger(data_, pos_);
    skipPastDelimiter();
    return value;
}

std::optional<QByteArray> TextReader::textFieldBytes() {
    skipBlanks();
    if (atEnd()) return std::nullopt;
    if (data_.at(pos_) == '"') {
        const qsizetype start = pos_ + 1;
        // An unclosed quote makes the field run to the end of the file, across line ends.
        qsizetype close = data_.indexOf('"', start);
        if (close < 0) close = data_.size();
        QByteArray value = data_.mid(start, close - start);
        // Text between the closing quote and the next delimiter is dropped, so "ab"cd, gives ab.
        pos_ = close < data_.size() ? close + 1 : close;
        skipPastDelimiter();
        return value;
    }
    const qsizetype start = pos_;
    while (pos_ < data_.size() && data_.at(pos_) != ',' && data_.at(pos_) != '\r') ++pos_;
    QByteArray value = data_.mid(start, pos_ - start);
    skipPastDelimiter();
    return value;
}

std::optional<QString> TextReader::textField() {
    auto bytes = textFieldBytes();
    if (!bytes) return std::nullopt;
    return cp1251::decode(*bytes);
}

void appendTextLine(QByteArray& out, QStringView text) {
    out.append(cp1251::encode(text));
    out.append("\r\n", 2);
}

void appendTextLine(QByteArray& out, QByteArrayView bytes) {
    out.append(bytes);
    out.append("\r\n", 2);
}

void appendNumberLine(QByteArray& out, qint64 number) {
    // Zero also gets the leading space, giving " 0 " and then CR LF.
    if (number >= 0) out.append(' ');
    out.append(QByteArray::number(number));
    out.append(" \r\n", 3);
}

bool writeFile(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool ok = file.write(bytes.data(), bytes.size()) == bytes.size();
    file.close();
    // close() flushes buffered bytes, so a failure in that flush shows only in error() afterwards.
    return ok && file.error() == QFileDevice::NoError;
}

Protection writeProtection(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // A missing file is not protected, because saving would create it; any other stat failure
    // gives Unknown.
    if (::stat(name.constData(), &st) != 0) return errno == ENOENT ? Protection::None : Protection::Unknown;
    if (S_ISDIR(st.st_mode)) return Protection::Protected;
    // Having no write bit at all counts as protected even for a user, such as root, for whom
    // access would succeed.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Protection::Protected;
    if (::access(name.constData(), W_OK) == 0) return Protection::None;
    // These errno values mean this user may not write; others, such as EIO, leave the answer
    // Unknown.
    return errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY ? Protection::Protected
                                                                                   : Protection::Unknown;
#else
    const QFileInfo info(path);
    // Here a missing file is None, and Unknown is never returned.
    return info.exists() && (info.isDir() || !info.isWritable()) ? Protection::Protected : Protection::None;
#endif
}

bool isWriteProtected(const QString& path) { return writeProtection(path) != Protection::None; }

SaveResult saveFile(const QString& path, QByteArrayView bytes) {
    const QFileInfo info(path);
    // Unknown also counts as protected, so a file whose state cannot be read is never replaced.
    if (isWriteProtected(path)) return SaveResult::OpenFailed;
    if (info.exists() && !info.isFile()) {
        // A device or pipe: a temporary renamed over it would replace the
        // device itself.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return SaveResult::OpenFailed;
        // The flush is checked as well, so a buffered write that fails counts as WriteFailed.
        const bool ok = file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush();
        file.close();
        return ok && file.error() == QFileDevice::NoError ? SaveResult::Saved : SaveResult::WriteFailed;
    }
    QSaveFile file(path);
    // A folder that takes no new files still lets a writable file in it be
    // changed, as before: then it is written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) return SaveResult::OpenFailed;
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        // cancelWriting makes the following commit discard the temporary file instead of putting
        // it in place, so the old file is left as it was.
        file.cancelWriting();
        file.commit();
        return SaveResult::WriteFailed;
    }
#ifdef Q_OS_UNIX
    // On disk before it takes the old file's place: a power loss right after
    // must not leave an empty file where the old one was.
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        file.commit();
        return SaveResult::WriteFailed;
    }
#endif
    // commit renames the temporary file over the old one or, under the direct-write fallback,
    // finishes writing the file in place.
    return file.commit() ? SaveResult::Saved : SaveResult::WriteFailed;
}

}  // namespace textfile
