#pragma once
// The text search over the catalogue's section files.

#include "viewer/catalog/Scrambler.h"
#include "viewer/core/ViewerState.h"
#include "viewer/core/ViewerUi.h"

#include <QByteArrayView>
#include <QString>
#include <array>

// Runs a search with the state's settings (TekstPoiska, GdeIskat, the Iskat
// flags of Razdely) and shows its outcome: the found list, or the message
// "Совпадений не найдено." and the section list.
void CodeText(ViewerState& state, ViewerUi& ui);

// What a search with the state's settings reads: the sizes of the chosen
// sections' files.
qint64 SearchBytes(const ViewerState& state);

// Scans the file of section i and appends its matching records to Najdeno.
// Uses TekstPoiskaLC and GdeIskat; a missing file contributes nothing.
void FoundDisk(ViewerState& state, int i);

// One stored line decoded through a section's decoding table.
QString Dekod(QByteArrayView stored, const scrambler::Table& TablicaDekoda);

// Appends one record to Najdeno. StrokiZapisi: price, address, name and
// description, the last three decoded.
void AddNajdeno(ViewerState& state, std::array<QString, 4> StrokiZapisi);
