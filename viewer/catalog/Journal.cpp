/*
 * Writes and checks the journal of a catalogue switch. JournalBytes lays out the head, pairs of
 * temporary and final names, the end line and a SHA-256 of all the bytes above it. ReadJournal
 * hands the file's bytes to parse, which accepts them only when every check passes. Failures to
 * open or read give Absent or Unreadable; problems in the content give Damaged.
 */
#include "viewer/catalog/Journal.h"

#include "textfile/Cp1251.h"
#include "textfile/TextFile.h"
#include "viewer/catalog/CatalogIndex.h"

#include <QCryptographicHash>
#include <QFile>

#include <optional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#endif

namespace catalogue {

namespace {

const QByteArray kHead = "katalog journal 2";
const QByteArray kHeadWithoutSum = "katalog journal 1";
const QByteArray kEnd = "end";
const QByteArray kSum = "sha256 ";
const QString kTempPrefix = QStringLiteral("~import-");
const QString kTempSuffix = QStringLiteral(".tmp");

QByteArray checksum(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

bool isPlainName(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return false;
    // Control characters are refused too, so no name can hold a CR or LF that would split a
    // journal line.
    for (const QChar c : name)
        if (c.unicode() < 32) return false;
    return true;
}

// The lines of the journal's bytes (each ended by CR LF); nullopt when the
// last one has no line end: the file was cut short.
std::optional<std::vector<QByteArrayView>> lines(QByteArrayView bytes) {
    std::vector<QByteArrayView> out;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", from);
        if (end < 0) return std::nullopt;
        out.push_back(bytes.sliced(from, end - from));
        from = end + 2;
    }
    return out;
}

JournalRead damaged() { return JournalRead{JournalRead::State::Damaged, {}}; }

JournalRead parse(const QByteArray& bytes) {
    const auto all = lines(bytes);
    // An empty file gives no lines and is damaged too.
    if (!all || all->empty()) return damaged();
    const bool withSum = all->front() == kHead;
    if (!withSum && all->front() != kHeadWithoutSum) return damaged();
    size_t last = all->size();  // one past the "end" line
    if (withSum) {
        const QByteArrayView sumLine = all->back();
        if (all->size() < 3 || !sumLine.startsWith(kSum)) return damaged();
        // The sum covers everything before the sum line and its CR LF: with a 71-byte sum line,
        // summed is the file size minus 73.
        const qsizetype summed = bytes.size() - sumLine.size() - 2;
        if (sumLine.sliced(kSum.size()) != checksum(QByteArrayView(bytes).first(summed))) return damaged();
        --last;
    }
    if ((*all)[last - 1] != kEnd || (last - 2) % 2 != 0) return damaged();
    JournalRead read{JournalRead::State::Whole, {}};
    for (size_t i = 1; i + 1 < last; i += 2) {
        Rename r{cp1251::decode((*all)[i]), cp1251::decode((*all)[i + 1])};
        // Names are checked before anything acts on them, so a journal cannot send a rename
        // outside this folder or onto a file the switch does not own.
        if (!IsOurTemporary(r.temp) || !IsCatalogueFileName(r.final)) return damaged();
        read.renames.push_back(std::move(r));
    }
    return read;
}

// Whether a file that could not be opened is simply not there.
bool missing(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    // Only ENOENT counts as missing; any other failure leaves the journal Unreadable, so it is
    // kept.
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
#else
    return !QFile::exists(path);
#endif
}

}  // namespace

bool IsOurTemporary(const QString& name) {
    return name.startsWith(kTempPrefix) && name.endsWith(kTempSuffix) && isPlainName(name);
}

bool IsCatalogueFileName(const QString& name) {
    return isPlainName(name) && (name == IndexFileName || name.endsWith(QStringLiteral(".dat")));
}

QByteArray JournalBytes(const std::vector<Rename>& renames) {
    QByteArray out;
    textfile::appendTextLine(out, QByteArrayView(kHead));
    for (const Rename& r : renames) {
        textfile::appendTextLine(out, QStringView(r.temp));
        textfile::appendTextLine(out, QStringView(r.final));
    }
    textfile::appendTextLine(out, QByteArrayView(kEnd));
    // The sum is taken over out as it stands, head through end with their line ends, which are the
    // same bytes parse checks.
    textfile::appendTextLine(out, QByteArrayView(kSum + checksum(out)));
    return out;
}

JournalRead ReadJournal(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return JournalRead{missing(path) ? JournalRead::State::Absent : JournalRead::State::Unreadable, {}};
    }
    const QByteArray bytes = file.readAll();
    // A read error gives Unreadable rather than Damaged, so the journal survives for the next try.
    if (file.error() != QFileDevice::NoError) return JournalRead{JournalRead::State::Unreadable, {}};
    return parse(bytes);
}

}  // namespace catalogue
