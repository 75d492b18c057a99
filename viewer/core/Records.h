#pragma once
// The two in-memory records filled from the catalogue files.

#include <QString>

// One section of the catalogue index "Каталог.ini".
struct Razdel {
    QString Id;     // the section's key; also the base name of its ".dat" file
    QString Name;   // the section's name as in the price list
    qint32 Kol = 0; // number of goods
    qint16 Iskat = 0; // -1 when the search dialog selected the section, else 0
};

// One goods item of a section file.
struct Tovar {
    QString URL;       // the item's address in the shop
    QString Info;      // its description
    QString NameTovar; // its name
    QString Cena;      // price, one blank, currency id
};
// Four implicitly shared strings: a vector of goods grows by moving bytes.
Q_DECLARE_TYPEINFO(Tovar, Q_RELOCATABLE_TYPE);
