#include "ToolCommands.h"
namespace tool {
int runImport(const QStringList&) { return 1; }
int runDump(const QStringList&) { return 1; }
}  // namespace tool
