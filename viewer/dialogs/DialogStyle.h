#pragma once
// The look every dialog of the viewer shares: modal, fixed in size, centred on
// the screen, laid out in pixels, bold "MS Sans Serif" (or the closest sans
// serif the system has), optionally on a grey background.

#include <QColor>
#include <QDialog>
#include <QRect>

#include <utility>
#include <QFont>
#include <QLabel>
#include <QSize>

class QAbstractButton;
class QWidget;

namespace dialogs {

// The grey of the dialogs and their buttons.
inline const QColor Grey(192, 192, 192);

// The dialogs' font at the given size in points. The size is turned into
// pixels at 96 dots per inch, so that texts keep their size against the pixel
// geometry on any screen.
QFont DialogFont(qreal points, bool bold = true);

// The family DialogFont uses: "MS Sans Serif" where installed, otherwise the
// first of a few look-alikes, otherwise the system's default sans serif.
QString DialogFamily();

// A dialog window of the viewer. Esc closes it only when it has a cancel
// button (SetCancelButton); Enter clicks its default button as usual.
class KatalogDialog : public QDialog {
    Q_OBJECT
public:
    // clientSize: the fixed size of the client area; grey: the grey background.
    KatalogDialog(QWidget* parent, const QString& caption, QSize clientSize, qreal fontPoints, bool grey);

    void SetCancelButton(QAbstractButton* button) { cancel_ = button; }

    // Shows the dialog modally, centred on the screen and never larger than it.
    int exec() override;

    // Lets pending window events run (while the dialog is hidden before long work).
    static void DoEvents();

protected:
    void keyPressEvent(QKeyEvent* event) override;

    // A control of this dialog, made with args, named and placed.
    template <class T, class... Args>
    T* Place(const QString& name, const QRect& geometry, Args&&... args) {
        T* control = new T(std::forward<Args>(args)..., this);
        control->setObjectName(name);
        control->setGeometry(geometry);
        return control;
    }

private:
    QAbstractButton* cancel_ = nullptr;
};

// A label whose text wraps at blanks only (an address stays whole) and whose
// lines are spaced as the bitmap font the layouts were made for spaces them:
// outline fonts add more leading, which would push the last line out of the
// label's fixed height.
class WrapLabel : public QLabel {
    Q_OBJECT
public:
    WrapLabel(const QString& text, QWidget* parent);

    // The text broken into the lines it is drawn in.
    QStringList Lines() const;
    int LineHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Gives a button the grey background.
void MakeGrey(QAbstractButton* button);

}  // namespace dialogs
