// Latency benchmark: from the user's click (or key) to the result painted in
// the catalogue view, the viewer against a floor: a bare QWebEngineView that
// loads the same page bytes through a scheme handler (after running the same
// engine work itself, in line, for a search or an import). "Painted" is the
// first frame the view's render widget paints into the window that shows the
// final picture (bench/latency/FrameWatch.h). Each run is a fresh process;
// viewer and floor run in turn, after one pair not counted; the figures are
// min/median/max of both and the median of the pairs' ratios.
//
//   bench_latency CASE RUNS APP_FOLDER [ARG]
//
// CASE: razd (click the first section on the section list), strn300 (open the
// first section, then click the page link to page 300), search (ARG: the word,
// over every section), import (ARG: the price list, chosen in the download
// dialog, into an empty catalogue). APP_FOLDER holds "Каталог" (for import: a
// scratch folder made anew for each run).

#include "bench/latency/FrameWatch.h"
#include "seams/Seams.h"
#include "textfile/Cp1251.h"
#include "viewer/catalog/CatalogIndex.h"
#include "viewer/dialogs/frmZagruzka.h"
#include "viewer/catalog/import/AnalizBD.h"
#include "viewer/pages/PageBuilders.h"
#include "viewer/pages/PageSkeleton.h"
#include "viewer/search/CodeText.h"
#include "viewer/dialogs/frmFound.h"
#include "viewer/shell/Main.h"
#include "viewer/shell/frmForma.h"
#include "webview/BrowserView.h"
#include "webview/PageSchemeHandler.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <algorithm>
#include <cstdio>

