/*
 * Builds the element panel's controls at fixed pixel positions and keeps them in step with the
 * editor state. LoadStyle fills every control from the current element and the two shared link
 * colours while StyleLoaded is 0, so the change signals that this filling raises reach handlers
 * that return at once. Afterwards each handler writes its single value into the state and calls
 * the form's ShowHTML to rebuild the preview. The page and part lists together form the element
 * index, and each colour button only puts its result into its field, whose own handler does the
 * rest.
 */
#include "editor/usrFont.h"

#include "desktop/Accessible.h"
#include "editor/HTMLColor.h"
#include "editor/Picture.h"
#include "editor/frmForma.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace veltra {

const QStringList usrFont::ColourNames = {
    QStringLiteral("aqua"),   QStringLiteral("black"), QStringLiteral("blue"),   QStringLiteral("fuchsia"),
    QStringLiteral("green"),  QStringLiteral("grey"),  QStringLiteral("lime"),   QStringLiteral("maroon"),
    QStringLiteral("navy"),   QStringLiteral("olive"), QStringLiteral("purple"), QStringLiteral("red"),
    QStringLiteral("silver"), QStringLiteral("teal"),  QStringLiteral("yellow"),
};

const QStringList usrFont::Sizes = {
    QStringLiteral("8"),  QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("18"),
    QStringLiteral("24"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72"),
};

namespace {

// Every list and colour button is this tall, so a button set at a field's top lines up with that
// field.
constexpr int kRowHeight = 22;

QComboBox* makeList(QWidget* parent, const char* name, bool editable, const QStringList& items, int left, int top,
                    int width) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setEditable(editable);
    // A non-editable list only chooses among its items; an editable one takes any text, and its
    // items are only offered choices.
    if (editable) {
        // Whatever stands in the field is the value: no completion guessing
        // ahead of the user, and Enter adds nothing to the list.
        list->setCompleter(nullptr);
        list->setInsertPolicy(QComboBox::NoInsert);
    }
    list->addItems(items);
    list->setGeometry(left, top, width, kRowHeight);
    return list;
}

// The object name carries the same index the caller uses in Label1. Word wrap lets the long
// hover-colour label fill two lines when it is given a height of 32.
QLabel* makeLabel(QWidget* parent, int index, const QString& text, int left, int top, int width, int height = 16) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label1_%1").arg(index));
    label->setGeometry(left, top, width, height);
    label->setWordWrap(true);
    return label;
}

QToolButton* makeColourButton(QWidget* parent, const char* name, int top) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(PaletteDrawing()));
    button->setIconSize(QSize(20, 16));
    button->setToolTip(QStringLiteral("Выбрать цвет"));
    // The colour fields start at 4 and are 134 wide, so x 141 puts each button just right of its
    // field; the caller passes the field's own top.
    button->setGeometry(141, top, 32, kRowHeight);
    return button;
}

}  // namespace

