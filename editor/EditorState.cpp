/*
 * Helpers around the editor's state: they filter installed fonts down to those a style file and a
 * page can carry, give the sample section names, reset the state to a new style, turn the state
 * into the stored style, and derive the caption and the preview file from paths. SetNewStyleValues
 * uses AddClass from the preview code to fill ClassText, so Elements must be set before it runs.
 * StyleOf copies only the elements and the link colours; ClassText and StyleLink are derived
 * values and are rebuilt after a load.
 */
#include "editor/EditorState.h"

#include "textfile/Cp1251.h"
#include "editor/Preview.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace veltra {

namespace {

// A word a page takes as part of an unquoted family name: a CSS identifier
// (letters, "_", non-ASCII, then digits and "-" too; an optional leading "-").
bool isIdentifier(QStringView word) {
    // A starting character is a letter, "_" or anything at or above U+0080; digits and "-" may
    // only follow it.
    auto starts = [](QChar c) { return c.isLetter() || c == u'_' || c.unicode() >= 0x80; };
    qsizetype i = 0;
    // One leading "-" is skipped; the empty word, a lone "-" or "-1a" then fails, because no
    // starting character follows.
    if (i < word.size() && word[i] == u'-') ++i;
    if (i >= word.size() || !starts(word[i])) return false;
    for (++i; i < word.size(); ++i)
        if (!starts(word[i]) && !word[i].isDigit() && word[i] != u'-') return false;
    return true;
}

// Names a page takes for something else than an installed family: the
// generic families and keywords of style sheets, and the font configuration's
// own aliases, which the font library lists beside the real families.
bool isGenericName(const QString& family) {
    static const QSet<QString> generic = {
        QStringLiteral("serif"),         QStringLiteral("sans-serif"), QStringLiteral("monospace"),
        QStringLiteral("cursive"),       QStringLiteral("fantasy"),    QStringLiteral("system-ui"),
        QStringLiteral("math"),          QStringLiteral("emoji"),      QStringLiteral("fangsong"),
        QStringLiteral("ui-serif"),      QStringLiteral("ui-sans-serif"), QStringLiteral("ui-monospace"),
        QStringLiteral("ui-rounded"),    QStringLiteral("inherit"),    QStringLiteral("initial"),
        QStringLiteral("unset"),         QStringLiteral("revert"),     QStringLiteral("default"),
        QStringLiteral("sans serif"),    QStringLiteral("sans"),       QStringLiteral("mono"),
    };
    // Compared in lower case, so "Monospace" and "Sans Serif" are caught too.
    return generic.contains(family.toLower());
}

// The pages name the family as it stands, without quotes.
bool usableInPages(const QString& family) {
    if (isGenericName(family)) return false;
    // The split is on single spaces, so a double space yields an empty word, which isIdentifier
    // rejects, and the whole family is dropped.
    const QStringList words = family.split(QLatin1Char(' '));
    return std::all_of(words.begin(), words.end(), [](const QString& w) { return isIdentifier(w); });
}

}  // namespace

QStringList OfferedFontFamilies(const QStringList& installed) {
    QStringList offered{QStringLiteral("Arial"), QStringLiteral("Helvetica")};
    // Arial and Helvetica always come first; seen holds lower-case names, so a later "ARIAL" or
    // "helvetica" is skipped.
    QSet<QString> seen{QStringLiteral("arial"), QStringLiteral("helvetica")};
    // The font library tells apart one family from several foundries as
    // "Family [foundry]"; a page knows the family only.
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    for (QString family : installed) {
        // The brackets are removed before the checks, because they would fail the identifier test;
        // two foundries' copies of one family then collide, and only the first is kept.
        family.remove(foundry);
        if (!cp1251::canEncode(family) || !usableInPages(family)) continue;
        if (!seen.contains(family.toLower())) {
            seen.insert(family.toLower());
            offered << family;
        }
    }
    return offered;
}

// Built once, on the first call, and returned by reference; Main copies it into SampleSections.
const std::array<QString, 25>& SampleSectionNames() {
    static const std::array<QString, 25> names = {
        QStringLiteral("CD проигрыватели"),
        QStringLiteral("CD-рекордеры"),
        QStringLiteral("DVD проигрыватели (портативные)"),
        QStringLiteral("DVD проигрыватели"),
        QStringLiteral("DVD рекордеры"),
        QStringLiteral("DVD+VHS проигрыватель (2 в 1)"),
        QStringLiteral("MP3 плееры"),
        QStringLiteral("Аксессуары"),
        QStringLiteral("Акустика для домашних кинотеатров"),
        QStringLiteral("Акустические системы"),
        QStringLiteral("Видеокамеры"),
        QStringLiteral("Диктофоны"),
        QStringLiteral("Домашний кинотеатр в одной коробке"),
        QStringLiteral("Карманные компьютеры"),
        QStringLiteral("Минидиск проигрыватели"),
        QStringLiteral("Музыкальные системы"),
        QStringLiteral("Ноутбуки"),
        QStringLiteral("Переводчики"),
        QStringLiteral("Радиоприёмники"),
        QStringLiteral("Радиотелефоны"),
        QStringLiteral("Ресиверы и av-процессоры"),
        QStringLiteral("Телевизоры"),
        QStringLiteral("Тюнеры"),
        QStringLiteral("Усилители"),
        QStringLiteral("Цифровые фотоаппараты"),
    };
    return names;
}

void SetNewStyleValues(EditorState& state) {
    // Every element is value-initialised first, so fonts, colours and flags left over from a
    // loaded style are cleared; only element 1 is made bold.
    state.Elements = {};
    state.Elements[0].Size = QStringLiteral("18");
    state.Elements[1].Size = QStringLiteral("12");
    state.Elements[1].Bold = 1;
    state.Elements[2].Size = QStringLiteral("18");
    state.Elements[3].Size = QStringLiteral("14");
    // ClassText is derived from Elements, so all four rule bodies are rebuilt after the sizes are
    // set.
    for (int i = 0; i < 4; ++i) AddClass(state, i);
    state.ColorLink = QStringLiteral("blue");
    state.StyleLink = StyleLinkFor(state.ColorLink);
    state.StyleHover = QStringLiteral("red");
    state.TekElement = 0;
}

QString StyleLinkFor(const QString& colorLink) {
    // An empty colour gives an empty StyleLink, so the link rule gets no colour declaration
    // instead of a bare "color:".
    return colorLink.isEmpty() ? QString() : QStringLiteral("color:") + colorLink;
}

stylefile::Style StyleOf(const EditorState& state) {
    stylefile::Style style;
    style.Elements = state.Elements;
    style.ColorLink = state.ColorLink;
    style.StyleHover = state.StyleHover;
    return style;
}

// '/' is accepted on every platform, as well as the native separator.
bool IsSeparator(QChar c) { return c == QLatin1Char('/') || c == QDir::separator(); }

QString FileTitle(const QString& path) {
    // Scans from the end: "x/y/a.stl" gives "a.stl", a path ending in a separator gives the empty
    // text, and a path with no separator is returned whole.
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsSeparator(path[i])) return path.mid(i + 1);
    return path;
}

QString Caption(const QString& stylePath) {
    // An empty path means a new style, which is shown under the plain editor title.
    if (stylePath.isEmpty()) return product::EditorTitle;
    return QStringLiteral("Стиль - [") + FileTitle(stylePath) + QStringLiteral("]");
}

QString PreviewFile(const EditorState& state) {
    // AppPath already ends with a separator, because Main ensures it does.
    return state.AppPath + StyleFolder + QDir::separator() + QStringLiteral("0.bak");
}

}  // namespace veltra
