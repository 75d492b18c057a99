#pragma once
// What the price-list parser keeps of a file, read a given number of bytes at
// a time: every stored record, its category's key first, fields 2 to 5 with
// the scrambled ones decoded. Shared by the parser's tests and the import fuzz
// target, which compare readings in pieces of different sizes.

#include "viewer/catalog/Scrambler.h"
#include "viewer/catalog/import/LineReader.h"
#include "viewer/catalog/import/PriceListParser.h"

#include <QByteArrayList>
#include <QList>
#include <QString>

#include <vector>

struct ParsedGoods {
    bool opened = false;
    bool stored = false;  // what the parser's run returned
    QList<QByteArrayList> records;
};

inline ParsedGoods parseGoods(const QString& path, qsizetype chunk) {
    ParsedGoods parsed;
    std::vector<priceimport::Kategoriya> kategorii;
    priceimport::LineReader reader(chunk);
    parsed.opened = reader.open(path) == priceimport::LineReader::Opened::Ok;
    if (!parsed.opened) return parsed;
    parsed.stored = priceimport::PriceListParser(kategorii).run(reader);
    for (const auto& k : kategorii) {
        if (!k.Baza) continue;
        const scrambler::Table decode = scrambler::buildTables(k.Baza->KodRnd).decode;
        for (qint32 j = 1; j <= k.Baza->KolTovarov; ++j) {
            QByteArrayList fields{k.Id};
            for (int n = 2; n <= 5; ++n) {
                QByteArray field = k.Baza->List(j, n)->toByteArray();
                if (n > 2) scrambler::decodeInPlace(field, decode);
                fields << field;
            }
            parsed.records << fields;
        }
    }
    return parsed;
}