// StyleLoaded starts at 0, so every handler ignores the controls until the first LoadStyle has
// run.
usrFont::usrFont(EditorState& state, frmForma& form, QWidget* parent)
    : QFrame(parent), state_(state), form_(form) {
    setFixedSize(177, 361);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    picClose = new Picture(CloseDrawing(), this);
    picClose->setObjectName(QStringLiteral("picClose"));
    picClose->setToolTip(QStringLiteral("Скрыть панель"));
    picClose->move(159, 1);

    lstStranica = makeList(this, "lstStranica", false, {QStringLiteral("Страница №1"), QStringLiteral("Страница №2")},
                           4, 16, 169);
    lstRazdely = makeList(this, "lstRazdely", false, {QStringLiteral("Заголовок"), QStringLiteral("Текст")}, 4, 48,
                          169);

    Label1[0] = makeLabel(this, 0, QStringLiteral("Шрифт:"), 4, 80, 169);
    lstFonts = makeList(this, "lstFonts", true, {}, 4, 98, 169);
    Label1[2] = makeLabel(this, 2, QStringLiteral("Размер:"), 4, 133, 62);
    TSize = makeList(this, "TSize", false, Sizes, 68, 130, 81);

    chPolugyrnyj = new QCheckBox(QStringLiteral("Полужирный"), this);
    chPolugyrnyj->setObjectName(QStringLiteral("chPolugyrnyj"));
    chPolugyrnyj->setGeometry(4, 156, 169, 20);
    chNaklonnyj = new QCheckBox(QStringLiteral("Наклонный"), this);
    chNaklonnyj->setObjectName(QStringLiteral("chNaklonnyj"));
    chNaklonnyj->setGeometry(4, 180, 169, 20);

    Label1[1] = makeLabel(this, 1, QStringLiteral("Цвет:"), 4, 201, 134);
    txtColor = makeList(this, "txtColor", true, ColourNames, 4, 218, 134);
    kFontColor = makeColourButton(this, "kFontColor", 218);

    Label1[5] = makeLabel(this, 5, QStringLiteral("Цвет ссылок:"), 4, 249, 134);
    lstColorLink = makeList(this, "lstColorLink", true, ColourNames, 4, 266, 134);
    kColorLink = makeColourButton(this, "kColorLink", 266);

    Label1[4] = makeLabel(this, 4, QStringLiteral("Цвет ссылок под курсором мыши:"), 4, 295, 169, 32);
    Label1[4]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    lstColorLinkM = makeList(this, "lstColorLinkM", true, ColourNames, 4, 330, 134);
    kColorLinkM = makeColourButton(this, "kColorLinkM", 330);

    // What a screen reader reads: the lists by what they choose, not by their value.
    desktop::Name(this, QStringLiteral("Панель стиля"));
    desktop::Name(picClose, picClose->toolTip(), QStringLiteral("Скрывает панель; значок справа вверху возвращает её"));
    desktop::MakePressable(picClose, QAccessible::Button, [this] { form_.CloseUsrFont(); });
    desktop::Name(lstStranica, QStringLiteral("Страница образца"),
                  QStringLiteral("Страница №1 — товары, Страница №2 — список разделов"));
    desktop::Name(lstRazdely, QStringLiteral("Часть страницы"),
                  QStringLiteral("Заголовок или текст выбранной страницы"));
    desktop::Name(lstFonts, QStringLiteral("Шрифт"));
    desktop::Name(TSize, QStringLiteral("Размер шрифта"), QStringLiteral("В пунктах"));
    desktop::Name(txtColor, QStringLiteral("Цвет текста"), QStringLiteral("Название цвета или #RRGGBB"));
    desktop::Name(kFontColor, QStringLiteral("Выбрать цвет текста"), kFontColor->toolTip());
    desktop::Name(lstColorLink, QStringLiteral("Цвет ссылок"), QStringLiteral("Название цвета или #RRGGBB"));
    desktop::Name(kColorLink, QStringLiteral("Выбрать цвет ссылок"), kColorLink->toolTip());
    desktop::Name(lstColorLinkM, QStringLiteral("Цвет ссылок под курсором мыши"),
                  QStringLiteral("Название цвета или #RRGGBB"));
    desktop::Name(kColorLinkM, QStringLiteral("Выбрать цвет ссылок под курсором мыши"), kColorLinkM->toolTip());

    connect(picClose, &Picture::clicked, this, [this] { form_.CloseUsrFont(); });
    // Both lists lead to the same handler, which reads both current indices, so changing either
    // one picks a new element.
    connect(lstStranica, &QComboBox::activated, this, [this] { lstElement_Click(); });
    connect(lstRazdely, &QComboBox::activated, this, [this] { lstElement_Click(); });
    // The edit text changes both when the user types and when an entry is
    // picked, so one signal serves both.
    connect(lstFonts, &QComboBox::editTextChanged, this, &usrFont::lstFonts_Change);
    // activated comes only from the user's choice, not from setCurrentIndex, so LoadStyle showing
    // a size never counts as picking one.
    connect(TSize, &QComboBox::activated, this, &usrFont::TSize_Click);
    connect(chPolugyrnyj, &QCheckBox::clicked, this, &usrFont::chPolugyrnyj_Click);
    connect(chNaklonnyj, &QCheckBox::clicked, this, &usrFont::chNaklonnyj_Click);
    connect(txtColor, &QComboBox::editTextChanged, this, &usrFont::txtColor_Change);
    connect(lstColorLink, &QComboBox::editTextChanged, this, &usrFont::lstColorLink_Change);
    connect(lstColorLinkM, &QComboBox::editTextChanged, this, &usrFont::lstColorLinkM_Change);
    connect(kFontColor, &QToolButton::clicked, this, [this] { pickColour(txtColor); });
    connect(kColorLink, &QToolButton::clicked, this, [this] { pickColour(lstColorLink); });
    connect(kColorLinkM, &QToolButton::clicked, this, [this] { pickColour(lstColorLinkM); });
}

void usrFont::AddFont(const QString& name) { lstFonts->addItem(name); }

