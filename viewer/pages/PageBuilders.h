#pragma once
// The catalogue pages as pure functions of the viewer's state. The window
// writes what they return; nothing here touches the screen. Texts from the
// catalogue are inserted as stored, so markup in a price list renders as such
// (the catalogue view runs no scripts).

#include "viewer/core/ViewerState.h"

#include <QString>

namespace pages {

constexpr int GoodsPerPage = 50;

// Pages needed for n entries, 50 to a page, rounded up.
qint32 PageCount(qint64 entries);

// The section list.
QString RazdelPage(const ViewerState& state);
// Page TekStranica of the open section TekRazdel.
QString TovaryPage(const ViewerState& state);
// Page TekStranicaF of the found list.
QString FoundPage(const ViewerState& state);
// The partner programme page; the same whatever the style.
QString PartnerPage();

// A pseudo-link as reported in the status text: "http://www.razd3/".
struct LinkCommand {
    QString command;   // the four characters after "http://www."
    QString argument;  // what follows them, without the trailing "/"
    // The argument's leading number, halves to the even neighbour; nullopt
    // when it does not fit a 32-bit integer.
    std::optional<qint32> value;
};
LinkCommand ParseLinkCommand(const QString& text);

// The redirect page a new tab shows before it goes on to a web address. The
// shown text and the refresh target are the address itself; it is HTML-escaped
// so that a quote or "<" in an address from a price list cannot break the page.
QString RedirectPage(const QString& address);

}  // namespace pages
