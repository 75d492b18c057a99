#pragma once
// The section file of one category, "<Id>.dat": the key number KodRnd and the
// goods count as number lines, then four lines per goods item: the price as
// written, then the address, the name and the description, scrambled with the
// table of KodRnd. The import writes it; section loading and the search read
// it, all through this one module.

#include "viewer/catalog/Scrambler.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace sectionfile {

// The four lines of one record as stored, in file order.
enum Line { Cena = 0, Url = 1, Name = 2, Info = 3 };
using StoredRecord = std::array<QByteArrayView, 4>;

// Reads a section file held in memory. The bytes must outlive the reader and
// every view it hands out. A damaged file never makes it read out of bounds:
// missing header fields read as 0, and records end with the file.
class Reader {
public:
    explicit Reader(QByteArrayView bytes);

    qint32 kodRnd() const { return kodRnd_; }
    // The count the file announces; it may promise more records than it holds.
    qint64 count() const { return count_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }
    // The bytes not read yet.
    qsizetype remaining() const { return bytes_.size() - pos_; }
    qsizetype position() const { return pos_; }

    // Reads the next record's lines into `record` and returns how many of its
    // four lines the file still held (0 at the end of the file); the lines the
    // file lacks are left empty.
    int next(StoredRecord& record);

    // Finds, without reading them, the records the file holds whole (all four
    // lines), at most `limit` of them: where each one starts. The reader then
    // stands after the last of them.
    std::vector<qsizetype> recordStarts(qint64 limit);

    // The record that starts at `start` (one of recordStarts()), as next().
    static int recordAt(QByteArrayView bytes, qsizetype start, StoredRecord& record);

private:
    static bool line(QByteArrayView bytes, qsizetype& pos, QByteArrayView& out);
    bool nextLine(QByteArrayView& out);
    qsizetype nextCr(qsizetype from);

    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    // The CRs among the bytes [maskFrom_, maskTo_), one bit each, so that
    // finding the end of each line costs a bit scan.
    std::uint64_t mask_ = 0;
    qsizetype maskFrom_ = 0;
    qsizetype maskTo_ = 0;
    qint32 kodRnd_ = 0;
    qint64 count_ = 0;
};

// Stored bytes -> plain text, through one 256-entry table per section that
// folds unscrambling and the windows-1251 conversion together.
class Decoder {
public:
    explicit Decoder(const scrambler::Table& decode);
    explicit Decoder(qint32 kodRnd) : Decoder(scrambler::buildTables(kodRnd).decode) {}

    QString line(QByteArrayView stored) const;
    // Writes stored.size() characters at dst.
    void into(char16_t* dst, QByteArrayView stored) const;

private:
    std::array<char16_t, 256> unicode_{};
};

// A file's bytes, for as long as this lives: the file's own pages mapped
// where the system can, read into memory otherwise.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() { release(); }

    // False when the file cannot be opened or read.
    bool open(const QString& path);
    QByteArrayView bytes() const { return bytes_; }
    // Lets go of the bytes and hands over the file, still open.
    std::unique_ptr<QFile> release();

private:
    std::unique_ptr<QFile> file_;
    uchar* mapped_ = nullptr;
    QByteArray read_;
    QByteArrayView bytes_;
};

// Reads a whole file into `buffer`, reusing its memory when it is large
// enough. False when the file cannot be opened or read.
bool readFile(const QString& path, QByteArray& buffer);

// Builds a section file: the header, then the records in the order they come.
class Writer {
public:
    // recordBytes: the sum of the sizes of all record lines to come (without
    // line ends), so that the file is allocated once. The file is built in
    // `buffer`'s memory: the bytes a previous take() returned, handed back,
    // spare writing many files a fresh allocation each.
    Writer(qint32 kodRnd, qint32 count, qsizetype recordBytes, QByteArray&& buffer = {});

    void append(QByteArrayView cena, QByteArrayView url, QByteArrayView name, QByteArrayView info);
    QByteArray take();

private:
    void appendLine(QByteArrayView line);

    QByteArray out_;
    qsizetype at_ = 0;
};

}  // namespace sectionfile
