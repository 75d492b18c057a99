#pragma once
// Application folders and price lists for the window tests.

#include "textfile/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace testapp {

struct Section {
    QString id;
    QString name;
    int goods;
};

struct PriceListOptions {
    bool upperCaseNames = false;   // goods named "ВИДЕО 001" instead of "Видео 001"
    QString firstDescription;      // description of the first offer, if not the usual one
};

// A price list in the shop's line layout. Goods are named after their section
// and numbered ("Видео 001"), described as "Описание n", priced 100 + n RUR.
inline QByteArray PriceList(const QList<Section>& sections, const PriceListOptions& options = {}) {
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<yml_catalog>\r\n<shop>\r\n"
                                  "<categories>\r\n");
    for (const auto& s : sections) text += QStringLiteral("<category id=\"%1\">%2</category>\r\n").arg(s.id, s.name);
    text += QStringLiteral("</categories>\r\n<offers>\r\n");
    int offer = 0;
    for (const auto& s : sections) {
        for (int i = 1; i <= s.goods; ++i) {
            ++offer;
            const QString info = (offer == 1 && !options.firstDescription.isEmpty())
                                     ? options.firstDescription
                                     : QStringLiteral("Описание %1").arg(i);
            text += QStringLiteral("<offer id=\"%1\" available=\"true\">\r\n<url>http://shop.orvex.example/goods.php?id=%1"
                                   "</url>\r\n<price>%2</price>\r\n<currencyId>RUR</currencyId>\r\n<categoryId>%3"
                                   "</categoryId>\r\n<name>%4 %5</name>\r\n<description>\r\n%6\r\n</description>\r\n"
                                   "</offer>\r\n")
                        .arg(offer)
                        .arg(100 + i)
                        .arg(s.id, options.upperCaseNames ? s.name.toUpper() : s.name)
                        .arg(i, 3, 10, QLatin1Char('0'))
                        .arg(info);
        }
    }
    text += QStringLiteral("</offers>\r\n</shop>\r\n</yml_catalog>\r\n");
    return cp1251::encode(text);
}

// A fresh application folder: "Стиль" with the shipped style and the help page.
class Folder {
public:
    Folder() {
        app = dir.path() + QLatin1Char('/');
        QDir().mkpath(app + QStringLiteral("Стиль"));
        QFile::copy(QStringLiteral(KATALOG_SOURCE_DIR "/dist/Стиль/Стандарт.stl"), app + QStringLiteral("Стиль/Стандарт.stl"));
        QFile::copy(QStringLiteral(KATALOG_SOURCE_DIR "/dist/Справка.htm"), app + QStringLiteral("Справка.htm"));
    }
    bool isValid() const { return dir.isValid(); }

    QTemporaryDir dir;
    QString app;  // ends with "/"
};

}  // namespace testapp
