#pragma once
// Writing the imported categories as the catalogue's section files and index.

#include "viewer/catalog/import/GoodsStorer.h"
#include "viewer/core/ViewerUi.h"

#include <QString>
#include <vector>

namespace priceimport {

// Writes the new catalogue into the folder (which ends with a separator) and
// puts it in place all at once (CatalogueCommit.h); true when it took the old
// one's place. A section whose file cannot be there (a key that is no file
// name, a folder or a write-protected file in its place) is left out and
// reported; any other failure (a full disk, an I/O error, a protected index,
// another import running) changes nothing. All files that could not be written
// are reported in one message: the first ten, then how many more.
//
// Pending: the switch passed its commit point but could not be completed
// (a rename or the last flush failed); the journal completes it at the next
// opening. Nothing is reported then: the caller tries once more first, and
// reports `pendingFault` only if that fails too.
enum class Written { Replaced, Kept, Pending };
Written writeCatalogue(const QString& folder, const std::vector<Kategoriya>& kategorii, ViewerUi& ui,
                       QString& pendingFault);

}  // namespace priceimport
