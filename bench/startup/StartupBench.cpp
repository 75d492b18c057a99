// Start-up benchmark: starts the real viewer offscreen on an application
// folder (the build's, with the demo catalogue, unless one is given) and
// reports the time from process start until the first page has been written
// and loaded in the catalogue view.
//
//   bench_startup [APP_FOLDER] [RUNS]
//
// Each run is a fresh process (the benchmark re-executes itself), so the
// figure includes loading Qt, starting the browser engine's processes and
// reading the catalogue.

#include "BrowserView.h"
#include "Main.h"
#include "frmForma.h"

#include <QApplication>
#include <QDir>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && QByteArray(argv[1]) == "--once") return runOnce(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const QString appFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KATALOG_APP_DIR);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0 && !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --no-sandbox");

    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once"), appFolder});
        p.waitForFinished(60000);
        bool ok = false;
        const double ms = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split('\n').last().toDouble(&ok);
        if (!ok) {
            std::fprintf(stderr, "run %d failed: %s\n", i + 1, p.readAllStandardError().constData());
            return 1;
        }
        times << ms;
        std::printf("run %d: %.0f ms\n", i + 1, ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("start-up to first page (median of %d): %.0f ms (best %.0f ms; target 1500 ms)\n", runs,
                times[times.size() / 2], times.first());
    return 0;
}
