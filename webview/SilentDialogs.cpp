#include "webview/SilentDialogs.h"

#include "webview/BrowserPage.h"

#include <QChildEvent>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

SilentDialogs::SilentDialogs(QWidget* view, BrowserPage* page) : QObject(view), view_(view), page_(page) {
    view_->installEventFilter(this);
}

bool SilentDialogs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::ChildAdded) {
        // The engine's own dialogs are children of the view; watch them appear.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) child->installEventFilter(this);
        return false;
    }
    if (event->type() == QEvent::Show && page_ && page_->silent()) {
        if (auto* dialog = qobject_cast<QDialog*>(watched)) {
            // Answered at once, from the dialog's own event loop.
            QTimer::singleShot(0, dialog, [dialog] {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                if (box && box->icon() == QMessageBox::Information && box->button(QMessageBox::Yes))
                    box->done(QMessageBox::Yes);  // "leave this page?": the page goes
                else
                    dialog->reject();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}
