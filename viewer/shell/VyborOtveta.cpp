// The link commands of the catalogue pages. A page holds no real links: each
// is "http://www." + a four-letter command + an optional number. The view
// reports the address under the pointer as status text; every navigation of
// the catalogue view is cancelled, and when it leads to a web address (an
// "http" or "https" scheme, in any case) that address is run as a command;
// one that is no command goes to the user's browser.

#include "webview/Addresses.h"
#include "webview/BrowserView.h"
#include "viewer/catalog/OpenRazdel.h"
#include "viewer/pages/PageBuilders.h"
#include "common/Product.h"
#include "seams/Seams.h"
#include "viewer/shell/frmForma.h"

#include <QTimer>

void frmForma::WebBrowser1_StatusTextChange(int index, const QString& text) {
    if (index == 0) lastStatusText_ = text;
}

void frmForma::WebBrowser1_BeforeNavigate2(int index, const QString& address, bool* cancel) {
    if (index != 0) return;
    if (state_.Writing == 1) return;
    // The view tells where a click goes, so the command is taken from the
    // navigation itself. The status text comes from a separate event that may
    // arrive late on a busy machine, or not again while the pointer rests on
    // the same link; it only serves when the navigation names no web address.
    QString text = BrowserView::canonicalAddress(address);
    if (!webaddress::isWebAddress(text)) text = lastStatusText_;
    // The catalogue view shows the program's pages only: a click is either a
    // command, a web address for the user's browser, or nothing.
    *cancel = true;
    if (!webaddress::isWebAddress(text)) return;
    lastStatusText_.clear();
    VyborOtveta(text);
}

void frmForma::VyborOtveta(const QString& text) {
    const pages::LinkCommand link = pages::ParseLinkCommand(text);
    const QString& c = link.command;
    // Hand-made links may name no existing section, goods, record or page:
    // such a command is refused and nothing changes.
    const bool hasValue = link.value.has_value();
    const qint32 v = link.value.value_or(0);
    const bool sectionOpen = state_.TekRazdel >= 0 && state_.TekRazdel <= state_.KolRazdelov &&
                             state_.TekRazdel < state_.Razdely.size();

    if (c == QLatin1String("razd")) {
        if (Timer1->isActive()) {
            Message(QStringLiteral("Подключитесь к интернету"), Icon::Critical);
            return;
        }
        if (!hasValue || v < 0 || v > state_.KolRazdelov || v >= state_.Razdely.size()) return;
        state_.TekRazdel = v;
        RunWork(SectionBytes(state_, v), [this](ViewerUi& ui) { OpenRazdel(state_, ui); });
    } else if (c == QLatin1String("foun")) {
        if (state_.KolNajdeno < 0) return;
        ShowFound();
    } else if (c == QLatin1String("load")) {
        ShowZagruzka();
    } else if (c == QLatin1String("tova")) {
        if (!hasValue || v < 1 || v >= state_.Tovary.size()) return;
        NewPanel(state_.Tovary[v].NameTovar, state_.Tovary[v].URL + state_.RefID);
    } else if (c == QLatin1String("lraz")) {
        ShowRazdel();
    } else if (c == QLatin1String("strn")) {
        if (!sectionOpen || !hasValue || v < 1 || v > std::max(1, pages::PageCount(state_.Razdely[state_.TekRazdel].Kol)))
            return;
        state_.TekStranica = v;
        ShowTovary();
    } else if (c == QLatin1String("naza")) {
        ReShow();
    } else if (c == QLatin1String("webm")) {
        Partner();
    } else if (c == QLatin1String("site")) {
        if (!sectionOpen) return;
        NewPanel(state_.Razdely[state_.TekRazdel].Name, QStringLiteral("site"));
    } else if (c == QLatin1String("regi")) {
        NewPanel(QStringLiteral("Регистрация"), product::PartnerJoinUrl + state_.RefID);
    } else if (c == QLatin1String("tovf")) {
        if (!hasValue || v < 0 || v > state_.KolNajdeno || v >= state_.Najdeno.size()) return;
        NewPanel(state_.Najdeno[v].NameTovar, state_.Najdeno[v].URL + state_.RefID);
    } else if (c == QLatin1String("strf")) {
        if (state_.KolNajdeno < 0 || !hasValue || v < 1 || v > pages::PageCount(qint64(state_.KolNajdeno) + 1)) return;
        state_.TekStranicaF = v;
        ShowFound();
    } else if (c == QLatin1String("ktlg")) {
        ShowZagruzka();
    } else {
        OpURL(text);
    }
}

void frmForma::OpURL(const QString& address) {
    // Only web addresses leave the program: for any other scheme the desktop
    // would start whatever program it has for it.
    if (webaddress::isWebAddress(address)) seams::openUrl(address);
}
