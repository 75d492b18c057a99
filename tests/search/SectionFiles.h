#pragma once
// Section files for search tests, written the way the import writes them.

#include "textfile/Cp1251.h"
#include "textfile/TextFile.h"
#include "viewer/catalog/clsBaza.h"

#include <QList>
#include <QString>

struct Goods {
    QString name;
    QString info;
    QString price = QStringLiteral("350 RUR");
    QString url = QStringLiteral("http://shop.orvex.example/item.php?id=1");
};

// Section file bytes as the import writes them: key number, count, then four
// lines per record with address, name and description scrambled.
inline QByteArray sectionBytes(const QList<Goods>& goods) {
    clsBaza baza;
    for (const Goods& g : goods)
        baza.Add(cp1251::encode(g.price), cp1251::encode(g.url), cp1251::encode(g.name), cp1251::encode(g.info));
    QByteArray out;
    textfile::appendNumberLine(out, baza.KodRnd);
    textfile::appendNumberLine(out, baza.KolTovarov);
    for (qint32 r = 1; r <= baza.KolTovarov; ++r)
        for (int n = 2; n <= 5; ++n) textfile::appendTextLine(out, *baza.List(r, n));
    return out;
}

