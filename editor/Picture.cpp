/*
 * Small clickable pictures: a left-button press and release inside the label emits clicked, as a
 * push button does. Each drawing starts from a framed grey box, or from a transparent field for
 * the palette.
 */
#include "editor/Picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace veltra {

Picture::Picture(const QPixmap& pixmap, QWidget* parent) : QLabel(parent) {
    setPixmap(pixmap);
    // Fixed at 16 x 14 to match the drawings.
    setFixedSize(16, 14);
    setCursor(Qt::PointingHandCursor);
}

void Picture::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
}

void Picture::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the picture, or one with no press before it, does not count, so dragging
    // off cancels the click; pressed_ is cleared either way.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) emit clicked();
}

namespace {
QPixmap box(int w, int h) {
    QPixmap pixmap(w, h);
    pixmap.fill(QColor(0xD4, 0xD0, 0xC8));
    QPainter p(&pixmap);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // A frame of w-1 by h-1 keeps the outline inside the pixmap.
    p.drawRect(0, 0, w - 1, h - 1);
    return pixmap;
}
}  // namespace

QPixmap CloseDrawing() {
    QPixmap pixmap = box(16, 14);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1.6));
    p.setRenderHint(QPainter::Antialiasing);
    p.drawLine(QPointF(4.5, 3.5), QPointF(11.5, 10.5));
    p.drawLine(QPointF(11.5, 3.5), QPointF(4.5, 10.5));
    return pixmap;
}

QPixmap ShowPanelDrawing() {
    QPixmap pixmap = box(16, 14);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    // A left-pointing arrow: the panel slides back in from the right.
    const QPointF arrow[3] = {QPointF(4, 7), QPointF(10, 3), QPointF(10, 11)};
    p.setBrush(Qt::black);
    p.drawPolygon(arrow, 3);
    return pixmap;
}

QPixmap PaletteDrawing() {
    QPixmap pixmap(20, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor colours[6] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta};
    for (int i = 0; i < 6; ++i) {
        // Two rows of three 5-pixel squares, 6 pixels apart: square 4 sits at x 7, y 8.
        const int x = 1 + (i % 3) * 6, y = 2 + (i / 3) * 6;
        p.fillRect(x, y, 5, 5, colours[i]);
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawRect(x, y, 5, 5);
    }
    return pixmap;
}

}  // namespace veltra
