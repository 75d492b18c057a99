// Takes the README's screenshots: starts the viewer on the demo catalogue and
// the style editor on the shipped style, in a temporary application folder,
// walks through the pages a new user sees first and saves each window as PNG.
// Run by scripts/screenshots.sh under a private X server.
//
// The advertisement strip and the shop are served from a loopback server, so
// the tour needs no network and shows no one else's page.

#include "webview/BrowserView.h"
#include "tests/support/GuiTestUtil.h"
#include "tests/webview/LoopbackServer.h"
#include "tests/support/WindowControls.h"
#include "viewer/shell/Main.h"
#include "seams/QtTranslation.h"
#include "editor/Main.h"
#include "editor/frmForma.h"
#include "viewer/shell/frmForma.h"
#include "viewer/tabs/usrPanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace guitest;

namespace {

QString outFolder;
bool failed = false;

void shot(QWidget* window, const char* name) {
    settle(800);
    const QString path = outFolder + QLatin1Char('/') + QLatin1String(name);
    // What the X server shows, so that the browser views come out as on screen.
    QPixmap picture = window->screen()->grabWindow(window->winId());
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        failed = true;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

bool copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) return false;
    return true;
}

const char* AdPage =
    "<html><head><meta charset='utf-8'></head><body style='margin:0;font:bold 15px sans-serif;"
    "background:#2f6fb3;color:white'><table width='100%' height='68'><td align='center'>"
    "<img src='/google/strip.png' width='1' height='1'>"
    "Орвекс: CD и DVD с доставкой по всей стране</td></table></body></html>";

const char* ShopPage =
    "<html><head><meta charset='utf-8'><title>Орвекс</title></head>"
    "<body style='font-family:sans-serif;margin:24px'><h2 style='color:#2f6fb3'>Интернет-магазин Орвекс</h2>"
    "<h3>The Quiet Engines - Paper Satellites</h3><p>Audio CD, 12 треков.</p>"
    "<p style='font-size:20px'>Цена: <b>450 руб.</b></p><button style='font-size:16px;padding:6px 18px'>"
    "В корзину</button></body></html>";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_tour OUTPUT_FOLDER\n");
        return 2;
    }
    outFolder = QString::fromLocal8Bit(argv[1]);
    BrowserView::prepareApplication();
    QApplication app(argc, argv);
    seams::installQtTranslation(app);
    QDir().mkpath(outFolder);

    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    if (!copyFolder(QStringLiteral(KATALOG_SOURCE_DIR "/dist/Стиль"), folder + QStringLiteral("Стиль")) ||
        !copyFolder(QStringLiteral(KATALOG_DEMO_CATALOGUE), folder + QStringLiteral("Каталог")) ||
        !QFile::copy(QStringLiteral(KATALOG_SOURCE_DIR "/dist/Справка.htm"), folder + QStringLiteral("Справка.htm"))) {
        std::fprintf(stderr, "could not set up the application folder\n");
        return 1;
    }

    LoopbackServer server;
    server.add("/strip.html", "text/html; charset=utf-8", AdPage);
    server.add("/google/strip.png", "image/png", QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
    const QByteArray shopPath = "/goods.php?id=2&ref_id=2632";
    server.add(shopPath, "text/html; charset=utf-8", ShopPage);

    // The viewer: the section list once the strip is online, then a section.
    ViewerState state;
    auto form = Main(state, folder);
    form->resize(1000, 720);
    form->move(0, 0);  // opened centred; the larger picture must stay on the screen
    form->SetReklamaURL(server.url(QStringLiteral("/strip.html")));
    form->ShowRazdel();
    waitFor([&] { return !guitest::control<QTimer>(form.get(), QStringLiteral("Timer1"))->isActive(); }, 20000);
    BrowserView& view = *guitest::control<BrowserView>(form.get(), QStringLiteral("WebBrowser10"));
    waitFor([&] { return bodyText(view).contains(QStringLiteral("Джаз")); });
    shot(form.get(), "sections.png");

    const QString before = bodyText(view);
    if (clickLink(view, QStringLiteral("http://www.razd0"))) {
        waitFor([&] {
            const QString now = bodyText(view);
            return state.Writing == 0 && now != before && !now.contains(QStringLiteral("Загрузка..."));
        });
    }
    shot(form.get(), "goods.png");

    // A goods item opened on the shop's page, in a tab of its own.
    form->NewPanel(QStringLiteral("The Quiet Engines - Paper Satellites"), server.url(QString::fromLatin1(shopPath)));
    waitFor([&] { return guitest::control<BrowserView>(form.get(), QStringLiteral("WebBrowser11")) && bodyText(*guitest::control<BrowserView>(form.get(), QStringLiteral("WebBrowser11"))).contains(QStringLiteral("Цена")); });
    shot(form.get(), "shop-tab.png");

    // The search dialog over the catalogue tab, a word typed in.
    form->ActivePanel(0);
    settle(500);
    QTimer::singleShot(1500, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            failed = true;
            return;
        }
        if (auto* text = dialog->findChild<QLineEdit*>(QStringLiteral("Text1"))) text->setText(QStringLiteral("джаз"));
        shot(dialog, "search.png");
        dialog->close();
    });
    guitest::triggerAction(form.get(), QStringLiteral("MenuFound"));

    // Veltra on the shipped style.
    veltra::EditorState es;
    auto editor = veltra::Main(es, folder);
    editor->resize(900, 620);
    editor->move(40, 40);
    editor->OpenStyle(folder + QStringLiteral("Стиль/Стандарт.stl"));
    waitFor([&] { return bodyText(*guitest::control<BrowserView>(editor.get(), QStringLiteral("Browser"))).contains(QStringLiteral("Название товара")); });
    editor->raise();
    editor->activateWindow();
    shot(editor.get(), "veltra.png");

    editor->close();
    form->close();
    return failed ? 1 : 0;
}
