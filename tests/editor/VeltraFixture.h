#pragma once
// Veltra's main window started for real (offscreen, real browser engine) in a
// temporary application folder, with its dialogs answered through the seams.

#include "textfile/Cp1251.h"
#include "tests/support/GuiTestUtil.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowControls.h"
#include "seams/Seams.h"
#include "editor/Main.h"
#include "editor/frmForma.h"
#include "editor/usrFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class VeltraFixture : public ::testing::Test {
protected:
    void SetUp() override {
        seams::setRecording(true);
        seams::clear();
        ASSERT_TRUE(dir.isValid());
        app = dir.path() + QLatin1Char('/');
        styles = app + QStringLiteral("Стиль/");
        QDir().mkpath(styles);
    }

    void TearDown() override {
        if (editor) editor->close();
        editor.reset();
        seams::setRecording(false);
    }

    void startEditor() {
        editor = veltra::Main(es, app);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        editor->activateWindow();
        ASSERT_TRUE(waitCss(QStringLiteral(".zag {FONT-SIZE: 18pt; }")));
    }

    // The editor's controls, by objectName.
    veltra::usrFont& panel() { return *guitest::named<veltra::usrFont>(editor.get(), "usrFont1"); }
    BrowserView& preview() { return *guitest::named<BrowserView>(editor.get(), "Browser"); }
    QWidget* client() { return guitest::named(editor.get(), "client"); }
    // Chooses an entry of the menu "Файл" by its objectName.
    void menu(const char* name) { guitest::named<QAction>(editor.get(), name)->trigger(); }

    // The style sheet of the page on screen.
    QString css() {
        return guitest::evalJs(preview(), QStringLiteral("(function(){var s=document.querySelector('style');"
                                                         "return s?s.textContent:'';})()"))
            .toString();
    }
    bool waitCss(const QString& fragment) {
        return guitest::waitFor([&] { return css().contains(fragment); }, 10000);
    }
    // A computed style property of the first element matching a selector.
    QString computed(const QString& selector, const QString& property) {
        return guitest::evalJs(preview(), QStringLiteral("(function(){var e=document.querySelector(\"%1\");"
                                                         "return e?getComputedStyle(e)['%2']:'';})()")
                                              .arg(selector, property))
            .toString();
    }

    // Replaces the text of an editable list by typing, one key at a time.
    static void type(QComboBox* list, const QString& text) {
        QTest::keyClick(list->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(list->lineEdit(), Qt::Key_Backspace);
        else
            QTest::keyClicks(list->lineEdit(), text);
    }
    // Picks an entry of a list with the arrow keys, as a user would.
    static void pick(QComboBox* list, const QString& entry) {
        const int target = list->findText(entry);
        ASSERT_GE(target, 0) << entry.toStdString();
        if (list->currentIndex() == target && list->currentText() != entry) QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() < target) QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > target) QTest::keyClick(list, Qt::Key_Up);
    }

    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void writeBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Saves what stands in the editor under a name chosen in the save dialog.
    void saveAs(const QString& chosen) {
        seams::setNextFileName(chosen);
        menu("mFileSaveAs");
    }

    // Saves a screenshot of the window when VELTRA_SHOTS names a folder.
    void shot(const QString& name) {
        const QString folder = qEnvironmentVariable("VELTRA_SHOTS");
        if (folder.isEmpty()) return;
        guitest::settle(500);
        editor->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    QTemporaryDir dir;
    QString app;
    QString styles;
    veltra::EditorState es;
    std::unique_ptr<veltra::frmForma> editor;
};
