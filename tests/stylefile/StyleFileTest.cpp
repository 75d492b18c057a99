/*
 * Tests the style file. StyleBytes writes a marker line, then four elements of five CR LF lines
 * each (colour, font, oblique flag, bold flag, size), then link colour, hover and a final empty
 * line. ReadEditorStyleBytes reads these lines back into a Style, and ReadViewerStyleBytes turns
 * them into declaration texts built by ViewerDeclaration. The tests cover round trips, the marker
 * check, flag parsing, empty values, trailing and missing lines, and opening files by path.
 */
#include "stylefile/StyleFile.h"

#include "textfile/Cp1251.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stylefile;

namespace {

// A file made of the given lines, each ended by CR LF.
QByteArray fileOf(const QStringList& lines) {
    QByteArray out;
    // Each line is encoded in the single-byte code page and ended with CR LF, as StyleBytes does.
    for (const QString& line : lines) out += cp1251::encode(line) + "\r\n";
    return out;
}

// Lines 2 to 23 of a file whose element i has colour "c<i>", font "f<i>",
// oblique flag `oblique`, bold flag `bold` and size "<10+i>".
QStringList bodyLines(const QString& oblique = "0", const QString& bold = "0") {
    QStringList lines;
    for (int i = 0; i < 4; ++i)
        lines << QStringLiteral("c%1").arg(i) << QStringLiteral("f%1").arg(i) << oblique << bold
              << QString::number(10 + i);
    lines << "blue" << "red";
    return lines;
}

Style sampleStyle() {
    Style s;
    // The blanks at the edges of values check that neither reader trims them.
    s.Elements[0] = {"18", "Times New Roman", "navy", 0, 1};
    s.Elements[1] = {"12", "", "#00FF80", 1, 0};
    s.Elements[2] = {"", "Arial", "", 0, 0};
    s.Elements[3] = {" 14 ", "  Курсив шрифт ", "dark red", 1, 1};
    s.ColorLink = " #123456";
    s.StyleHover = "green ";
    return s;
}

}  // namespace

TEST(StyleFile, ViewerDeclarations) {
    struct Case {
        StyleElement element;
        QString text;
    };
    const Case cases[] = {
        {{"12", "", "", 1, 0}, " FONT-SIZE: 12pt; FONT-WEIGHT: bold; "},
        {{"18", "Arial", "navy", 0, 1}, " FONT-SIZE: 18pt; FONT-FAMILY: Arial; color:navy; font-style:oblique; "},
        {{"", "", "", 0, 0}, " FONT-SIZE: pt; "},
        {{"10", "", "", -1, 2}, " FONT-SIZE: 10pt; "},
    };
    for (const auto& c : cases) EXPECT_EQ(ViewerDeclaration(c.element), c.text);
}

TEST(StyleFile, WriterBytes) {
    Style s;
    s.Elements[0] = {"18", "Arial", "navy", 0, 1};
    s.Elements[1] = {"12", "", "", 1, 0};
    s.ColorLink = "blue";
    s.StyleHover = "red";
    const QByteArray expected =
        "[lumeno_style]\r\n"
        "navy\r\nArial\r\n1\r\n0\r\n18\r\n"
        "\r\n\r\n0\r\n1\r\n12\r\n"
        "\r\n\r\n0\r\n0\r\n\r\n"
        "\r\n\r\n0\r\n0\r\n\r\n"
        "blue\r\nred\r\n\r\n";
    // Fields are written as colour, font, oblique flag, bold flag, size, so the fourth member is
    // Bold and the fifth is Oblique.
    EXPECT_EQ(StyleBytes(s), expected);
    Style cyr;
    cyr.Elements[0].FontName = QString::fromUtf16(u"Шрифт");
    // A Cyrillic font name is written on its own CR LF line as the single-byte code-page bytes
    // shown.
    EXPECT_TRUE(StyleBytes(cyr).contains("\r\n\xD8\xF0\xE8\xF4\xF2\r\n"));
}

