// Veltra's window driven as a user would: the panel, the preview, the file
// commands and their messages.

#include "tests/editor/VeltraFixture.h"
#include "editor/Preview.h"
#include "editor/Picture.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QTimer>
#include <QFontDatabase>
#include <QToolButton>

using namespace guitest;

namespace {

// The window title while no file is open, and the title of every message box the editor shows.
const QString kTitle = QStringLiteral("Стиль");

// Encodes each line in windows-1251 and ends it with CR LF. A trailing empty QString therefore
// adds one more bare "\r\n": {"a", ""} gives "a\r\n\r\n".
QByteArray styleBytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += cp1251::encode(line) + "\r\n";
    return bytes;
}

// A new style after the changes of SaveOpenAndSaveAgain, line by line.
const QStringList kEditedStyle = {
    QStringLiteral("[lumeno_style]"),
    QStringLiteral("#FF8000"), QStringLiteral("Verdana"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("36"),
    QString(), QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("12"),
    QString(), QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("18"),
    QString(), QString(), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("14"),
    QStringLiteral("blue"), QStringLiteral("red"),
    QString(),
};

// Uses the base fixture as it stands: startEditor, panel, preview and the seams that record
// dialogs and messages.
class VeltraWindowTest : public VeltraFixture {};

}  // namespace

