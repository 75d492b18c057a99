// Style files on any bytes, read by both programs' readers. The two readers
// must agree on what a file says (on the file as it is, and with its missing
// lines supplied as empty ones), and what the editor writes must read back
// as exactly the style it wrote, in both programs.

#include "fuzz/FuzzSupport.h"
#include "stylefile/StyleFile.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace stylefile;

constexpr size_t kMaxInput = 8 << 10;

// The viewer's texts for a style the editor holds.
ViewerStyleTexts viewerTexts(const Style& style) {
    ViewerStyleTexts texts;
    for (int i = 0; i < 4; ++i) texts.StyleText[size_t(i)] = ViewerDeclaration(style.Elements[size_t(i)]);
    texts.StyleLink = QStringLiteral("color:") + style.ColorLink;
    texts.StyleHover = style.StyleHover;
    return texts;
}

bool operator==(const ViewerStyleTexts& a, const ViewerStyleTexts& b) {
    return a.StyleText == b.StyleText && a.StyleLink == b.StyleLink && a.StyleHover == b.StyleHover;
}

// A value holds no line break once written: the writer turns CR and LF into blanks.
Style asWritten(Style style) {
    auto flatten = [](QString& s) { s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')); };
    for (StyleElement& e : style.Elements) {
        flatten(e.Size);
        flatten(e.FontName);
        flatten(e.Color);
    }
    flatten(style.ColorLink);
    flatten(style.StyleHover);
    return style;
}

// A style both programs hold before the file is read; a rejected file must
// leave it as it is.
Style earlierStyle() {
    Style s;
    s.Elements[0] = {QStringLiteral("12"), QStringLiteral("Arial"), QStringLiteral("navy"), 1, 0};
    s.ColorLink = QStringLiteral("blue");
    s.StyleHover = QStringLiteral("red");
    return s;
}

bool hasLongNumber(const QByteArray& bytes) {
    int digits = 0;
    for (const char c : bytes) {
        digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
        if (digits >= 10) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    Style edited = earlierStyle();
    ViewerStyleTexts shown = viewerTexts(edited);
    const ReadResult editorResult = ReadEditorStyleBytes(bytes, edited);
    const ReadResult viewerResult = ReadViewerStyleBytes(bytes, shown);
    FUZZ_CHECK(editorResult == viewerResult);
    if (editorResult != ReadResult::Ok) {
        FUZZ_CHECK(editorResult == ReadResult::NotAStyle);
        FUZZ_CHECK(edited == earlierStyle());
        FUZZ_CHECK(shown == viewerTexts(earlierStyle()));
        return 0;
    }

    // With every line present the readers agree value for value. A value
    // that cannot be read leaves its reading variable as it was, and there
    // they differ by design: the viewer keeps the value it read last, the
    // editor starts from an empty style. That happens on a file that ends
    // early, and on a flag too long for 32 bits (ten digits or more).
    QByteArray complete = bytes;
    for (int i = 0; i < 24; ++i) complete.append("\r\n");
    Style full = earlierStyle();
    ViewerStyleTexts fullShown = viewerTexts(full);
    FUZZ_CHECK(ReadEditorStyleBytes(complete, full) == ReadResult::Ok);
    FUZZ_CHECK(ReadViewerStyleBytes(complete, fullShown) == ReadResult::Ok);
    if (!hasLongNumber(bytes)) FUZZ_CHECK(fullShown == viewerTexts(full));

    // The editor saves what it read; both programs read that file back as it.
    for (const Style* style : {&edited, &full}) {
        const QByteArray written = StyleBytes(*style);
        Style reread;
        ViewerStyleTexts rereadShown;
        FUZZ_CHECK(ReadEditorStyleBytes(written, reread) == ReadResult::Ok);
        FUZZ_CHECK(ReadViewerStyleBytes(written, rereadShown) == ReadResult::Ok);
        FUZZ_CHECK(reread == asWritten(*style));
        FUZZ_CHECK(rereadShown == viewerTexts(reread));
        FUZZ_CHECK(StyleBytes(reread) == written);
    }
    return 0;
}
