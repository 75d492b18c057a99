#include "webview/CatalogueInputFilter.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWheelEvent>
#include <QWidget>

CatalogueInputFilter::CatalogueInputFilter(QWidget* view) : QObject(view) { watch(view); }

void CatalogueInputFilter::watch(QObject* object) {
    if (!object->isWidgetType()) return;
    object->removeEventFilter(this);
    object->installEventFilter(this);
    for (QObject* child : object->children()) watch(child);
}

bool CatalogueInputFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        // The engine creates (and may replace) its render widget at any time.
        watch(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    if (!active_) return false;
    // Windows the engine opens over the view (its menus and dialogs) are not the page.
    if (static_cast<QWidget*>(watched)->isWindow()) return false;

    switch (event->type()) {
    case QEvent::FocusIn: {
        // Qt hands the focus on with the Tab reason when a window opens or a
        // focused widget goes away, and the engine then focuses the page's
        // first link, outlined as if the user had tabbed to it. The catalogue
        // has no keyboard navigation: the focus arrives as a plain one.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return false;
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(watched, &plain);
        return true;
    }
    case QEvent::ShortcutOverride:
        // Left unaccepted, so the window's shortcuts (menus) still fire; the key
        // itself then arrives as a key press and is swallowed below.
        event->ignore();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        event->ignore();
        return true;
    case QEvent::Wheel:
        // Scrolling stays; Ctrl+wheel would zoom the page.
        static_cast<QWheelEvent*>(event)->setModifiers(Qt::NoModifier);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return filterMouse(event);
    default:
        return false;
    }
}

bool CatalogueInputFilter::filterMouse(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseMove:
        // Moving with a button held would select text or drag a link.
        return mouse->buttons() != Qt::NoButton;
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseButtonPress: {
        const Qt::MouseButton button = mouse->button();
        // Only the left button (clicks) and the right one (which shows nothing)
        // reach the page: no middle-click tabs, no back and forward buttons.
        if (button != Qt::LeftButton && button != Qt::RightButton) {
            swallowedButtons_ |= button;
            return true;
        }
        const auto* hints = QGuiApplication::styleHints();
        const bool repeat = hasLastPress_ && lastPressButton_ == int(button) &&
                            mouse->timestamp() - lastPressTime_ <= quint64(hints->mouseDoubleClickInterval()) &&
                            (mouse->position() - lastPressPos_).manhattanLength() <= hints->startDragDistance();
        if (repeat) {
            swallowedButtons_ |= button;
            return true;
        }
        hasLastPress_ = true;
        lastPressTime_ = mouse->timestamp();
        lastPressPos_ = mouse->position();
        lastPressButton_ = button;
        // Shift extends a selection, Ctrl opens links elsewhere.
        mouse->setModifiers(Qt::NoModifier);
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (swallowedButtons_ & mouse->button()) {
            swallowedButtons_ &= ~int(mouse->button());
            return true;
        }
        mouse->setModifiers(Qt::NoModifier);
        return false;
    default:
        return false;
    }
}