namespace {

class NullUi : public ViewerUi {
public:
    void WriteBrowser(const QString&) override {}
    void ActivePanel(int) override {}
    void DoEvents() override {}
    void Message(const QString& text, Icon) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    void ShowRazdel() override {}
    void ShowTovary() override {}
    void ShowFound() override {}
    void EnableFoundShow(bool) override {}
};

bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QVariant evalJs(QWebEnginePage* page, const QString& script) {
    QVariant result;
    bool done = false;
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    waitFor([&] { return done; }, 10000);
    return result;
}

// The page the state shows, as the view is given it.
QByteArray shownBytes(const ViewerState& state) {
    switch (state.ShownPage) {
        case PageTovary:
            return cp1251::encodeWithReferences(pages::TovaryPage(state));
        case PageFound:
            return cp1251::encodeWithReferences(pages::FoundPage(state));
        default:
            return cp1251::encodeWithReferences(pages::RazdelPage(state));
    }
}

bool saveBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray loadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One run of the viewer: prints "painted_ms first_change_ms", saves the pages
// before and after and the view's size for the floor.
int runViewer(const QString& kase, const QString& app, const QString& arg, const QString& out) {
    seams::setRecording(true);
    ViewerState state;
    auto form = Main(state, app);
    auto* view = form->findChild<BrowserView*>(QStringLiteral("WebBrowser10"));
    if (!view) return 1;
    auto idle = [&] { return state.Writing == 0 && !view->IsWriting() && !form->WorkRunning(); };
    waitFor(idle, 30000);
    if (auto* timer = form->findChild<QTimer*>(QStringLiteral("Timer1"))) timer->stop();  // "online"
    if (kase == QLatin1String("strn300")) {
        form->VyborOtveta(QStringLiteral("http://www.razd0/"));
        waitFor(idle, 30000);
    }
    waitFor([] { return false; }, 1500);  // the strip and the engine settle
    const int shownBefore = state.ShownPage;
    saveBytes(out + QStringLiteral(".before"), shownBytes(state));
    saveBytes(out + QStringLiteral(".size"),
         QByteArray::number(view->webView()->width()) + ' ' + QByteArray::number(view->webView()->height()));

    QElapsedTimer clock;
    clock.start();
    FrameWatch watch(view->webView(), clock);
    double t0 = 0;
    if (kase == QLatin1String("razd") || kase == QLatin1String("strn300")) {
        const QString href =
            kase == QLatin1String("razd") ? QStringLiteral("http://www.razd0") : QStringLiteral("http://www.strn300");
        const QVariantList r =
            evalJs(view->page(),
                   QStringLiteral("(function(){var e=document.querySelector(\"a[href='%1']\");"
                                  "if(!e)return [-1,-1];e.scrollIntoView({block:'center'});"
                                  "var b=e.getBoundingClientRect();return [b.left+b.width/2,b.top+b.height/2];})()")
                       .arg(href))
                .toList();
        const QPoint at(int(r.value(0).toDouble()), int(r.value(1).toDouble()));
        QWidget* input = view->webView()->focusProxy() ? view->webView()->focusProxy() : view->webView();
        QTest::mouseMove(input, at + QPoint(1, 0));
        QTest::mouseMove(input, at);
        const QString hovered = QStringLiteral("document.querySelector(\"a[href='%1']\").matches(':hover')").arg(href);
        waitFor([&] { return evalJs(view->page(), hovered).toBool(); }, 10000);
        watch.waitQuiet(300, 3000);
        t0 = clock.nsecsElapsed() / 1e6;
        watch.markStart();
        QTest::mouseClick(input, Qt::LeftButton, {}, at);
        // The pointer leaves the view: whatever lies under it on the new page
        // would take a hover look a frame after the page itself, which is no
        // part of showing the page (the floor's view has no pointer).
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(input, &leave);
        waitFor(
            [&] {
                return state.ShownPage == PageTovary && (state.TekStranica != 1 || shownBefore != PageTovary) && idle();
            },
            60000);
    } else if (kase == QLatin1String("search")) {
        frmFound dialog(state, *form, form.get());
        dialog.show();
        dialog.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(arg);
        waitFor([] { return false; }, 300);
        t0 = clock.nsecsElapsed() / 1e6;
        watch.markStart();
        dialog.findChild<QPushButton*>(QStringLiteral("kFound"))->click();
        waitFor(idle, 60000);
    } else if (kase == QLatin1String("import")) {
        seams::setNextFileName(arg);
        frmZagruzka dialog(state, *form, form.get());
        dialog.show();
        waitFor([] { return false; }, 300);
        t0 = clock.nsecsElapsed() / 1e6;
        watch.markStart();
        dialog.findChild<QPushButton*>(QStringLiteral("kOpen"))->click();
        waitFor(idle, 120000);
    } else {
        return 2;
    }
    watch.waitQuiet(600, 20000);
    saveBytes(out + QStringLiteral(".after"), shownBytes(state));
    const double painted = watch.paintedAfter(t0);
    // When the progress page first reached the screen: its picture, taken
    // now, among the frames before the result.
    double progress = -1;
    if (kase == QLatin1String("search") || kase == QLatin1String("import")) {
        form->WriteBrowser(
            pages::MessagePage(state, kase == QLatin1String("search") ? pages::LiteralPoisk : pages::LiteralObrabotka));
        watch.waitQuiet(600, 20000);
        progress = watch.firstWith(watch.finalHash(), t0, painted);
    }
    std::printf("%.1f %.1f %.1f\n", painted - t0, watch.firstChangeAfter(t0) - t0, progress < 0 ? -1 : progress - t0);
    std::fflush(stdout);
    return painted < 0 ? 3 : 0;
}

// One run of the floor: the bare view shows the page before, then at the
// "click" runs the engine work a search or an import needs and loads the
// page after.
int runFloor(const QString& kase, const QString& app, const QString& arg, const QString& out) {
    const QList<QByteArray> size = loadBytes(out + QStringLiteral(".size")).split(' ');
    QWebEngineView view;
    // As the catalogue view: the pages carry no scripts to run.
    view.settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    view.settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    view.resize(size.value(0).toInt() > 0 ? size.value(0).toInt() : 800,
                size.value(1).toInt() > 0 ? size.value(1).toInt() : 600);
    view.show();
    auto* handler = PageSchemeHandler::instance();
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&] { loaded = true; });
    view.load(handler->publish(1, loadBytes(out + QStringLiteral(".before"))));
    waitFor([&] { return loaded; }, 30000);
    waitFor([] { return false; }, 1500);

    ViewerState state;
    NullUi ui;
    if (kase == QLatin1String("search")) {
        state.PathKatalog = app + QStringLiteral("Каталог/");
        ReadIndex(state);
        for (Razdel& r : state.Razdely) r.Iskat = -1;
        state.TekstPoiska = arg;
    } else if (kase == QLatin1String("import")) {
        state.PathKatalog = app + QStringLiteral("Каталог/");
    }
    const QByteArray after = loadBytes(out + QStringLiteral(".after"));
    QElapsedTimer clock;
    clock.start();
    FrameWatch watch(&view, clock);
    watch.waitQuiet(300, 3000);
    const double t0 = clock.nsecsElapsed() / 1e6;
    watch.markStart();
    if (kase == QLatin1String("search")) CodeText(state, ui);
    if (kase == QLatin1String("import")) AnalizBD(state, ui, arg);
    loaded = false;
    view.load(handler->publish(1, after));
    waitFor([&] { return loaded; }, 60000);
    watch.waitQuiet(600, 20000);
    std::printf("%.1f %.1f\n", watch.paintedAfter(t0) - t0, watch.firstChangeAfter(t0) - t0);
    std::fflush(stdout);
    return watch.paintedAfter(t0) < 0 ? 3 : 0;
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

