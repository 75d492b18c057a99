#pragma once
// Small clickable pictures of the editor (the panel's close box and the box that
// brings the panel back) and the drawings on them and on the colour buttons.

#include <QLabel>
#include <QPixmap>

namespace veltra {

class Picture : public QLabel {
    Q_OBJECT
public:
    explicit Picture(const QPixmap& pixmap, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

QPixmap CloseDrawing();      // 16 x 14, a cross
QPixmap ShowPanelDrawing();  // 16 x 14, a letter on a page
QPixmap PaletteDrawing();    // a small colour palette for the colour buttons

}  // namespace veltra