void usrFont::LoadStyle() {
    // Set to 0 before any control is touched: each setEditText below emits editTextChanged, and
    // the handlers must not write those values back. It returns to 1 only at the end.
    StyleLoaded = 0;
    const stylefile::StyleElement& e = state_.Elements[state_.TekElement];
    lstFonts->setEditText(e.FontName);

    // A size the list does not offer (from a file) is shown as it stands, in
    // place of a chosen entry; it stays in the style until a size is picked.
    const int size = Sizes.indexOf(e.Size);
    // indexOf gives -1 for a size missing from Sizes, such as "11". Index -1 leaves no entry
    // chosen, and the placeholder then shows "11".
    TSize->setCurrentIndex(size);
    TSize->setPlaceholderText(size < 0 ? e.Size : QString());
    TSize->setToolTip(size < 0 && !e.Size.isEmpty() ? QStringLiteral("Размер из файла: ") + e.Size : QString());

    // Only 1 means on; any other value of a file shows as off, which is how
    // both programs read it, and stays as it is until the box is clicked.
    chPolugyrnyj->setChecked(e.Bold == 1);
    chNaklonnyj->setChecked(e.Oblique == 1);
    txtColor->setEditText(e.Color);

    // Element 3 (the section names) takes the link colour.
    const bool ownColour = state_.TekElement < 3;
    Label1[1]->setVisible(ownColour);
    txtColor->setVisible(ownColour);
    kFontColor->setVisible(ownColour);

    // Only the text elements hold links.
    const bool links = state_.TekElement == 1 || state_.TekElement == 3;
    for (QWidget* w : std::initializer_list<QWidget*>{Label1[5], lstColorLink, kColorLink, Label1[4], lstColorLinkM,
                                                      kColorLinkM})
        w->setVisible(links);
    // The link colours are filled even while hidden, because they belong to the whole style and
    // not to one element.
    lstColorLink->setEditText(state_.ColorLink);
    lstColorLinkM->setEditText(state_.StyleHover);

    // The page and part lists always name the element shown.
    lstStranica->setCurrentIndex(state_.TekElement / 2);
    lstRazdely->setCurrentIndex(state_.TekElement % 2);
    StyleLoaded = 1;
}

void usrFont::lstElement_Click() {
    if (StyleLoaded == 0) return;
    // For example, "Страница №2" (index 1) with "Текст" (index 1) gives element 1 * 2 + 1 = 3.
    state_.TekElement = lstStranica->currentIndex() * 2 + lstRazdely->currentIndex();
    // LoadStyle runs before the preview is rebuilt, so the controls show the new element when
    // ShowHTML reads the state.
    LoadStyle();
    form_.ShowHTML();
}

void usrFont::lstFonts_Change(const QString& text) {
    if (StyleLoaded == 0) return;
    element().FontName = text;
    form_.ShowHTML();
}

void usrFont::TSize_Click(int index) {
    // An index below 0 would make itemText return an empty size.
    if (StyleLoaded == 0 || index < 0) return;
    element().Size = TSize->itemText(index);
    // The picked entry now stands in the field, so the placeholder and tooltip kept from the
    // file's size are cleared.
    TSize->setPlaceholderText(QString());
    TSize->setToolTip(QString());
    form_.ShowHTML();
}

void usrFont::chPolugyrnyj_Click(bool checked) {
    if (StyleLoaded == 0) return;
    // Only a click writes 0 or 1, so any other value read from a file is replaced at that point
    // and not before.
    element().Bold = checked ? 1 : 0;
    form_.ShowHTML();
}

void usrFont::chNaklonnyj_Click(bool checked) {
    if (StyleLoaded == 0) return;
    element().Oblique = checked ? 1 : 0;
    form_.ShowHTML();
}

void usrFont::txtColor_Change(const QString& text) {
    if (StyleLoaded == 0) return;
    element().Color = text;
    form_.ShowHTML();
}

void usrFont::lstColorLink_Change(const QString& text) {
    if (StyleLoaded == 0) return;
    state_.ColorLink = text;
    // The link colour is also turned into StyleLink, whereas the hover colour is stored only as
    // typed.
    state_.StyleLink = StyleLinkFor(text);
    form_.ShowHTML();
}

void usrFont::lstColorLinkM_Change(const QString& text) {
    if (StyleLoaded == 0) return;
    state_.StyleHover = text;
    form_.ShowHTML();
}

void usrFont::pickColour(QComboBox* list) {
    // Without this guard, a pick made before the first load would go into the field and be
    // overwritten when the state is loaded.
    if (StyleLoaded == 0) return;
    const QString colour = HTMLColor();
    // Putting the colour into the field is the change: its handler writes the
    // state and rebuilds the preview.
    if (!colour.isEmpty()) list->setEditText(colour);
}

}  // namespace veltra
