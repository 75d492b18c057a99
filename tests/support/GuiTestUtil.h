#pragma once
// Helpers for window tests that drive the real browser engine.

#include "webview/BrowserView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <functional>

namespace guitest {

// Lets events run until done() holds or ms have passed.
inline bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Lets events run for a while: only where a test shows that something does
// NOT happen.
inline void settle(int ms = 700) { waitFor([] { return false; }, ms); }

// Runs a script in the program's isolated world (works with page scripts off).
inline QVariant evalJs(BrowserView& view, const QString& script) {
    QVariant result;
    bool done = false;
    view.page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    waitFor([&] { return done; });
    return result;
}

inline QString bodyText(BrowserView& view) {
    return evalJs(view, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
}

inline QString selection(BrowserView& view) {
    return evalJs(view, QStringLiteral("String(window.getSelection())")).toString();
}

// Centre of the first element matching a CSS selector, in view coordinates;
// (-1, -1) when there is none.
inline QPoint centreOf(BrowserView& view, const QString& selector) {
    const QVariantList r =
        evalJs(view, QStringLiteral("(function(){var e=document.querySelector(\"%1\");if(!e)return [-1,-1];"
                                    "e.scrollIntoView({block:'center'});var b=e.getBoundingClientRect();"
                                    "return [b.left+b.width/2,b.top+b.height/2];})()")
                         .arg(selector))
            .toList();
    return QPoint(int(r.value(0).toDouble()), int(r.value(1).toDouble()));
}

// The widget that takes the view's keyboard and mouse input.
inline QWidget* input(BrowserView& view) {
    QWidget* proxy = view.webView()->focusProxy();
    return proxy ? proxy : view.webView();
}

// Points at the link with the given href and clicks it, as a user would.
inline bool clickLink(BrowserView& view, const QString& href) {
    const QPoint at = centreOf(view, QStringLiteral("a[href='%1']").arg(href));
    if (at.x() < 0) return false;
    QTest::mouseMove(input(view), at + QPoint(1, 0));
    QTest::mouseMove(input(view), at);
    // Click only once the page itself has seen the pointer over the link: on a
    // busy machine a click sent earlier can reach a page that has not laid out
    // the pointer's position yet.
    const QString hovered = QStringLiteral("document.querySelector(\"a[href='%1']\").matches(':hover')").arg(href);
    waitFor([&] { return evalJs(view, hovered).toBool(); }, 10000);
    settle(100);
    QTest::mouseClick(input(view), Qt::LeftButton, {}, at);
    return true;
}

}  // namespace guitest
