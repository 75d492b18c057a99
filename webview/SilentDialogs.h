#pragma once
// Keeps the engine's own dialogs (colour chooser, "leave this page?", ...)
// away from a view whose page is silent: each is answered as it appears.

#include <QObject>

class BrowserPage;
class QWidget;

class SilentDialogs : public QObject {
public:
    // Watches the engine's view; the page decides whether it is silent.
    SilentDialogs(QWidget* view, BrowserPage* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* view_;
    BrowserPage* page_;
};
