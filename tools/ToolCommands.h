#pragma once
#include "viewer/core/ViewerState.h"

#include <QByteArrayView>
#include <QStringList>

namespace tool {
// Each returns the process exit code: 0 success, 1 failure, 2 bad usage.
int runImport(const QStringList& args);  // ImportCommands.cpp
int runDump(const QStringList& args);    // ImportCommands.cpp
int runSearch(const QStringList& args);  // SearchCommand.cpp
int runPage(const QStringList& args);    // PageCommand.cpp

// Shared by the commands (ToolOutput.cpp).
// True (and a message) when one of the paths is empty: Qt would only warn.
bool emptyPath(const char* command, const QStringList& paths);
// Reads the catalogue of a folder as the viewer does; false, with the same
// message for every command, when the folder has no readable index.
bool loadCatalogue(const char* command, ViewerState& state, const QString& folder);
// Writes to standard output; false when not all of it was taken.
bool writeOutput(QByteArrayView bytes);
// Flushes standard output: 0, or 1 with a message when any write failed
// (a full disk).
int finishOutput(const char* command, bool written);
}  // namespace tool
