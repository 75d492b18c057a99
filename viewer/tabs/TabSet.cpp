#include "viewer/tabs/TabSet.h"

#include "viewer/pages/PageBuilders.h"
#include "viewer/tabs/usrPanel.h"
#include "webview/BrowserView.h"

#include <QApplication>
#include <algorithm>
#include <utility>

namespace {
const QColor kActive(224, 224, 224);
const QColor kInactive(192, 192, 192);
// Tab indexes address the controls as 16-bit values.
constexpr qint32 kMaxTabIndex = 32767;
}  // namespace

TabSet::TabSet(QWidget* parent) : QWidget(parent) {
    // The window's client area goes by this name.
    setObjectName(QStringLiteral("client"));
}

usrPanel* TabSet::header(int index) const {
    return index >= 0 && index < tabs_.size() ? tabs_[index].header.data() : nullptr;
}
BrowserView* TabSet::strip(int index) const {
    return index >= 0 && index < tabs_.size() ? tabs_[index].strip.data() : nullptr;
}
BrowserView* TabSet::view(int index) const {
    return index >= 0 && index < tabs_.size() ? tabs_[index].view.data() : nullptr;
}

bool TabSet::IsOpen(int index) const { return index >= 0 && index < tabs_.size() && tabs_[index].open; }

qint32 TabSet::KolOtkrytyh() const {
    return qint32(std::count_if(tabs_.cbegin(), tabs_.cend(), [](const Tab& tab) { return tab.open; })) - 1;
}

void TabSet::CreateCatalogueTab() {
    if (!tabs_.isEmpty()) return;
    // Tab 0, the catalogue tab, is part of the window's design. Its strip
    // comes later (CreateCatalogueStrip): nothing of it is seen before the
    // first catalogue page, and its view would only hold that page back.
    tabs_.append(Tab{createHeader(0), nullptr, createView(0, false)});
}

void TabSet::CreateCatalogueStrip() {
    if (tabs_.isEmpty() || tabs_[0].strip) return;
    BrowserView* strip = createView(0, true);
    tabs_[0].strip = strip;
    strip->setGeometry(0, 27, shirinaFormy_, 71);
    if (curPanel_ == 0) strip->show();
}

usrPanel* TabSet::createHeader(int index) {
    auto* header = new usrPanel(this);
    header->setObjectName(QStringLiteral("usrPanel%1").arg(index));
    header->MeIndex = index;
    connect(header, &usrPanel::ActivateRequested, this, &TabSet::ActivePanel);
    connect(header, &usrPanel::CloseRequested, this, &TabSet::UnloadPanel);
    if (index > 0 && this->header(0)) header->setGeometry(this->header(0)->geometry());
    return header;
}

BrowserView* TabSet::createView(int index, bool strip) {
    auto* view = new BrowserView(this);
    view->setObjectName(
        QStringLiteral("%1%2").arg(strip ? QStringLiteral("WebReklama") : QStringLiteral("WebBrowser1")).arg(index));
    view->hide();
    if (strip)
        view->SetAccessibleName(QStringLiteral("Рекламная строка"),
                                QStringLiteral("Реклама и поиск над страницей вкладки"));
    else if (index == 0)
        view->SetAccessibleName(QStringLiteral("Страница каталога"),
                                QStringLiteral("Разделы, товары и найденное; ссылки открывают разделы и товары"));
    // A new element takes over the position and size of element 0.
    const BrowserView* zero = strip ? this->strip(0) : this->view(0);
    if (index > 0 && zero) view->setGeometry(zero->geometry());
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
    for (qint32 i = 1; i < tabs_.size(); ++i) {
        if (tabs_[i].open && tabs_[i].header && tabs_[i].header->toolTip() == title) {
            ActivePanel(i);
            return;
        }
    }
    // Past the last index nothing more opens; the user closes tabs or restarts.
    if (KolPanelej() >= kMaxTabIndex) return;

    const qint32 k = qint32(tabs_.size());
    usrPanel* header = createHeader(k);
    header->show();
    header->MeIndex = k;
    header->setToolTip(title);
    header->NewText(title);
    BrowserView* strip = createView(k, true);
    BrowserView* view = createView(k, false);
    tabs_.append(Tab{header, strip, view});

    const QString target = address.startsWith(QLatin1String("http")) ? pages::RedirectPage(address) : address;
    view->SetAccessibleName(QStringLiteral("Страница «%1»").arg(title),
                            QStringLiteral("Страница, открытая во вкладке"));
    view->SetSilent(true);
    view->Navigate(target);
    ActivePanel(k);
    // Activating lets window events run: the new tab may be closed by now.
    if (BrowserView* loaded = this->strip(k); loaded && IsOpen(k)) loaded->Navigate(ReklamaURL);
    SizePanel();
}

void TabSet::ActivePanel(int a) {
    if (a == curPanel_ || !IsOpen(a)) return;
    const qint32 c = curPanel_;
    if (usrPanel* left = header(c)) left->NewFon(kInactive);
    if (BrowserView* w = strip(c)) w->hide();
    if (BrowserView* w = view(c)) w->hide();
    curPanel_ = a;
    if (usrPanel* shown = header(a)) shown->NewFon(kActive);
    if (BrowserView* w = view(a)) w->show();
    if (BrowserView* w = strip(a)) w->show();
    QApplication::processEvents();
    // The events just run may have activated another tab meanwhile.
    Q_EMIT ActivePanelChanged(curPanel_);
}

void TabSet::UnloadPanel(int k) {
    if (k <= 0 || !IsOpen(k)) return;
    // Closed from here on: whatever runs while events are let through below
    // (a second click on the glyph, a queued close) finds nothing to close,
    // cannot activate the tab and does not count it.
    tabs_[k].open = false;
    ActivePanel(0);
    QApplication::processEvents();
    // The header may be inside its own mouse handler: hide now, delete later.
    const Tab closed = std::exchange(tabs_[k], Tab{nullptr, nullptr, nullptr, false});
    for (QWidget* w : {static_cast<QWidget*>(closed.header.data()), static_cast<QWidget*>(closed.strip.data()),
                       static_cast<QWidget*>(closed.view.data())}) {
        if (w) {
            w->hide();
            w->deleteLater();
        }
    }
    SizePanel();
}

void TabSet::ResizeForma() {
    shirinaFormy_ = width();
    // A window lower than the header rows keeps an empty page view.
    const int viewHeight = std::max(0, height() - 100);
    for (const Tab& tab : std::as_const(tabs_)) {
        if (!tab.open) continue;
        if (tab.strip) tab.strip->setGeometry(0, 27, shirinaFormy_, 71);
        if (tab.view) tab.view->setGeometry(0, 100, shirinaFormy_, viewHeight);
    }
    SizePanel();
}

void TabSet::SizePanel() {
    // Tab 0 is always open, so the row is shared by one tab at least.
    const int w = shirinaFormy_ / std::max(1, KolOtkrytyh() + 1);
    int left = 0;
    for (const Tab& tab : std::as_const(tabs_)) {
        if (!tab.open) continue;
        if (tab.header) tab.header->setGeometry(left, 0, std::max(0, w - 2), 25);
        left += w;
    }
}
