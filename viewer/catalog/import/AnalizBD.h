#pragma once
// The price-list import: turns the shop's price list (YML, one category per
// line, offers with their fields on the lines that follow) into the catalogue
// folder's section files and index, then shows the new section list.

#include "viewer/core/ViewerState.h"
#include "viewer/core/ViewerUi.h"

#include <QByteArrayView>
#include <QString>

// Imports the price list at path into state.PathKatalog. Every outcome is
// shown through ui; the section list is shown last on every path. The new
// catalogue takes the old one's place all at once (CatalogueCommit.h): a
// failed import (unreadable or incomplete price list, a full disk, another
// import running) leaves the previous catalogue as it was. True when the new
// catalogue was put in place.
bool AnalizBD(ViewerState& state, ViewerUi& ui, const QString& path);
