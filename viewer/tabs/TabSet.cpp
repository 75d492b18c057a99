// The tab set: tab 0 is the catalogue; every further tab shows one real
// address. A tab is a header, an advertisement strip and a page view sharing
// one index; indexes are never reused.

#include "BrowserView.h"
#include "PageBuilders.h"
#include "frmForma.h"
#include "usrPanel.h"

#include <QApplication>

namespace {
const QColor kActive(224, 224, 224);
const QColor kInactive(192, 192, 192);
// Tab indexes address the controls as 16-bit values.
constexpr qint32 kMaxTabIndex = 32767;
}  // namespace

void frmForma::NewPanel(const QString& title, const QString& address) {
    for (qint32 i = 1; i <= state_.KolPanelej; ++i) {
        if (state_.Paneli[i] == 0 && usrPanels[i] && usrPanels[i]->toolTip() == title) {
            ActivePanel(i);
            return;
        }
    }
    // Past the last index nothing more opens; the user closes tabs or restarts.
    if (state_.KolPanelej >= kMaxTabIndex) return;

    const qint32 k = ++state_.KolPanelej;
    state_.Paneli.append(0);
    ++state_.KolOtkrytyh;

    usrPanel* header = createHeader(k);
    usrPanels.append(header);
    header->show();
    header->MeIndex = k;
    header->setToolTip(title);
    header->NewText(title);

    WebReklama.append(createView(k, true));
    WebBrowser1.append(createView(k, false));

    const QString target = address.startsWith(QLatin1String("http")) ? pages::RedirectPage(address) : address;
    WebBrowser1[k]->SetSilent(true);
    WebBrowser1[k]->Navigate(target);
    ActivePanel(k);
    WebReklama[k]->Navigate(ReklamaURL);
    state_.CurPanel = k;
    SizePanel();
}

void frmForma::ActivePanel(int a) {
    if (a == state_.CurPanel) return;
    const qint32 c = state_.CurPanel;
    if (usrPanels.value(c)) usrPanels[c]->NewFon(kInactive);
    if (WebReklama.value(c)) WebReklama[c]->hide();
    if (WebBrowser1.value(c)) WebBrowser1[c]->hide();
    state_.CurPanel = a;
    if (usrPanels.value(a)) usrPanels[a]->NewFon(kActive);
    if (WebBrowser1.value(a)) WebBrowser1[a]->show();
    if (WebReklama.value(a)) WebReklama[a]->show();
    QApplication::processEvents();
    MenuClose->setEnabled(a > 0);
}

void frmForma::UnloadPanel(int k) {
    if (k <= 0 || k > state_.KolPanelej || state_.Paneli[k] != 0) return;
    ActivePanel(0);
    QApplication::processEvents();
    // The header may be inside its own mouse handler: hide now, delete later.
    for (QObject* control : {static_cast<QObject*>(usrPanels[k].data()), static_cast<QObject*>(WebReklama[k].data()),
                             static_cast<QObject*>(WebBrowser1[k].data())}) {
        if (auto* w = qobject_cast<QWidget*>(control)) {
            w->hide();
            w->deleteLater();
        }
    }
    usrPanels[k] = nullptr;
    WebReklama[k] = nullptr;
    WebBrowser1[k] = nullptr;
    state_.Paneli[k] = 1;
    --state_.KolOtkrytyh;
    SizePanel();
}

void frmForma::ResizeForma() {
    ShirinaFormy = client_->width();
    const int height = client_->height();
    for (qint32 i = 0; i <= state_.KolPanelej; ++i) {
        if (state_.Paneli[i] != 0) continue;
        if (WebReklama.value(i)) WebReklama[i]->setGeometry(0, 27, ShirinaFormy, 71);
        // A window lower than the header rows keeps an empty page view.
        if (WebBrowser1.value(i)) WebBrowser1[i]->setGeometry(0, 100, ShirinaFormy, std::max(0, height - 100));
    }
    SizePanel();
}

void frmForma::SizePanel() {
    const int w = ShirinaFormy / (state_.KolOtkrytyh + 1);
    int left = 0;
    for (qint32 i = 0; i <= state_.KolPanelej; ++i) {
        if (state_.Paneli[i] != 0) continue;
        if (usrPanels.value(i)) usrPanels[i]->setGeometry(left, 0, std::max(0, w - 2), 25);
        left += w;
    }
}
