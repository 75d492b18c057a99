#pragma once
// The record store of one category during an import. Records are numbered
// from 1; each holds four fields numbered 2 to 5: field 2 (price and currency)
// is kept as given, fields 3 to 5 (address, name, description) are scrambled
// with a table drawn when the first record arrives.
//
// Texts are windows-1251 bytes, the unit the scrambler permutes. All fields
// of a store share one byte arena, so a catalogue of hundreds of thousands of
// goods costs little more than its text.

#include "Scrambler.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

class clsBaza {
public:
    qint32 KolTovarov = 0;  // records stored
    qint32 KodRnd = 0;      // key number of the table; 0 until drawn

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
        quint64 offset = 0;
        quint32 length = 0;
    };
    struct Zapis {
        Field Pole[4];  // fields 2..5
    };

    std::vector<Zapis> zapisi_ = std::vector<Zapis>(1);  // index 0 never filled
    QByteArray arena_;
    scrambler::Table tablicaKoda_{};
};
