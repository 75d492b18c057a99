#pragma once
// Section loading: reads the open section's file into Tovary and shows its
// first goods page.

#include "viewer/catalog/Scrambler.h"
#include "viewer/core/Tovary.h"
#include "viewer/core/ViewerState.h"
#include "viewer/core/ViewerUi.h"

#include <QByteArrayView>
#include <QString>
#include <QVector>

using DecodingTable = scrambler::Table;

// One stored line decoded: every byte c becomes the character of code tablica[c].
QString DekodStroki(const DecodingTable& tablica, QByteArrayView stored);

// Reads a section file: its key number rebuilds the decoding table, then every
// complete record becomes tovary[r] (index 0 stays empty), price as stored,
// address, name and description decoded. A file shorter than its count gives
// only the records it holds. False, with nothing changed, when the file
// cannot be opened or read.
bool LoadSection(const QString& path, QVector<Tovar>& tovary, DecodingTable& tablica);
// The same, with the goods decoded only as they are read.
bool LoadSection(const QString& path, TovaryList& tovary, DecodingTable& tablica);

// Shows "Загрузка...", loads section TekRazdel into Tovary (TablicaRazdela
// keeps its table), sets TekStranica to 1 and shows the goods page. A section
// whose file cannot be read leaves Tovary empty, so no earlier section's goods
// appear under its heading.
void OpenRazdel(ViewerState& state, ViewerUi& ui);

// What loading section razdel reads: the size of its file (0 when there is none).
qint64 SectionBytes(const ViewerState& state, qint32 razdel);
