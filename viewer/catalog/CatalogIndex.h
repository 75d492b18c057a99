#pragma once
// The catalogue index "Каталог.ini": the list of sections, three lines each
// (name, key, goods count) after a first line with the upper index.

#include "common/Product.h"
#include "viewer/core/ViewerState.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The file name of the index inside a catalogue folder.
inline const QString& IndexFileName = product::IndexFile;

QString IndexPath(const QString& pathKatalog);
// PathKatalog + Id + ".dat": the section file of section razdel.
QString SectionPath(const ViewerState& state, qint32 razdel);

// Reads PathKatalog + "Каталог.ini" into Razdely, KolRazdelov and KolDiskov.
// KolRazdelov is -1 and KolDiskov 0 first; a missing file leaves no sections.
// Names and keys are read as whole lines, exactly as they were written. A
// file shorter than its count leaves the remaining sections empty with 0 goods.
// False when the file could not be read.
bool ReadIndex(ViewerState& state);

// Points the state at a catalogue folder (PathKatalog = folder + separator),
// completes a switch an interrupted import left half done, and reads its
// index. For tools that work on a catalogue without the viewer. False when
// the index could not be read, or the switch could not be completed (the
// folder is then not read; `problem` says why).
bool LoadCatalogueFolder(ViewerState& state, const QString& folder, QString* problem = nullptr);

// The viewer's start-up reading in order: partner ID into RefID, PathKatalog
// from AppPath, an interrupted catalogue switch completed, the catalogue index.
// Returns the name of the style to load. A switch that cannot be completed
// leaves no sections, and its reason in `catalogueProblem`.
QString ReadStartupFiles(ViewerState& state, QString* catalogueProblem = nullptr);

// Writing: the upper index line, then one entry per section.
void AppendIndexHeader(QByteArray& out, qint32 kolRazdelov);
void AppendIndexEntry(QByteArray& out, QByteArrayView name, QByteArrayView id, qint32 kol);
QByteArray IndexBytes(const QVector<Razdel>& razdely);
