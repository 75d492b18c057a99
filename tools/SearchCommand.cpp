#include "ToolCommands.h"
namespace tool {
int runSearch(const QStringList&) { return 1; }
}  // namespace tool