TEST_F(VeltraWindowTest, StartsWithNewStyleOnGoodsSample) {
    startEditor();
    EXPECT_EQ(editor->windowTitle(), kTitle);
    EXPECT_TRUE(es.StylePath.isEmpty());
    EXPECT_EQ(es.PathStyle, styles);

    auto& p = panel();
    // After start the panel has a style loaded and shows page 1, heading, which is element 0.
    EXPECT_EQ(p.StyleLoaded, 1);
    EXPECT_EQ(p.lstStranica->currentText(), QStringLiteral("Страница №1"));
    EXPECT_EQ(p.lstRazdely->currentText(), QStringLiteral("Заголовок"));
    EXPECT_EQ(p.lstFonts->currentText(), QString());
    EXPECT_EQ(p.TSize->currentText(), QStringLiteral("18"));
    EXPECT_FALSE(p.chPolugyrnyj->isChecked());
    EXPECT_TRUE(p.txtColor->isVisible());
    EXPECT_EQ(p.txtColor->currentText(), QString());
    // Both link colour lists stay hidden until an element that uses the link colour is chosen;
    // they already hold their defaults.
    EXPECT_FALSE(p.lstColorLink->isVisible());
    EXPECT_FALSE(p.lstColorLinkM->isVisible());
    EXPECT_EQ(p.lstColorLink->currentText(), QStringLiteral("blue"));
    EXPECT_EQ(p.lstColorLinkM->currentText(), QStringLiteral("red"));
    // The colour lists offer fifteen named colours; the hover list ends with "yellow" at index 14.
    EXPECT_EQ(p.txtColor->count(), 15);
    EXPECT_EQ(p.lstColorLinkM->itemText(14), QStringLiteral("yellow"));

    // "Arial" and "Helvetica" first, then the installed families a page can use.
    ASSERT_EQ(p.lstFonts->count(), veltra::OfferedFontFamilies(QFontDatabase::families()).size());
    EXPECT_EQ(p.lstFonts->itemText(0), QStringLiteral("Arial"));
    EXPECT_EQ(p.lstFonts->itemText(1), QStringLiteral("Helvetica"));

    // The controls carry their names.
    for (const char* name : {"usrFont1", "picShowFont", "picClose", "lstStranica", "lstRazdely", "lstFonts", "TSize",
                             "chPolugyrnyj", "chNaklonnyj", "txtColor", "kFontColor", "lstColorLink", "kColorLink",
                             "lstColorLinkM", "kColorLinkM", "Browser", "mFileOpen"})
        EXPECT_NE(editor->findChild<QObject*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(named<QAction>(editor.get(), "mFileOpen")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(named<QAction>(editor.get(), "mFileSave")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));

    // The preview file holds the goods sample, windows-1251, CR LF at the end.
    EXPECT_EQ(fileBytes(styles + QStringLiteral("0.bak")), cp1251::encode(veltra::ShowTovary(es)) + "\r\n");
    EXPECT_TRUE(bodyText(preview()).contains(QStringLiteral("Название раздела")));
    // The heading's default of 18 points appears as 24px (18 × 96 / 72).
    EXPECT_EQ(computed(QStringLiteral("td.zag"), QStringLiteral("fontSize")), QStringLiteral("24px"));
    shot(QStringLiteral("veltra_start"));
}

TEST_F(VeltraWindowTest, PanelWritesEveryChangeAndRebuildsThePreview) {
    startEditor();
    auto& p = panel();

    type(p.lstFonts, QStringLiteral("Verdana"));
    // Page 1 heading is element 0, so every control on the panel writes into Elements[0].
    EXPECT_EQ(es.Elements[0].FontName, QStringLiteral("Verdana"));
    pick(p.TSize, QStringLiteral("36"));
    EXPECT_EQ(es.Elements[0].Size, QStringLiteral("36"));
    QTest::mouseClick(p.chPolugyrnyj, Qt::LeftButton);
    EXPECT_EQ(es.Elements[0].Bold, 1);
    QTest::mouseClick(p.chNaklonnyj, Qt::LeftButton);
    // Two clicks toggle the box on and back off, leaving Oblique at 0.
    QTest::mouseClick(p.chNaklonnyj, Qt::LeftButton);
    EXPECT_EQ(es.Elements[0].Oblique, 0);

    // Every keystroke is a change, incomplete colour names included.
    QTest::keyClick(p.txtColor->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QString typed;
    // After each letter, both the state and the preview file already hold the partial name: "n",
    // "na", "nav", "navy".
    for (const QChar c : QStringLiteral("navy")) {
        QTest::keyClick(p.txtColor->lineEdit(), c.toLatin1());
        typed += c;
        EXPECT_EQ(es.Elements[0].Color, typed);
        EXPECT_TRUE(fileBytes(styles + QStringLiteral("0.bak")).contains("COLOR: " + typed.toLatin1() + "; "));
    }
    EXPECT_TRUE(waitCss(QStringLiteral(
        ".zag {FONT-SIZE: 36pt; FONT-FAMILY: Verdana; COLOR: navy; FONT-WEIGHT: bold; }")));
    // 36 points appear as 48px (36 × 96 / 72), and "navy" resolves to rgb(0, 0, 128).
    EXPECT_EQ(computed(QStringLiteral("td.zag"), QStringLiteral("fontSize")), QStringLiteral("48px"));
    EXPECT_EQ(computed(QStringLiteral("td.zag"), QStringLiteral("color")), QStringLiteral("rgb(0, 0, 128)"));

    // Picking an entry of an editable list is a change too.
    pick(p.txtColor, QStringLiteral("maroon"));
    EXPECT_EQ(es.Elements[0].Color, QStringLiteral("maroon"));
    // A snapshot taken so the test can prove later that switching elements does not write into
    // element 0.
    const auto element0 = es.Elements[0];

    // Page 2 / text: the section names take the link colour.
    pick(p.lstStranica, QStringLiteral("Страница №2"));
    // Page 2 heading is element 2 and page 2 text is element 3; picking the page moves TekElement
    // before the section list does.
    EXPECT_EQ(es.TekElement, 2);
    EXPECT_FALSE(p.lstColorLink->isVisible());
    pick(p.lstRazdely, QStringLiteral("Текст"));
    EXPECT_EQ(es.TekElement, 3);
    EXPECT_FALSE(p.txtColor->isVisible());
    EXPECT_FALSE(p.kFontColor->isVisible());
    EXPECT_TRUE(p.lstColorLink->isVisible());
    EXPECT_TRUE(p.lstColorLinkM->isVisible());
    EXPECT_TRUE(p.Label1[4]->isVisible());
    // The size list shows element 3's own size of 14, not the 36 set on element 0.
    EXPECT_EQ(p.TSize->currentText(), QStringLiteral("14"));
    EXPECT_EQ(es.Elements[0], element0) << "showing an element changes nothing";
    EXPECT_TRUE(waitFor([&] { return bodyText(preview()).contains(QStringLiteral("Домашний кинотеатр в одной коробке")); }));
    shot(QStringLiteral("veltra_sections"));

    type(p.lstColorLink, QStringLiteral("green"));
    EXPECT_EQ(es.ColorLink, QStringLiteral("green"));
    // StyleLink is built as "color:" followed by the link colour.
    EXPECT_EQ(es.StyleLink, QStringLiteral("color:green"));
    EXPECT_TRUE(waitCss(QStringLiteral(".link{TEXT-DECORATION:  none; FONT-SIZE: 14pt; color:green}")));
    EXPECT_EQ(computed(QStringLiteral("a.link"), QStringLiteral("color")), QStringLiteral("rgb(0, 128, 0)"));

    // Emptied link colour: no colour declaration at all; emptied hover colour:
    // a hover rule without a value.
    type(p.lstColorLink, QString());
    EXPECT_EQ(es.ColorLink, QString());
    EXPECT_EQ(es.StyleLink, QString());
    type(p.lstColorLinkM, QString());
    EXPECT_EQ(es.StyleHover, QString());
    EXPECT_TRUE(waitCss(QStringLiteral(".link{TEXT-DECORATION:  none; FONT-SIZE: 14pt; }.zag {FONT-SIZE: 18pt; } "
                                       "a:hover{color:}")));

    // Back to page 1 / heading.
    pick(p.lstStranica, QStringLiteral("Страница №1"));
    pick(p.lstRazdely, QStringLiteral("Заголовок"));
    EXPECT_EQ(es.TekElement, 0);
    EXPECT_TRUE(p.txtColor->isVisible());
    EXPECT_FALSE(p.lstColorLink->isVisible());
    // Going back to element 0 reloads its font and colour into the controls from the state.
    EXPECT_EQ(p.lstFonts->currentText(), QStringLiteral("Verdana"));
    EXPECT_EQ(p.txtColor->currentText(), QStringLiteral("maroon"));
    EXPECT_TRUE(waitFor([&] { return bodyText(preview()).contains(QStringLiteral("Название раздела")); }));
}

TEST_F(VeltraWindowTest, ColourDialogFillsTheFieldAndCancelKeepsIt) {
    startEditor();
    auto& p = panel();
    // A custom colour is set beforehand so that the loop below can show that opening the colour
    // dialog resets every custom slot to white.
    QColorDialog::setCustomColor(3, QColor(Qt::red));
    // seams::setNextColor decides what the next colour dialog returns; the chosen colour is
    // written as uppercase hex, here "#FF8000".
    seams::setNextColor(QColor(255, 128, 0));
    QTest::mouseClick(p.kFontColor, Qt::LeftButton);
    EXPECT_EQ(p.txtColor->currentText(), QStringLiteral("#FF8000"));
    EXPECT_EQ(es.Elements[0].Color, QStringLiteral("#FF8000"));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(QColorDialog::customColor(i), QColor(Qt::white)) << i;
    EXPECT_TRUE(waitCss(QStringLiteral("COLOR: #FF8000; ")));

    // std::nullopt stands for a cancelled dialog: the field and the state keep "#FF8000".
    seams::setNextColor(std::nullopt);
    QTest::mouseClick(p.kFontColor, Qt::LeftButton);
    EXPECT_EQ(p.txtColor->currentText(), QStringLiteral("#FF8000"));
    EXPECT_EQ(es.Elements[0].Color, QStringLiteral("#FF8000"));

    pick(p.lstRazdely, QStringLiteral("Текст"));
    seams::setNextColor(QColor(1, 2, 3));
    QTest::mouseClick(p.kColorLinkM, Qt::LeftButton);
    // The hover button writes StyleHover directly; QColor(1, 2, 3) becomes "#010203".
    EXPECT_EQ(es.StyleHover, QStringLiteral("#010203"));
    seams::setNextColor(QColor(0, 0, 10));
    QTest::mouseClick(p.kColorLink, Qt::LeftButton);
    // QColor(0, 0, 10) becomes "#00000A", and StyleLink follows as "color:#00000A".
    EXPECT_EQ(es.ColorLink, QStringLiteral("#00000A"));
    EXPECT_EQ(es.StyleLink, QStringLiteral("color:#00000A"));
}

TEST_F(VeltraWindowTest, SaveOpenAndSaveAgain) {
    startEditor();
    auto& p = panel();
    type(p.lstFonts, QStringLiteral("Verdana"));
    pick(p.TSize, QStringLiteral("36"));
    QTest::mouseClick(p.chPolugyrnyj, Qt::LeftButton);
    seams::setNextColor(QColor(255, 128, 0));
    QTest::mouseClick(p.kFontColor, Qt::LeftButton);
    pick(p.lstStranica, QStringLiteral("Страница №2"));
    pick(p.lstRazdely, QStringLiteral("Текст"));
    QTest::mouseClick(p.chNaklonnyj, Qt::LeftButton);

    // "Сохранить" of a new style asks for a name; one without a dot gets ".stl".
    seams::setNextFileName(styles + QStringLiteral("Мой"));
    // While StylePath is empty, Ctrl+S behaves like "Сохранить как..." and asks for a name.
    QTest::keySequence(editor.get(), QKeySequence(QStringLiteral("Ctrl+S")));
    const QString saved = styles + QStringLiteral("Мой.stl");
    EXPECT_EQ(fileBytes(saved), styleBytes(kEditedStyle));
    EXPECT_EQ(es.StylePath, saved);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Стиль - [Мой.stl]"));
    ASSERT_EQ(seams::shownFileDialogs().size(), 1);
    // The name field starts at the style folder because a new style has no file name yet.
    EXPECT_EQ(seams::shownFileDialogs()[0].folder, styles) << "a new style offers no name";
    EXPECT_EQ(seams::shownFileDialogs()[0].filters,
              QStringList({QStringLiteral("Стиль (*.stl)"), QStringLiteral("All Files (*.*)")}));

    // Now "Сохранить" writes the same file without asking.
    QTest::mouseClick(p.chNaklonnyj, Qt::LeftButton);
    menu("mFileSave");
    EXPECT_EQ(seams::shownFileDialogs().size(), 1);
    EXPECT_TRUE(seams::shownMessages().isEmpty());
    QStringList lines = kEditedStyle;
    lines[18] = QStringLiteral("0");
    EXPECT_EQ(fileBytes(saved), styleBytes(lines));

    // "Сохранить как..." offers the current name; onto the same file it asks nothing.
    saveAs(saved);
    // For a style that already has a file, the dialog starts on the full path of that file.
    EXPECT_EQ(seams::shownFileDialogs().last().folder, styles + QStringLiteral("Мой.stl"));
    EXPECT_TRUE(seams::shownMessages().isEmpty());

    // "Создать" starts afresh; the lists go back to page 1 / heading.
    const veltra::EditorState edited = es;
    // Creating a new style resets the state to the defaults and clears the file name and the
    // caption.
    menu("mFileNew");
    EXPECT_EQ(editor->windowTitle(), kTitle);
    EXPECT_TRUE(es.StylePath.isEmpty());
    EXPECT_EQ(es.Elements[0].Size, QStringLiteral("18"));
    EXPECT_EQ(p.lstStranica->currentIndex(), 0);
    EXPECT_EQ(p.lstRazdely->currentIndex(), 0);

    // Opening with a name typed without a dot.
    seams::setNextFileName(styles + QStringLiteral("Мой"));
    menu("mFileOpen");
    EXPECT_TRUE(seams::shownMessages().isEmpty());
    EXPECT_EQ(es.Elements, edited.Elements);
    EXPECT_EQ(es.ClassText, edited.ClassText);
    // Link and hover colours come back from the file as the defaults that were saved, "blue" and
    // "red".
    EXPECT_EQ(es.ColorLink, QStringLiteral("blue"));
    EXPECT_EQ(es.StyleLink, QStringLiteral("color:blue"));
    EXPECT_EQ(es.StyleHover, QStringLiteral("red"));
    EXPECT_EQ(es.StylePath, saved);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Стиль - [Мой.stl]"));
    EXPECT_EQ(p.lstFonts->currentText(), QStringLiteral("Verdana"));
    EXPECT_EQ(p.TSize->currentText(), QStringLiteral("36"));
    EXPECT_EQ(p.txtColor->currentText(), QStringLiteral("#FF8000"));
    EXPECT_TRUE(p.chPolugyrnyj->isChecked());
    EXPECT_TRUE(waitCss(QStringLiteral(".zag {FONT-SIZE: 36pt; FONT-FAMILY: Verdana; COLOR: #FF8000; FONT-WEIGHT: bold; }")));
}

TEST_F(VeltraWindowTest, OverwriteQuestion) {
    startEditor();
    const QString other = styles + QStringLiteral("Чужой.stl");
    writeBytes(other, "keep me");

    // The answer "No" to the overwrite question leaves both the existing file and the editor's
    // file name and caption untouched.
    seams::setNextQuestionAnswer(QMessageBox::No);
    saveAs(other);
    ASSERT_EQ(seams::shownMessages().size(), 1);
    const auto question = seams::shownMessages()[0];
    EXPECT_EQ(question.title, kTitle);
    // The message puts two single quotes around the path, two spaces before "уже", and CR LF
    // before the question.
    EXPECT_EQ(question.text, QStringLiteral("Файл ''") + other + QStringLiteral("''  уже существует.\r\nЗаменить его?"));
    EXPECT_EQ(question.icon, QMessageBox::Warning);
    EXPECT_EQ(question.defaultButton, QMessageBox::No);
    EXPECT_EQ(fileBytes(other), QByteArray("keep me"));
    EXPECT_TRUE(es.StylePath.isEmpty());
    EXPECT_EQ(editor->windowTitle(), kTitle);

    seams::setNextQuestionAnswer(QMessageBox::Yes);
    saveAs(other);
    // With "Yes" the file is replaced by a style file, which starts with the header line followed
    // by CR LF.
    EXPECT_TRUE(fileBytes(other).startsWith("[lumeno_style]\r\n"));
    EXPECT_EQ(es.StylePath, other);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Стиль - [Чужой.stl]"));

    // A path that differs from the current one only in letter case is another file.
    seams::clear();
    const QString upper = styles + QStringLiteral("ЧУЖОЙ.stl");
    writeBytes(upper, "other case");
    seams::setNextQuestionAnswer(QMessageBox::No);
    saveAs(upper);
    // A path that differs from the current one only in letter case still triggers the overwrite
    // question, and "No" keeps both that file and StylePath.
    EXPECT_EQ(seams::shownMessages().size(), 1);
    EXPECT_EQ(fileBytes(upper), QByteArray("other case"));
    EXPECT_EQ(es.StylePath, other);
}

TEST_F(VeltraWindowTest, SaveFailuresKeepNameAndCaption) {
    startEditor();
    // A successful save first, so that each failure below can be checked against an existing file
    // name and caption.
    saveAs(styles + QStringLiteral("Есть.stl"));
    ASSERT_EQ(es.StylePath, styles + QStringLiteral("Есть.stl"));
    // A folder named like a style file, standing at the path so that a file cannot be written
    // there.
    QDir().mkpath(styles + QStringLiteral("Папка.stl"));

    struct Case {
        QString path;
        QString reason;
    };
    QList<Case> cases = {
        // Something that cannot be written stands at the path: an access error.
        {styles + QStringLiteral("Папка.stl"), QStringLiteral("''  защищён от записи.")},
        // The folder does not exist: any other failure.
        {app + QStringLiteral("Нет/Стиль.stl"), QStringLiteral("''  сохранить не возможно.")},
    };
    // The file opens but the disk is full: no saved style either. (Saved
    // directly: the dialog would give the name ".stl".)
    if (QFileInfo::exists(QStringLiteral("/dev/full")))
        cases.append({QStringLiteral("/dev/full"), QStringLiteral("''  сохранить не возможно.")});
    for (const Case& c : cases) {
        seams::clear();
        // The device path goes straight to SaveStyle; through the dialog it would be treated as a
        // name without a dot and get ".stl" added.
        if (c.path.startsWith(QLatin1String("/dev/")))
            editor->SaveStyle(c.path);
        else
            saveAs(c.path);
        ASSERT_FALSE(seams::shownMessages().isEmpty()) << c.path.toStdString();
        const auto shown = seams::shownMessages().last();
        EXPECT_EQ(shown.text, QStringLiteral("Файл ''") + c.path + c.reason);
        EXPECT_EQ(shown.title, kTitle);
        EXPECT_EQ(shown.icon, QMessageBox::Critical);
        // After a failed save, StylePath and the caption still name the earlier file.
        EXPECT_EQ(es.StylePath, styles + QStringLiteral("Есть.stl"));
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Стиль - [Есть.stl]"));
    }

    // The current file made read-only: protected too (even for root), and kept
    // as it was although a renamed temporary could replace it.
    const QString current = styles + QStringLiteral("Есть.stl");
    const QByteArray before = fileBytes(current);
    // With only read permission on the current file the save must report it as protected and leave
    // its bytes unchanged.
    QFile::setPermissions(current, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    seams::clear();
    editor->SaveStyle(current);
    ASSERT_EQ(seams::shownMessages().size(), 1);
    EXPECT_EQ(seams::shownMessages()[0].text, QStringLiteral("Файл ''") + current + QStringLiteral("''  защищён от записи."));
    EXPECT_EQ(fileBytes(current), before);
}

TEST_F(VeltraWindowTest, OpenFailuresKeepTheStyle) {
    startEditor();
    type(panel().lstFonts, QStringLiteral("Verdana"));
    const veltra::EditorState before = es;
    QDir().mkpath(styles + QStringLiteral("Папка.stl"));
    // A header that differs only in letter case is rejected.
    writeBytes(styles + QStringLiteral("Чужой.stl"), "[Lumeno_style]\r\n\r\n");
    // A header with a trailing space is rejected.
    writeBytes(styles + QStringLiteral("Пробел.stl"), "[lumeno_style] \r\n\r\n");
    // A file with LF-only line ends is rejected; only CR LF line ends are accepted.
    writeBytes(styles + QStringLiteral("ПереводСтроки.stl"), "[lumeno_style]\n\n\n0\n0\n18\n");

    struct Case {
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {styles + QStringLiteral("Нет.stl"), QStringLiteral("'' не найден.")},
        {styles + QStringLiteral("Папка.stl"), QStringLiteral("'' открыть не возможно.")},
        {styles + QStringLiteral("Чужой.stl"), QStringLiteral("'' не подходит к программе.")},
        {styles + QStringLiteral("Пробел.stl"), QStringLiteral("'' не подходит к программе.")},
        {styles + QStringLiteral("ПереводСтроки.stl"), QStringLiteral("'' не подходит к программе.")},
    };
    for (const Case& c : cases) {
        seams::clear();
        seams::setNextFileName(c.path);
        menu("mFileOpen");
        ASSERT_EQ(seams::shownMessages().size(), 1) << c.path.toStdString();
        EXPECT_EQ(seams::shownMessages()[0].text, QStringLiteral("Файл ''") + c.path + c.reason);
        EXPECT_EQ(seams::shownMessages()[0].title, kTitle);
        EXPECT_EQ(seams::shownMessages()[0].icon, QMessageBox::Critical);
        // After any failed open, the elements, the empty file name, the caption and the font
        // control all stay as they were before.
        EXPECT_EQ(es.Elements, before.Elements);
        EXPECT_TRUE(es.StylePath.isEmpty());
        EXPECT_EQ(editor->windowTitle(), kTitle);
        EXPECT_EQ(panel().lstFonts->currentText(), QStringLiteral("Verdana"));
    }
}

TEST_F(VeltraWindowTest, DialogsStartInTheLastConfirmedFolder) {
    startEditor();
    // The folder name contains a dot, which must not be taken as the extension of a name typed
    // into it.
    const QString elsewhere = dir.path() + QStringLiteral("/Другая.папка/");
    QDir().mkpath(elsewhere);

    // Cancelled dialogs change nothing, not even the starting folder.
    seams::setNextFileName(std::nullopt);
    menu("mFileOpen");
    seams::setNextFileName(std::nullopt);
    menu("mFileSaveAs");
    EXPECT_EQ(es.PathStyle, styles);
    EXPECT_TRUE(seams::shownMessages().isEmpty());
    EXPECT_TRUE(es.StylePath.isEmpty());

    // A dot in the folder's name is no extension.
    saveAs(elsewhere + QStringLiteral("Новый"));
    EXPECT_TRUE(QFileInfo::exists(elsewhere + QStringLiteral("Новый.stl")));
    EXPECT_EQ(es.PathStyle, elsewhere);
    // A dot after the last separator keeps the name as typed.
    saveAs(elsewhere + QStringLiteral("Новый.txt"));
    EXPECT_EQ(es.StylePath, elsewhere + QStringLiteral("Новый.txt"));

    seams::setNextFileName(std::nullopt);
    menu("mFileOpen");
    // The next dialog opens in the last confirmed folder.
    EXPECT_EQ(seams::shownFileDialogs().last().folder, elsewhere);
}

// The real open dialog, not the recorded one: it takes a typed name that does
// not exist, so that ".stl" can be added and a missing file reported.
TEST_F(VeltraWindowTest, OpenDialogTakesNamesThatDoNotExist) {
    startEditor();
    saveAs(styles + QStringLiteral("Мой.stl"));
    menu("mFileNew");
    // From here on the real dialogs are used instead of the recorded answers.
    seams::setRecording(false);

    // Types the next name into the file dialog and confirms it; a message box
    // is read and closed.
    QString typed, messageText;
    QTimer timer;
    // The editor is the context object, so the handler stops running once the editor is destroyed.
    // Each tick handles whichever modal widget is active at that moment.
    QObject::connect(&timer, &QTimer::timeout, editor.get(), [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messageText = box->text();
            box->accept();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // A dialog that refused its name stays open: cancel it.
            if (!edit || typed.isEmpty()) return dialog->reject();
            // std::exchange hands over the pending name and clears it in one step.
            edit->setText(std::exchange(typed, QString()));
            // Posted, so that a box the dialog itself raises meets a free timer.
            QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
        }
    });
    timer.start(100);
    auto answer = [&](const QString& name) { typed = name; };

    answer(QStringLiteral("Мой"));
    menu("mFileOpen");
    EXPECT_TRUE(messageText.isEmpty()) << messageText.toStdString();
    // The real dialog accepts the typed "Мой", which then resolves to the existing "Мой.stl"
    // without any message.
    EXPECT_EQ(es.StylePath, styles + QStringLiteral("Мой.stl"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Стиль - [Мой.stl]"));

    answer(QStringLiteral("Нет"));
    menu("mFileOpen");
    // A name that does not exist is passed through by the dialog, gets ".stl" added, and is
    // reported as not found, while the open file stays as it was.
    EXPECT_EQ(messageText, QStringLiteral("Файл ''") + styles + QStringLiteral("Нет.stl'' не найден."));
    EXPECT_EQ(es.StylePath, styles + QStringLiteral("Мой.stl"));
}

TEST_F(VeltraWindowTest, ValuesTheControlsCannotHoldAreShownAndKept) {
    startEditor();
    // Element 0 has oblique -1, bold 2 and size 13, none of which the checkboxes or the size list
    // can show. Element 3 has olive, Arial and 24, and the link colour is maroon.
    const QStringList lines = {
        QStringLiteral("[lumeno_style]"),
        QStringLiteral("teal"), QStringLiteral("Courier New"), QStringLiteral("-1"), QStringLiteral("2"), QStringLiteral("13"),
        QString(), QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("12"),
        QString(), QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("18"),
        QStringLiteral("olive"), QStringLiteral("Arial"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("24"),
        QStringLiteral("maroon"), QStringLiteral("lime"), QString(),
    };
    const QString odd = styles + QStringLiteral("Странный.stl");
    writeBytes(odd, styleBytes(lines));
    pick(panel().lstStranica, QStringLiteral("Страница №2"));
    pick(panel().lstRazdely, QStringLiteral("Текст"));

    // Opening keeps the chosen element: the section list with the file's element 3.
    editor->OpenStyle(odd);
    EXPECT_EQ(es.TekElement, 3);
    EXPECT_TRUE(waitCss(QStringLiteral(".link{TEXT-DECORATION:  none; FONT-SIZE: 24pt; FONT-FAMILY: Arial; "
                                       "COLOR: olive; color:maroon}")));
    // 24 points appear as 32px. The later "color:maroon" declaration wins over "COLOR: olive", so
    // the link shows as rgb(128, 0, 0).
    EXPECT_EQ(computed(QStringLiteral("a.link"), QStringLiteral("fontSize")), QStringLiteral("32px"));
    EXPECT_EQ(computed(QStringLiteral("a.link"), QStringLiteral("color")), QStringLiteral("rgb(128, 0, 0)"));

    auto& p = panel();
    pick(p.lstStranica, QStringLiteral("Страница №1"));
    pick(p.lstRazdely, QStringLiteral("Заголовок"));
    // 13 is not in the size list, so nothing is selected, and the value appears only as
    // placeholder text.
    EXPECT_EQ(p.TSize->currentIndex(), -1);
    EXPECT_EQ(p.TSize->placeholderText(), QStringLiteral("13"));
    EXPECT_FALSE(p.chPolugyrnyj->isChecked());
    EXPECT_FALSE(p.chNaklonnyj->isChecked());
    // The state still holds the file's values although the controls cannot show them.
    EXPECT_EQ(es.Elements[0].Size, QStringLiteral("13"));
    EXPECT_EQ(es.Elements[0].Bold, 2);
    EXPECT_EQ(es.Elements[0].Oblique, -1);
    shot(QStringLiteral("veltra_odd_values"));

    // Saved unchanged, byte for byte.
    const QString copy = styles + QStringLiteral("Копия.stl");
    saveAs(copy);
    // Nothing the controls could not hold was rewritten, so the copy matches the original byte for
    // byte.
    EXPECT_EQ(fileBytes(copy), fileBytes(odd));

    // Until the user edits them.
    QTest::mouseClick(p.chPolugyrnyj, Qt::LeftButton);
    // Clicking the unchecked box gives 1, whatever the odd value was before.
    EXPECT_EQ(es.Elements[0].Bold, 1);
    pick(p.TSize, QStringLiteral("24"));
    EXPECT_EQ(es.Elements[0].Size, QStringLiteral("24"));
    EXPECT_TRUE(p.TSize->placeholderText().isEmpty());
    // Oblique was never touched, so it keeps its -1.
    EXPECT_EQ(es.Elements[0].Oblique, -1);
}

TEST_F(VeltraWindowTest, LayoutAndHidingThePanel) {
    startEditor();
    auto check = [&] {
        const int w = client()->width();
        // The panel hangs from the right edge of the client area: for a client 880 wide it sits at
        // x 684, 177 wide and 361 high. The preview always fills the whole client area underneath
        // it.
        EXPECT_EQ(panel().geometry(), QRect(w - 196, 2, 177, 361));
        EXPECT_EQ(named(editor.get(), "picShowFont")->geometry(), QRect(w - 35, 2, 16, 14));
        EXPECT_EQ(preview().geometry(), client()->rect());
    };
    editor->resize(900, 620);
    // The resize takes effect asynchronously; the wait lets the layout follow before check runs.
    waitFor([&] { return client()->width() > 850; }, 3000);
    check();
    editor->resize(260, 400);  // narrow: the panel covers the preview
    waitFor([&] { return client()->width() < 300; }, 3000);
    check();
    editor->showMinimized();
    settle(200);
    editor->showNormal();
    editor->resize(780, 560);
    waitFor([&] { return client()->width() > 700; }, 3000);
    check();

    auto& p = panel();
    pick(p.lstRazdely, QStringLiteral("Текст"));
    type(p.txtColor, QStringLiteral("purple"));
    // Hiding the panel shows the small "picShowFont" button instead, and showing it again restores
    // the element and the values typed before.
    QTest::mouseClick(p.picClose, Qt::LeftButton);
    EXPECT_FALSE(p.isVisible());
    EXPECT_TRUE(named(editor.get(), "picShowFont")->isVisible());
    shot(QStringLiteral("veltra_panel_hidden"));
    QTest::mouseClick(named(editor.get(), "picShowFont"), Qt::LeftButton);
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(named(editor.get(), "picShowFont")->isVisible());
    EXPECT_EQ(es.TekElement, 1);
    EXPECT_EQ(p.lstRazdely->currentText(), QStringLiteral("Текст"));
    EXPECT_EQ(p.txtColor->currentText(), QStringLiteral("purple"));
}

TEST_F(VeltraWindowTest, SampleLinksLeadNowhere) {
    startEditor();
    const QUrl shown = preview().page()->url();
    // Clicking a link in the sample page only puts its address in the status text; the page stays
    // where it was.
    ASSERT_TRUE(clickLink(preview(), QStringLiteral("http://www.tova")));
    settle(800);
    EXPECT_TRUE(editor->LastStatusText().startsWith(QStringLiteral("http")));
    EXPECT_EQ(preview().page()->url(), shown);
    EXPECT_TRUE(bodyText(preview()).contains(QStringLiteral("Название раздела")));

    pick(panel().lstStranica, QStringLiteral("Страница №2"));
    ASSERT_TRUE(waitFor([&] { return bodyText(preview()).contains(QStringLiteral("Тюнеры")); }));
    const QUrl sections = preview().page()->url();
    // The section links on page 2 also lead nowhere.
    ASSERT_TRUE(clickLink(preview(), QStringLiteral("http://www.razd")));
    settle(800);
    EXPECT_EQ(preview().page()->url(), sections);
    EXPECT_TRUE(bodyText(preview()).contains(QStringLiteral("Тюнеры")));
}

TEST_F(VeltraWindowTest, PreviewShowsWithoutAStyleFolder) {
    // Without the style folder no "0.bak" can be written, yet the preview still shows the sample
    // and follows every change.
    QDir(styles).removeRecursively();
    startEditor();
    EXPECT_FALSE(QFileInfo::exists(styles + QStringLiteral("0.bak")));
    EXPECT_TRUE(bodyText(preview()).contains(QStringLiteral("Название раздела")));
    type(panel().txtColor, QStringLiteral("red"));
    EXPECT_TRUE(waitCss(QStringLiteral("COLOR: red; ")));
}

TEST_F(VeltraWindowTest, ExitClosesTheWindow) {
    startEditor();
    menu("mFileExit");
    EXPECT_TRUE(waitFor([&] { return !editor->isVisible(); }, 3000));
}

TEST_F(VeltraWindowTest, EveryOfferedInstalledFontWorksInThePreview) {
    startEditor();
    auto& p = panel();
    QStringList offered;
    for (int i = 0; i < p.lstFonts->count(); ++i) offered << p.lstFonts->itemText(i);
    // At least one installed family must follow the two fixed names for this test to check
    // anything.
    ASSERT_GE(offered.size(), 3);
    EXPECT_EQ(offered.mid(0, 2), (QStringList{QStringLiteral("Arial"), QStringLiteral("Helvetica")}));
    QStringList folded;
    for (const QString& f : offered) folded << f.toLower();
    folded.removeDuplicates();
    // Folding to lower case and dropping duplicates must not shorten the list, so no family is
    // offered twice under different capitalisation.
    EXPECT_EQ(folded.size(), offered.size()) << offered.join(u'|').toStdString();

    // The page's own family for td.zag, and whether text set in it measures the
    // same whatever the fallback: then the family itself is what is used.
    const QString probe = QStringLiteral(
        "(function(){var f=getComputedStyle(document.querySelector('td.zag')).fontFamily;"
        "function w(g){var s=document.createElement('span');s.style.cssText='position:absolute;white-space:nowrap;"
        "font-size:40px';s.style.fontFamily=g;s.textContent='mmmmmmmmmmlli1WQ@#';document.body.appendChild(s);"
        "var r=s.getBoundingClientRect().width;s.remove();return r;}"
        "return [f, w(f+',monospace'), w(f+',serif'), w('monospace'), w('serif')];})()");
    int checked = 0;
    for (const QString& family : offered.mid(2)) {
        EXPECT_FALSE(family.contains(u'[')) << family.toStdString();
        // setEditText stands for typing the family into the font field, which rewrites the heading
        // rule of the preview.
        p.lstFonts->setEditText(family);
        ASSERT_TRUE(waitCss(QStringLiteral(".zag {FONT-SIZE: 18pt; FONT-FAMILY: ") + family + QStringLiteral("; }")))
            << family.toStdString();
        const QVariantList r = evalJs(preview(), probe).toList();
        ASSERT_EQ(r.size(), 5);
        QString used = r[0].toString();
        // The engine may quote family names, so the quotes are removed before the comparison.
        used.remove(u'"');
        EXPECT_EQ(used, family);
        // When the two fallbacks themselves measure the same, equal widths below would prove
        // nothing.
        EXPECT_NE(r[3].toDouble(), r[4].toDouble()) << "the fallbacks must differ for the probe to tell";
        // Equal widths under both fallbacks mean the text was set in the family itself.
        EXPECT_EQ(r[1].toDouble(), r[2].toDouble()) << family.toStdString() << " falls back to another font";
        ++checked;
    }
    EXPECT_GE(checked, 1);
}
