// Both programs in one application folder: a style saved by Veltra into
// "Стиль" is loaded by the viewer and shows on its page.

#include "VeltraFixture.h"
#include "WindowControls.h"

#include "Main.h"
#include "frmForma.h"
#include "frmStyle.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace guitest;

namespace {

class VeltraViewerTest : public VeltraFixture {
protected:
    void TearDown() override {
        if (viewer) viewer->close();
        viewer.reset();
        VeltraFixture::TearDown();
    }

    QString viewerComputed(const QString& selector, const QString& property) {
        return evalJs(*guitest::control<BrowserView>(viewer.get(), QStringLiteral("WebBrowser10")), QStringLiteral("(function(){var e=document.querySelector(\"%1\");"
                                                              "return e?getComputedStyle(e)['%2']:'';})()")
                                                   .arg(selector, property))
            .toString();
    }

    ViewerState vs;
    std::unique_ptr<frmForma> viewer;
};

}  // namespace

TEST_F(VeltraViewerTest, StyleSavedByTheEditorShowsInTheViewer) {
    QFile::copy(QStringLiteral(KATALOG_SOURCE_DIR "/dist/Стиль/Стандарт.stl"), styles + QStringLiteral("Стандарт.stl"));
    startEditor();
    auto& p = panel();
    // Page 1 / text: body text bold off, oblique, green; link colour maroon.
    pick(p.lstRazdely, QStringLiteral("Текст"));
    QTest::mouseClick(p.chPolugyrnyj, Qt::LeftButton);
    QTest::mouseClick(p.chNaklonnyj, Qt::LeftButton);
    type(p.txtColor, QStringLiteral("#008000"));
    type(p.lstColorLink, QStringLiteral("maroon"));
    // Page 2 / text: the section names in 24 points.
    pick(p.lstStranica, QStringLiteral("Страница №2"));
    pick(p.TSize, QStringLiteral("24"));
    type(p.lstFonts, QStringLiteral("Courier New"));
    saveAs(styles + QStringLiteral("Зелёный"));
    ASSERT_TRUE(QFileInfo::exists(styles + QStringLiteral("Зелёный.stl")));
    ASSERT_TRUE(seams::shownMessages().isEmpty());
    editor->close();
    editor.reset();

    viewer = Main(vs, app);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    // The user picks the new style in the viewer's style chooser.
    bool chosen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* chooser = qobject_cast<frmStyle*>(QApplication::activeModalWidget());
        if (!chooser || !chooser->isVisible()) return;
        poll.stop();
        const auto rows = chooser->File1->findItems(QStringLiteral("Зелёный.stl"), Qt::MatchExactly);
        if (rows.isEmpty()) {
            chooser->reject();
            return;
        }
        QTest::mouseClick(chooser->File1->viewport(), Qt::LeftButton, {},
                          chooser->File1->visualItemRect(rows.first()).center());
        chooser->kOpen->click();
        chosen = true;
    });
    poll.start(50);
    guitest::triggerAction(viewer.get(), QStringLiteral("MenuStyle"));
    poll.stop();
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(seams::shownMessages().isEmpty());
    EXPECT_EQ(vs.StyleFile, QStringLiteral("Зелёный.stl"));

    // The section list without a catalogue: its one link takes element 3 and
    // the link colour, its totals line element 1.
    ASSERT_TRUE(waitFor([&] { return viewerComputed(QStringLiteral("a.link"), QStringLiteral("fontSize")) == QStringLiteral("32px"); }));
    EXPECT_EQ(viewerComputed(QStringLiteral("a.link"), QStringLiteral("fontFamily")), QStringLiteral("\"Courier New\""));
    EXPECT_EQ(viewerComputed(QStringLiteral("a.link"), QStringLiteral("color")), QStringLiteral("rgb(128, 0, 0)"));
    EXPECT_EQ(viewerComputed(QStringLiteral("td.txt"), QStringLiteral("color")), QStringLiteral("rgb(0, 128, 0)"));
    // The engine reports a plain "oblique" as "italic".
    EXPECT_NE(viewerComputed(QStringLiteral("td.txt"), QStringLiteral("fontStyle")), QStringLiteral("normal"));
    EXPECT_EQ(viewerComputed(QStringLiteral("td.txt"), QStringLiteral("fontWeight")), QStringLiteral("400"));
    EXPECT_EQ(viewerComputed(QStringLiteral("a.wbm"), QStringLiteral("color")), QStringLiteral("rgb(128, 0, 0)"));
}