TEST(StyleFile, RoundTripThroughBothReaders) {
    const Style s = sampleStyle();
    const QByteArray bytes = StyleBytes(s);

    Style editor;
    // The editor reader must overwrite every field, so this left-over value must not survive.
    editor.Elements[2].Color = "left over";
    ASSERT_EQ(ReadEditorStyleBytes(bytes, editor), ReadResult::Ok);
    EXPECT_EQ(editor, s);

    ViewerStyleTexts viewer;
    ASSERT_EQ(ReadViewerStyleBytes(bytes, viewer), ReadResult::Ok);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(viewer.StyleText[i], ViewerDeclaration(s.Elements[i])) << i;
    EXPECT_EQ(viewer.StyleText[3],
              QString::fromUtf16(u" FONT-SIZE:  14 pt; FONT-FAMILY:   Курсив шрифт ; color:dark red; "
                                 u"FONT-WEIGHT: bold; font-style:oblique; "));
    // The link text is "color:" followed by the stored value, and its leading blank is kept.
    EXPECT_EQ(viewer.StyleLink, "color: #123456");
    EXPECT_EQ(viewer.StyleHover, "green ");
}

TEST(StyleFile, LineBreaksInsideValuesStayOnTheirLine) {
    Style s;
    s.Elements[0].FontName = "Arial\r\nBold";
    s.StyleHover = "re\nd";
    Style back;
    ASSERT_EQ(ReadEditorStyleBytes(StyleBytes(s), back), ReadResult::Ok);
    // Each CR and each LF inside a value becomes a blank when written, so the file keeps its 24
    // lines.
    EXPECT_EQ(back.Elements[0].FontName, "Arial  Bold");
    EXPECT_EQ(back.StyleHover, "re d");
    EXPECT_EQ(StyleBytes(s).count("\r\n"), 24);
}

TEST(StyleFile, FirstLineMustBeTheMarker) {
    const QByteArray good = fileOf(QStringList{StyleMarker} + bodyLines());
    QByteArray lfOnly = good;
    lfOnly.replace("\r\n", "\n");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"marker and a blank", fileOf(QStringList{StyleMarker + " "} + bodyLines())},
        {"other letter case", fileOf(QStringList{"[Lumeno_Style]"} + bodyLines())},
        {"blank before", fileOf(QStringList{" " + StyleMarker} + bodyLines())},
        {"lf line ends", lfOnly},
        {"empty file", ""},
        {"byte-order mark", "\xEF\xBB\xBF" + good},
    };
    for (const auto& c : cases) {
        ViewerStyleTexts viewer;
        viewer.StyleText[0] = "old";
        viewer.StyleLink = "color:old";
        EXPECT_EQ(ReadViewerStyleBytes(c.bytes, viewer), ReadResult::NotAStyle) << c.name;
        // On rejection neither reader changes what it was given.
        EXPECT_EQ(viewer.StyleText[0], "old") << c.name;
        EXPECT_EQ(viewer.StyleLink, "color:old") << c.name;

        Style editor = sampleStyle();
        EXPECT_EQ(ReadEditorStyleBytes(c.bytes, editor), ReadResult::NotAStyle) << c.name;
        EXPECT_EQ(editor, sampleStyle()) << c.name;
    }
    ViewerStyleTexts viewer;
    EXPECT_EQ(ReadViewerStyleBytes(good, viewer), ReadResult::Ok);
}

TEST(StyleFile, FlagLines) {
    struct Case {
        QString line;
        qint32 value;
    };
    const Case cases[] = {
        {"1", 1}, {"  1", 1}, {"0", 0}, {"-1", -1}, {"2", 2}, {"bold", 0}, {"", 0}, {"1 ", 1},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = fileOf(QStringList{StyleMarker} + bodyLines(c.line, c.line));
        Style editor;
        ASSERT_EQ(ReadEditorStyleBytes(bytes, editor), ReadResult::Ok) << c.line.toStdString();
        EXPECT_EQ(editor.Elements[1].Bold, c.value) << c.line.toStdString();
        EXPECT_EQ(editor.Elements[1].Oblique, c.value) << c.line.toStdString();
        // Element 3 keeps its size of 13, so odd flag lines do not shift the following lines.
        EXPECT_EQ(editor.Elements[3].Size, "13") << c.line.toStdString();

        ViewerStyleTexts viewer;
        ASSERT_EQ(ReadViewerStyleBytes(bytes, viewer), ReadResult::Ok);
        const QString on = c.value == 1 ? "FONT-WEIGHT: bold; font-style:oblique; " : "";
        EXPECT_EQ(viewer.StyleText[1], " FONT-SIZE: 11pt; FONT-FAMILY: f1; color:c1; " + on)
            << c.line.toStdString();
    }
}

