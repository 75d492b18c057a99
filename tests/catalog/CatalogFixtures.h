#pragma once
// Small price lists and catalogue folders for the catalogue tests.

#include "viewer/catalog/import/AnalizBD.h"
#include "viewer/catalog/CatalogIndex.h"
#include "textfile/Cp1251.h"
#include "viewer/catalog/OpenRazdel.h"
#include "tests/support/RecordingUi.h"
#include "viewer/core/ViewerState.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Lines given as UTF-8 text, joined with CR LF, as windows-1251 bytes.
inline QByteArray cp(const char* utf8) { return cp1251::encode(QString::fromUtf8(utf8)); }
inline QByteArray crlfLines(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines) out += cp1251::encode(l) + "\r\n";
    return out;
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// One offer in the shop's layout.
inline QStringList offer(const QString& category, const QString& name, const QString& price = QStringLiteral("350"),
                         const QString& description = QStringLiteral("Описание")) {
    return {QStringLiteral("<offer id=\"1\" available=\"true\">"),
            QStringLiteral("<url>http://shop.orvex.example/product.php?id=") + name + QStringLiteral("</url>"),
            QStringLiteral("<price>") + price + QStringLiteral("</price>"),
            QStringLiteral("<currencyId>RUR</currencyId>"),
            QStringLiteral("<categoryId>") + category + QStringLiteral("</categoryId>"),
            QStringLiteral("<name>") + name + QStringLiteral("</name>"),
            QStringLiteral("<description>"),
            description,
            QStringLiteral("</description>"),
            QStringLiteral("</offer>")};
}

inline QStringList priceListLines(const QStringList& categoryLines, const QStringList& offerLines) {
    QStringList l{QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"),
                  QStringLiteral("<yml_catalog date=\"2024-05-01 10:00\">"), QStringLiteral("<shop>"),
                  QStringLiteral("<categories>")};
    l += categoryLines;
    l << QStringLiteral("</categories>") << QStringLiteral("<offers>");
    l += offerLines;
    l << QStringLiteral("</offers>") << QStringLiteral("</shop>") << QStringLiteral("</yml_catalog>");
    return l;
}

// A price list of `sections` categories (keys 1..n), each with `goods` offers
// whose names carry the tag, so that two lists with other tags differ in
// every section file.
inline QStringList catalogueLines(int sections, const QString& tag, int goods = 2) {
    QStringList categories, offers;
    for (int s = 1; s <= sections; ++s) {
        categories << QStringLiteral("<category id=\"%1\">Раздел %1</category>").arg(s);
        for (int g = 1; g <= goods; ++g) offers += offer(QString::number(s), tag + QStringLiteral(" %1-%2").arg(s).arg(g));
    }
    return priceListLines(categories, offers);
}

// Every file of a folder (and of its subfolders) with its bytes.
inline QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readAll(path));
    }
    return files;
}

// A catalogue folder "Каталог" inside a temporary application folder.
struct CatalogueFolder {
    QTemporaryDir app;
    ViewerState state;
    RecordingUi ui;

    CatalogueFolder() {
        state.AppPath = app.path() + QLatin1Char('/');
        state.PathKatalog = state.AppPath + QStringLiteral("Каталог/");
        QDir(app.path()).mkdir(QStringLiteral("Каталог"));
    }
    QString file(const QString& name) const { return state.PathKatalog + name; }
    QString priceListPath() const { return state.AppPath + QStringLiteral("yml.xml"); }

    void import(const QByteArray& priceList) {
        writeAll(priceListPath(), priceList);
        AnalizBD(state, ui, priceListPath());
    }
    void import(const QStringList& lines) { import(crlfLines(lines)); }

    // Section s of the current index, read back as the viewer reads it.
    QVector<Tovar> goods(qint32 s) const {
        QVector<Tovar> tovary;
        DecodingTable table{};
        LoadSection(SectionPath(state, s), tovary, table);
        return tovary;
    }
    QStringList names(qint32 s) const {
        QStringList out;
        const auto g = goods(s);
        for (qsizetype i = 1; i < g.size(); ++i) out << g[i].NameTovar;
        return out;
    }
    QStringList files() const {
        return QDir(state.PathKatalog).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
};
