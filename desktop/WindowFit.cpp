/*
 * Keeps top-level windows within the available area of their screen. A resizable window is shrunk
 * to the room left after the window manager's frame. A fixed-size window too large for that room
 * has its controls moved into a scroll area, which is sized to fit. The window is then centred. A
 * window not yet shown gets a Refit filter, because its frame is unknown until it is shown; on
 * Show or Move the filter fits it again, then removes itself.
 */
#include "desktop/WindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace desktop {

namespace {

const char* const kScrollName = "fitScrollArea";
const char* const kRefitName = "fitRefit";

// The frame the window manager puts around the window: known once the window
// has been shown; before that, the frame of the window's parent is the best guess.
QMargins frameOf(const QWidget* window) {
    // Walks from the window up through the parents' top-level windows; the first one shown with a
    // non-zero frame answers, otherwise there is no frame.
    for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w->isVisible() && w->windowHandle()) {
            const QMargins m = w->windowHandle()->frameMargins();
            if (!m.isNull()) return m;
        }
        if (!w->parentWidget()) break;
    }
    return {};
}

// Moves the window's controls into a scroll area over its whole client area,
// keeping their places and their order for the Tab key.
QScrollArea* scrollAreaFor(QWidget* window) {
    if (auto* area = window->findChild<QScrollArea*>(QLatin1String(kScrollName), Qt::FindDirectChildrenOnly))
        return area;
    // The focus chain is read before reparenting, keeping only this window's widgets, so it can be
    // rebuilt below.
    QList<QWidget*> tabOrder;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (w->window() == window) tabOrder << w;
    QWidget* focused = window->focusWidget();

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("fitContent"));
    // The content keeps the window's current size, which FitToScreen later reads as the size the
    // controls need.
    content->setFixedSize(window->size());
    const QList<QWidget*> children = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow()) continue;
        const bool shown = !child->isHidden();
        const QRect at = child->geometry();
        // Reparenting hides a widget, so each child's geometry and shown state are restored after
        // the move.
        child->setParent(content);
        child->setGeometry(at);
        child->setVisible(shown);
    }
    auto* area = new QScrollArea(window);
    area->setObjectName(QLatin1String(kScrollName));
    area->setFrameShape(QFrame::NoFrame);
    area->setBackgroundRole(QPalette::Window);
    area->setWidget(content);
    area->show();
    // Chains the saved order pair by pair and gives focus back, since reparenting disturbs both.
    for (qsizetype i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    if (focused) focused->setFocus();
    return area;
}

// Refits a shown window as soon as the window manager has framed it.
class Refit : public QObject {
public:
    explicit Refit(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QLatin1String(kRefitName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && (event->type() == QEvent::Show || event->type() == QEvent::Move)) {
            QPointer<QWidget> window(window_);
            // Deferred until the event has been handled; by then the window may be gone or hidden.
            QTimer::singleShot(0, this, [this, window] {
                if (!window || !window->isVisible()) return;
                const QRect area = AvailableArea(window);
                if (!area.contains(window->frameGeometry())) FitToScreen(window);
                // Stays until the frame is known; tries_ grows only on frameless callbacks, so the
                // fourth of those ends the filter.
                if (!frameOf(window).isNull() || ++tries_ > 3) deleteLater();
            });
        }
        return false;
    }

private:
    QWidget* window_;
    int tries_ = 0;
};

}  // namespace

QRect AvailableArea(const QWidget* window) {
    QScreen* screen = nullptr;
    // The parent's screen comes first, then the window's own, then the primary screen; with no
    // screen the area is empty and FitToScreen does nothing.
    if (window->parentWidget()) screen = window->parentWidget()->screen();
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void FitToScreen(QWidget* window) {
    const QRect area = AvailableArea(window);
    if (area.isEmpty()) return;
    const QMargins frame = frameOf(window);
    const QSize room(std::max(1, area.width() - frame.left() - frame.right()),
                     std::max(1, area.height() - frame.top() - frame.bottom()));

    const bool fixed = window->minimumSize() == window->maximumSize();
    if (fixed) {
        QScrollArea* area = window->findChild<QScrollArea*>(QLatin1String(kScrollName), Qt::FindDirectChildrenOnly);
        const QSize content = area ? area->widget()->size() : window->size();
        if (content.width() > room.width() || content.height() > room.height()) {
            area = scrollAreaFor(window);
            const int vbar = area->verticalScrollBar()->sizeHint().width();
            const int hbar = area->horizontalScrollBar()->sizeHint().height();
            // A vertical bar narrows the room for the width. For example, content of 900x800 in a
            // room of 1000x700 with a 15-pixel bar is tall but not wide (915 is not more than
            // 1000), giving a window of 915x700.
            const bool tall = content.height() > room.height();
            const bool wide = content.width() + (tall ? vbar : 0) > room.width();
            const QSize size(std::min(content.width() + (tall ? vbar : 0), room.width()),
                             std::min(content.height() + (wide ? hbar : 0), room.height()));
            area->setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            area->setVerticalScrollBarPolicy(tall ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            window->setFixedSize(size);
            // The area belongs to no layout, so it is sized to the window by hand.
            area->setGeometry(window->rect());
        }
    } else {
        // The minimum size wins over the room, so a large minimum can still exceed the screen.
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    }

    const QSize outer = window->size().grownBy(frame);
    // Centres the framed window but never left of or above the area: with an area 1920 wide at x 0
    // and a framed width of 1000, x is 460.
    window->move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                 area.y() + std::max(0, (area.height() - outer.height()) / 2));
    // Only a hidden window gets a Refit, and only one at a time.
    if (!window->isVisible() && !window->findChild<QObject*>(QLatin1String(kRefitName), Qt::FindDirectChildrenOnly))
        new Refit(window);
}

}  // namespace desktop
