#pragma once
#include <QStringList>

namespace tool {
// Each returns the process exit code: 0 success, 1 failure, 2 bad usage.
int runImport(const QStringList& args);  // ImportCommands.cpp
int runDump(const QStringList& args);    // ImportCommands.cpp
int runSearch(const QStringList& args);  // SearchCommand.cpp
int runPage(const QStringList& args);    // PageCommand.cpp
}  // namespace tool
