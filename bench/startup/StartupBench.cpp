// Start-up benchmark: starts the real viewer offscreen on an application
// folder (the build's, with the demo catalogue, unless one is given) and
// reports the time from process start until the first page has been written
// and loaded in the catalogue view. Its peer, the floor any program on the
// browser engine pays, is a bare QWebEngineView that sets one small table page
// as its HTML and waits for its first loadFinished, measured the same way; the
// two are alternated run by run, after one pair not counted, and the median
// of the pairs' ratios is printed (a machine whose speed drifts still
// compares fairly).
//
//   bench_startup [APP_FOLDER] [RUNS]     an empty APP_FOLDER: the build's
//
// Each run is a fresh process (the benchmark re-executes itself), so the
// figure includes loading Qt, starting the browser engine's processes and
// reading the catalogue.

#include "webview/BrowserView.h"
#include "viewer/shell/Main.h"
#include "viewer/shell/frmForma.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QWebEngineView>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Milliseconds since this process started, from the kernel's record of it.
double msSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();  // field 22 of the whole line
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double hz = double(sysconf(_SC_CLK_TCK));
    return (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - startTicks / hz) * 1000.0;
}

int runOnce(int argc, char** argv, const QString& appFolder) {
    BrowserView::prepareApplication();
    QApplication app(argc, argv);
    ViewerState state;
    QString folder = appFolder;
    if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
    auto form = Main(state, folder);
    const double ms = msSinceProcessStart();
    std::printf("%.0f\n", ms);
    std::fflush(stdout);
    return 0;
}

// The peer: a bare engine window with one small table page.
int runBare(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    view.resize(800, 600);
    QEventLoop loop;
    QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    view.setHtml(QStringLiteral("<html><body><table><tr><td>1</td><td>Раздел</td></tr>"
                                "<tr><td>2</td><td>Раздел</td></tr></table></body></html>"));
    view.show();
    loop.exec();
    std::printf("%.0f\n", msSinceProcessStart());
    std::fflush(stdout);
    return 0;
}

double median(QList<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && QByteArray(argv[1]) == "--once") return runOnce(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 2 && QByteArray(argv[1]) == "--bare") return runBare(argc, argv);

    QCoreApplication app(argc, argv);
    const QString appFolder =
        argc > 1 && argv[1][0] ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KATALOG_APP_DIR);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0 && !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --no-sandbox");

    // Runs one fresh process of the given mode and returns its figure.
    auto measure = [&](const QStringList& args, double* ms) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), args);
        p.waitForFinished(60000);
        bool ok = false;
        *ms = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).last().toDouble(&ok);
        if (!ok) std::fprintf(stderr, "%s failed: %s\n", qPrintable(args.first()), p.readAllStandardError().constData());
        return ok;
    };
    QList<double> viewer, bare, ratios;
    for (int i = 0; i <= runs; ++i) {
        double v = 0, b = 0;
        if (!measure({QStringLiteral("--once"), appFolder}, &v) || !measure({QStringLiteral("--bare")}, &b)) return 1;
        if (i == 0) continue;  // the warm-up: files into the page cache
        viewer << v;
        bare << b;
        ratios << v / b;
        std::printf("run %d: viewer %.0f ms, bare engine window %.0f ms\n", i, v, b);
    }
    std::printf("start-up to first page (median of %d): %.0f ms (best %.0f ms); bare engine window %.0f ms; "
                "ratio (median of pairs) %.2f (target <= 1.3)\n",
                runs, median(viewer), *std::min_element(viewer.begin(), viewer.end()), median(bare), median(ratios));
    return 0;
}
