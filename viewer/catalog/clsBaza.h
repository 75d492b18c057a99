#pragma once
// The record store of one category during an import. Records are numbered
// from 1; each holds four fields numbered 2 to 5: field 2 (price and currency)
// is kept as given, fields 3 to 5 (address, name, description) are scrambled
// with a table drawn when the first record arrives.
//
// Texts are windows-1251 bytes, the unit the scrambler permutes. A record's
// fields lie back to back in blocks of memory that are filled one after the
// other and never move, so a catalogue of hundreds of thousands of goods costs
// little more than its text and storing a record copies it once.

#include "viewer/catalog/Scrambler.h"

#include <QByteArrayView>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class clsBaza {
public:
    qint32 KolTovarov = 0;  // records stored
    qint32 KodRnd = 0;      // key number of the table; 0 until drawn

    clsBaza() = default;
    clsBaza(const clsBaza&) = delete;
    clsBaza& operator=(const clsBaza&) = delete;
    clsBaza(clsBaza&&) = default;
    clsBaza& operator=(clsBaza&&) = default;

    // Stores a new record: fields 2 to 5.
    void Add(QByteArrayView cena, QByteArrayView url, QByteArrayView name, QByteArrayView info);

    // Field n of record index as stored (fields 3 to 5 encoded). Record 0
    // exists and is empty; nullopt outside 0..KolTovarov or 2..5.
    std::optional<QByteArrayView> List(qint32 index, int n) const;

private:
    struct Zapis {
        const char* data = nullptr;   // the four fields back to back
        std::array<quint32, 4> size{};  // fields 2..5
    };

    char* room(qsizetype length);

    std::vector<Zapis> zapisi_ = std::vector<Zapis>(1);  // index 0 never filled
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    qsizetype freeSize_ = 0;
    qsizetype nextBlock_ = qsizetype(16) << 10;
    scrambler::Encoder encoder_;
};
