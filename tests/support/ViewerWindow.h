#pragma once
// The viewer's main window as tests see it: its tab set (the window's client
// area) and the controls of each tab, all found by objectName.

#include "tests/support/WindowControls.h"
#include "viewer/tabs/TabSet.h"
#include "viewer/tabs/usrPanel.h"
#include "webview/BrowserView.h"

namespace guitest {

// The tab set of the main window `form`: which tabs are open, which is active.
inline TabSet& tabs(const QObject* form) { return *named<TabSet>(form, "client"); }

// The header, page view and strip of tab i; null while the tab does not exist.
inline usrPanel* header(const QObject* form, int i) {
    return control<usrPanel>(form, QStringLiteral("usrPanel%1").arg(i));
}
inline BrowserView* pageView(const QObject* form, int i) {
    return control<BrowserView>(form, QStringLiteral("WebBrowser1%1").arg(i));
}
inline BrowserView* strip(const QObject* form, int i) {
    return control<BrowserView>(form, QStringLiteral("WebReklama%1").arg(i));
}

}  // namespace guitest
