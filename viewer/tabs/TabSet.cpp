#include "viewer/tabs/TabSet.h"

#include "webview/BrowserView.h"
#include "viewer/pages/PageBuilders.h"
#include "viewer/tabs/usrPanel.h"

#include <QApplication>

namespace {
const QColor kActive(224, 224, 224);
const QColor kInactive(192, 192, 192);
// Tab indexes address the controls as 16-bit values.
constexpr qint32 kMaxTabIndex = 32767;
}  // namespace

TabSet::TabSet(ViewerState& state, QWidget* client) : QObject(client), state_(state), client_(client) {}

usrPanel* TabSet::header(int index) const { return usrPanels.value(index); }
BrowserView* TabSet::strip(int index) const { return WebReklama.value(index); }
BrowserView* TabSet::view(int index) const { return WebBrowser1.value(index); }

void TabSet::CreateCatalogueTab() {
    // Tab 0, the catalogue tab, is part of the window's design. Its strip
    // comes later (CreateCatalogueStrip): nothing of it is seen before the
    // first catalogue page, and its view would only hold that page back.
    usrPanels.append(createHeader(0));
    WebReklama.append(nullptr);
    WebBrowser1.append(createView(0, false));
}

void TabSet::CreateCatalogueStrip() {
    if (WebReklama[0]) return;
    WebReklama[0] = createView(0, true);
    WebReklama[0]->setGeometry(0, 27, shirinaFormy_, 71);
    if (state_.CurPanel == 0) WebReklama[0]->show();
}

usrPanel* TabSet::createHeader(int index) {
    auto* header = new usrPanel(client_);
    header->setObjectName(QStringLiteral("usrPanel%1").arg(index));
    header->MeIndex = index;
    connect(header, &usrPanel::ActivateRequested, this, &TabSet::ActivePanel);
    connect(header, &usrPanel::CloseRequested, this, &TabSet::UnloadPanel);
    if (index > 0 && !usrPanels.isEmpty() && usrPanels[0]) header->setGeometry(usrPanels[0]->geometry());
    return header;
}

BrowserView* TabSet::createView(int index, bool strip) {
    auto* view = new BrowserView(client_);
    view->setObjectName(QStringLiteral("%1%2").arg(strip ? QStringLiteral("WebReklama") : QStringLiteral("WebBrowser1")).arg(index));
    view->hide();
    if (strip)
        view->SetAccessibleName(QStringLiteral("Рекламная строка"),
                                QStringLiteral("Реклама и поиск над страницей вкладки"));
    else if (index == 0)
        view->SetAccessibleName(QStringLiteral("Страница каталога"),
                                QStringLiteral("Разделы, товары и найденное; ссылки открывают разделы и товары"));
    // A new element takes over the position and size of element 0.
    const auto& zero = strip ? WebReklama : WebBrowser1;
    if (index > 0 && !zero.isEmpty() && zero[0]) view->setGeometry(zero[0]->geometry());
    if (strip) {
        view->SetReportLoads(true);
        view->SetSilent(true);
        connect(view, &BrowserView::StatusTextChange, this,
                [this, index](const QString& text) { Q_EMIT StripStatusTextChange(index, text); });
    } else {
        connect(view, &BrowserView::StatusTextChange, this,
                [this, index](const QString& text) { Q_EMIT ViewStatusTextChange(index, text); });
        connect(view, &BrowserView::BeforeNavigate, this,
                [this, index](const QString& url, bool* cancel) { Q_EMIT ViewBeforeNavigate(index, url, cancel); });
    }
    return view;
}

void TabSet::NewPanel(const QString& title, const QString& address) {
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
    WebBrowser1[k]->SetAccessibleName(QStringLiteral("Страница «%1»").arg(title),
                                      QStringLiteral("Страница, открытая во вкладке"));
    WebBrowser1[k]->SetSilent(true);
    WebBrowser1[k]->Navigate(target);
    ActivePanel(k);
    WebReklama[k]->Navigate(ReklamaURL);
    state_.CurPanel = k;
    SizePanel();
}

void TabSet::ActivePanel(int a) {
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
    Q_EMIT ActivePanelChanged(a);
}

void TabSet::UnloadPanel(int k) {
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

void TabSet::ResizeForma() {
    shirinaFormy_ = client_->width();
    const int height = client_->height();
    for (qint32 i = 0; i <= state_.KolPanelej; ++i) {
        if (state_.Paneli[i] != 0) continue;
        if (WebReklama.value(i)) WebReklama[i]->setGeometry(0, 27, shirinaFormy_, 71);
        // A window lower than the header rows keeps an empty page view.
        if (WebBrowser1.value(i)) WebBrowser1[i]->setGeometry(0, 100, shirinaFormy_, std::max(0, height - 100));
    }
    SizePanel();
}

void TabSet::SizePanel() {
    const int w = shirinaFormy_ / (state_.KolOtkrytyh + 1);
    int left = 0;
    for (qint32 i = 0; i <= state_.KolPanelej; ++i) {
        if (state_.Paneli[i] != 0) continue;
        if (usrPanels.value(i)) usrPanels[i]->setGeometry(left, 0, std::max(0, w - 2), 25);
        left += w;
    }
}
