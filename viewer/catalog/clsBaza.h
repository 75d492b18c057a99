#pragma once
// The record store of one category during an import. Records are numbered
// from 1; each holds four fields numbered 2 to 5: field 2 (price and currency)
// is kept as given, fields 3 to 5 (address, name, description) are scrambled
// with a table drawn when the first record arrives.
//
// Texts are windows-1251 bytes, the unit the scrambler permutes. The fields
// live in blocks of memory that are filled one after the other and never
// move, so a catalogue of hundreds of thousands of goods costs little more
// than its text and storing a field copies it once.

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

    // Stores field n of the last record; n = 2 opens a new record. False, and
    // nothing stored, for an n outside 2..5 or a field 3..5 with no record yet
    // (a table is drawn all the same while the store is empty).
    bool Add(int n, QByteArrayView text);

    // Field n of record index as stored (fields 3 to 5 encoded). Record 0
    // exists and is empty; nullopt outside 0..KolTovarov or 2..5.
    std::optional<QByteArrayView> List(qint32 index, int n) const;

    const scrambler::Table& TablicaKoda() const { return tablicaKoda_; }

private:
    struct Field {
        const char* data = nullptr;
        quint32 length = 0;
    };
    struct Zapis {
        Field Pole[4];  // fields 2..5
    };

    char* room(qsizetype length);

    std::vector<Zapis> zapisi_ = std::vector<Zapis>(1);  // index 0 never filled
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    qsizetype freeSize_ = 0;
    qsizetype nextBlock_ = qsizetype(16) << 10;
    scrambler::Table tablicaKoda_{};
    std::array<unsigned char, 256> kod_{};  // the table as bytes, line feed already folded to blank
};
