#pragma once
// The page writer of the catalogue tab: it owns the catalogue view's document,
// writes whole pages into it, and keeps the view from behaving like a web
// browser (no keys, no context menu, no selection, no scripts).

#include "viewer/core/ViewerState.h"

#include <QString>

class BrowserView;

class clsBrowser {
public:
    explicit clsBrowser(ViewerState& state) : state_(state) {}

    // Binds the writer to the catalogue view, locks it down, gives it an
    // empty written page (not waited for: the next write replaces it) and
    // shows the view.
    void Attach(BrowserView* view);

    // Replaces the whole page. Writing stays 1 from the start of the write
    // until the written page has finished loading, so that the navigation guard
    // never takes the program's own write for a click.
    void WriteBrowser(const QString& html);

    // Writes a progress page without waiting for it: the work that follows
    // starts at once. Long work runs off the window's thread while the page
    // is painted; the result of short work replaces it before it could be seen.
    void WriteProgress(const QString& html);

    BrowserView* view() const { return mBrowser; }

private:
    ViewerState& state_;
    BrowserView* mBrowser = nullptr;
};