TEST(StyleFile, EmptyValues) {
    QStringList lines{StyleMarker};
    for (int i = 0; i < 4; ++i) lines << "" << "" << "0" << "1" << "";
    lines << "" << "";
    ViewerStyleTexts viewer;
    viewer.StyleLink = "color:old";
    viewer.StyleHover = "old";
    ASSERT_EQ(ReadViewerStyleBytes(fileOf(lines), viewer), ReadResult::Ok);
    // An empty size still gives "pt;", and bold flag 1 adds the weight.
    EXPECT_EQ(viewer.StyleText[2], " FONT-SIZE: pt; FONT-WEIGHT: bold; ");
    // Empty link and hover lines replace the old values: the link becomes a bare "color:" and the
    // hover an empty text.
    EXPECT_EQ(viewer.StyleLink, "color:");
    EXPECT_EQ(viewer.StyleHover, "");
}

TEST(StyleFile, TrailingLinesAreIgnored) {
    const QByteArray editorOutput = StyleBytes(sampleStyle());
    ASSERT_TRUE(editorOutput.endsWith("green \r\n\r\n"));
    // Lines after the hover line, including the final empty one, are ignored.
    for (const QByteArray& bytes : {editorOutput, editorOutput + "extra\r\n1\r\nmore"}) {
        Style editor;
        EXPECT_EQ(ReadEditorStyleBytes(bytes, editor), ReadResult::Ok);
        EXPECT_EQ(editor, sampleStyle());
        ViewerStyleTexts viewer;
        EXPECT_EQ(ReadViewerStyleBytes(bytes, viewer), ReadResult::Ok);
        EXPECT_EQ(viewer.StyleHover, "green ");
    }
}

TEST(StyleFile, FileEndingEarly) {
    // Element 0 complete, element 1 stops after its colour.
    const QByteArray bytes = fileOf({StyleMarker, "navy", "Arial", "1", "1", "18", "red"});

    ViewerStyleTexts viewer;
    viewer.StyleLink = "color:old";
    viewer.StyleHover = "oldhover";
    ASSERT_EQ(ReadViewerStyleBytes(bytes, viewer), ReadResult::Ok);
    const QString first = " FONT-SIZE: 18pt; FONT-FAMILY: Arial; color:navy; FONT-WEIGHT: bold; font-style:oblique; ";
    EXPECT_EQ(viewer.StyleText[0], first);
    // The viewer carries the last values it read into the elements that are missing: element 1
    // gets only the new colour, and elements 2 and 3 repeat element 1. The link and hover lines
    // are missing, so they stay as they were.
    EXPECT_EQ(viewer.StyleText[1], QString(first).replace("navy", "red"));
    EXPECT_EQ(viewer.StyleText[3], viewer.StyleText[1]);
    EXPECT_EQ(viewer.StyleLink, "color:old");
    EXPECT_EQ(viewer.StyleHover, "oldhover");

    Style editor = sampleStyle();
    ASSERT_EQ(ReadEditorStyleBytes(bytes, editor), ReadResult::Ok);
    EXPECT_EQ(editor.Elements[0], (StyleElement{"18", "Arial", "navy", 1, 1}));
    // The editor resets the elements that are missing or cut short, but keeps the link colour it
    // already had.
    EXPECT_EQ(editor.Elements[1], (StyleElement{"", "", "red", 0, 0}));
    EXPECT_EQ(editor.Elements[3], StyleElement{});
    EXPECT_EQ(editor.ColorLink, sampleStyle().ColorLink);

    ViewerStyleTexts onlyMarker;
    EXPECT_EQ(ReadViewerStyleBytes(cp1251::encode(StyleMarker), onlyMarker), ReadResult::Ok);
    // A file holding only the marker still reads as Ok.
    EXPECT_EQ(onlyMarker.StyleText[3], " FONT-SIZE: pt; ");
}

TEST(StyleFile, Files) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf16(u"Стандарт.stl"));
    ViewerStyleTexts viewer;
    Style editor;
    EXPECT_EQ(ReadViewerStyle(path, viewer), ReadResult::CannotOpen);
    EXPECT_EQ(ReadEditorStyle(path, editor), ReadResult::CannotOpen);
    // A missing file and a folder both give CannotOpen.
    EXPECT_EQ(ReadViewerStyle(dir.path(), viewer), ReadResult::CannotOpen);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(StyleBytes(sampleStyle()));
    file.close();
    EXPECT_EQ(ReadViewerStyle(path, viewer), ReadResult::Ok);
    EXPECT_EQ(viewer.StyleHover, "green ");
    EXPECT_EQ(ReadEditorStyle(path, editor), ReadResult::Ok);
    EXPECT_EQ(editor, sampleStyle());
}
