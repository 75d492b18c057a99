#pragma once
// Input filter of a view that acts as an application screen rather than a web
// page: no key reaches the engine (the window's menu shortcuts still work), no
// context menu, no text selection by dragging or by double and triple clicks,
// no zoom, no dropped files; single clicks on links and scrolling still work.
// It works on the widgets, so it does not depend on the page's scripts.

#include <QObject>
#include <QPointF>

class QWidget;

class CatalogueInputFilter : public QObject {
    Q_OBJECT
public:
    // Watches `view` and every widget the engine puts inside it, now and later.
    explicit CatalogueInputFilter(QWidget* view);

    void setActive(bool active) { active_ = active; }
    bool active() const { return active_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);
    bool filterMouse(QEvent* event);

    bool active_ = false;
    // The last press let through: a press close to it in time and place would be
    // counted by the engine as a double or triple click, which selects text.
    bool hasLastPress_ = false;
    quint64 lastPressTime_ = 0;
    QPointF lastPressPos_;
    int lastPressButton_ = 0;
    // Buttons whose press was swallowed, so that their release is swallowed too.
    int swallowedButtons_ = 0;
};
