#pragma once
// The element panel: picks one of the four style elements (a page and a part
// of it) and edits its font, size, colour, weight and slant, and the two link
// colours. Every change goes into the editor's state at once and rebuilds the
// preview.

#include "editor/EditorState.h"

#include <QFrame>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

namespace veltra {

class Picture;
class frmForma;

class usrFont : public QFrame {
    Q_OBJECT
public:
    usrFont(EditorState& state, frmForma& form, QWidget* parent = nullptr);

    // Fills the controls from the current element and the link colours and
    // shows the controls that element uses. Changes nothing in the state.
    void LoadStyle();
    // Appends a name to the font list.
    void AddFont(const QString& name);

    // 0 while the controls are being filled from the state: the change
    // handlers then leave the state alone.
    qint32 StyleLoaded = 0;

    Picture* picClose = nullptr;
    QComboBox* lstStranica = nullptr;
    QComboBox* lstRazdely = nullptr;
    QComboBox* lstFonts = nullptr;
    QComboBox* TSize = nullptr;
    QCheckBox* chPolugyrnyj = nullptr;
    QCheckBox* chNaklonnyj = nullptr;
    QComboBox* txtColor = nullptr;
    QToolButton* kFontColor = nullptr;
    QComboBox* lstColorLink = nullptr;
    QToolButton* kColorLink = nullptr;
    QComboBox* lstColorLinkM = nullptr;
    QToolButton* kColorLinkM = nullptr;
    // Labels by their index: 0 font, 1 colour, 2 size, 4 hover colour, 5 link colour.
    std::array<QLabel*, 6> Label1{};

    // The colour names every colour list offers.
    static const QStringList ColourNames;
    // The sizes of the size list.
    static const QStringList Sizes;

private:
    void lstElement_Click();
    void lstFonts_Change(const QString& text);
    void TSize_Click(int index);
    void chPolugyrnyj_Click(bool checked);
    void chNaklonnyj_Click(bool checked);
    void txtColor_Change(const QString& text);
    void lstColorLink_Change(const QString& text);
    void lstColorLinkM_Change(const QString& text);
    void pickColour(QComboBox* list);

    stylefile::StyleElement& element() { return state_.Elements[state_.TekElement]; }

    EditorState& state_;
    frmForma& form_;
};

}  // namespace veltra