QString figures(const QList<double>& v) {
    return QStringLiteral("%1/%2/%3 ms")
        .arg(*std::min_element(v.begin(), v.end()), 0, 'f', 0)
        .arg(median(v), 0, 'f', 0)
        .arg(*std::max_element(v.begin(), v.end()), 0, 'f', 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 6 && (QByteArray(argv[1]) == "--viewer" || QByteArray(argv[1]) == "--floor")) {
        BrowserView::prepareApplication();
        QApplication a(argc, argv);
        const QString kase = QString::fromLocal8Bit(argv[2]);
        QString app = QString::fromLocal8Bit(argv[3]);
        if (!app.endsWith(QLatin1Char('/'))) app += QLatin1Char('/');
        const QString arg = QString::fromLocal8Bit(argv[4]);
        const QString out = QString::fromLocal8Bit(argv[5]);
        return QByteArray(argv[1]) == "--viewer" ? runViewer(kase, app, arg, out) : runFloor(kase, app, arg, out);
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_latency razd|strn300|search|import RUNS APP_FOLDER [ARG]\n");
        return 2;
    }
    QCoreApplication a(argc, argv);
    const QString kase = QString::fromLocal8Bit(argv[1]);
    const int runs = std::max(1, atoi(argv[2]));
    const QString app = QString::fromLocal8Bit(argv[3]);
    const QString arg = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    const QString out = QDir(app).filePath(QStringLiteral("latency-") + kase);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));

    // One fresh process; its "painted" and "first change" figures.
    auto measure = [&](const char* side, double* painted, double* change, double* progress) {
        if (kase == QLatin1String("import")) {
            QDir(app + QStringLiteral("/Каталог")).removeRecursively();
            QDir().mkpath(app + QStringLiteral("/Каталог"));
        }
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QLatin1String(side), kase, app, arg, out});
        p.waitForFinished(300000);
        const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        bool ok = false;
        *painted = f.value(0).toDouble(&ok);
        *change = f.value(1).toDouble();
        *progress = f.size() > 2 ? f.value(2).toDouble() : -1;
        if (!ok || *painted < 0) {
            std::fprintf(stderr, "%s %s failed: %s\n", side, qPrintable(kase), p.readAllStandardError().constData());
            return false;
        }
        return true;
    };
    QList<double> viewer, floor, ratios, viewerChange, viewerProgress;
    int progressMissing = 0;
    for (int i = 0; i <= runs; ++i) {
        double v = 0, vc = 0, vp = 0, f = 0, fc = 0, fp = 0;
        if (!measure("--viewer", &v, &vc, &vp) || !measure("--floor", &f, &fc, &fp)) return 1;
        if (i == 0) continue;  // the warm-up, which also leaves the pages for the floor
        viewer << v;
        floor << f;
        viewerChange << vc;
        if (vp >= 0)
            viewerProgress << vp;
        else
            ++progressMissing;
        ratios << v / f;
        std::printf("run %d: viewer %.0f ms (first change %.0f ms, progress page %.0f ms), floor %.0f ms\n", i, v, vc,
                    vp, f);
    }
    QString progress;
    if (kase == QLatin1String("search") || kase == QLatin1String("import"))
        progress = viewerProgress.isEmpty() ? QStringLiteral("; progress page never on screen")
                                            : QStringLiteral("; progress page on screen after %1 (not seen in %2 runs)")
                                                  .arg(figures(viewerProgress))
                                                  .arg(progressMissing);
    std::printf(
        "%s: viewer %s, floor %s (min/median/max); first change in the viewer %s%s; "
        "ratio (median of pairs) %.2f\n",
        qPrintable(kase), qPrintable(figures(viewer)), qPrintable(figures(floor)), qPrintable(figures(viewerChange)),
        qPrintable(progress), median(ratios));
    return 0;
}
