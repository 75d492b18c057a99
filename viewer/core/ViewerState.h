#pragma once
// The viewer's shared state: one object owned by the application and handed to
// the code that reads or writes it. The member names are the program's own
// names for these values, used the same way in every module.

#include "common/Product.h"
#include "viewer/core/Records.h"
#include "viewer/core/Tovary.h"

#include <QString>
#include <QVector>
#include <array>

// Which catalogue page is on screen (ShownPage).
enum ShownPageKind : qint32 {
    PageNone = 0,
    PageTovary = 1,
    PageRazdel = 2,
    PageFound = 3,
};

struct ViewerState {
    // Folders. Both always end with the platform's folder separator.
    QString AppPath;      // the folder that holds the program
    QString PathKatalog;  // AppPath + "Каталог" + separator
    QString OpenFolder;   // where the price-list open dialog starts; empty: AppPath

    // Partner reference: "&ref_id=" + the partner ID.
    QString RefID = product::RefIdPrefix + QString::number(product::DefaultPartnerID);

    // Catalogue index.
    QVector<Razdel> Razdely;
    qint32 KolRazdelov = -1;  // upper index of Razdely; -1: no index
    qint32 KolDiskov = 0;     // sum of Kol

    // Page on screen, open section and its goods.
    qint32 ShownPage = PageNone;
    qint32 TekRazdel = 0;
    qint32 TekStranica = 1;
    TovaryList Tovary;  // index 0 unused; empty when no section is loaded
    std::array<qint32, 256> TablicaRazdela{};
    bool SectionFileMissing = false;  // the open section's file could not be read

    // Search.
    QString TekstPoiska;
    QString TekstPoiskaLC;  // TekstPoiska lower-cased at the start of each search
    qint32 GdeIskat = 0;  // 0 name and description, 1 name only, 2 description only
    TovaryList Najdeno;  // the found goods, decoded as they are shown
    qint32 KolNajdeno = -1;  // upper index of Najdeno; -1: no result
    qint32 TekStranicaF = 1;
    bool PoiskPokazan = false;  // the search dialog has been opened in this run

    // Style in use.
    std::array<QString, 4> StyleText;
    QString StyleLink;
    QString StyleHover;
    QString StyleFile;

    // Page writer flag: 1 while a page is being written into the catalogue view.
    qint32 Writing = 0;

    // The tabs (which are open, which is active) are the tab set's own.
};
