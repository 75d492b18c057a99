/*
 * Draws one tab header: a caption label and, at its right end, a close area (picFon_) holding the
 * glyph label picClose_. Clicks reach it directly or through its event filter on those three
 * children, and leave only as ActivateRequested or CloseRequested carrying MeIndex; the header
 * never opens, activates or closes a tab itself. Tool tips of the header and its label go through
 * showPlainToolTip, so they appear literally.
 */
#include "viewer/tabs/usrPanel.h"

#include "desktop/Accessible.h"

#include <QHelpEvent>
#include <QToolTip>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kCloseAreaWidth = 24;
constexpr int kGlyphSize = 15;
}  // namespace

usrPanel::usrPanel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    // Initial size; layoutParts at the end of the constructor places the close area from it.
    resize(132, 24);

    label_ = new QLabel(QStringLiteral("Каталог"), this);
    label_->setObjectName(QStringLiteral("Label1"));
    // Goods names come from the price list: shown as they are written, never as markup.
    label_->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(12);
    font.setBold(true);
    label_->setFont(font);
    label_->move(4, 2);
    label_->adjustSize();
    // The filter lets a click on the caption activate the tab and shows the caption's tool tip as
    // plain text.
    label_->installEventFilter(this);

    picFon_ = new QWidget(this);
    picFon_->setObjectName(QStringLiteral("picFon"));
    picFon_->setAutoFillBackground(true);
    picFon_->setToolTip(QStringLiteral("Закрыть"));
    picFon_->installEventFilter(this);

    picClose_ = new QLabel(picFon_);
    picClose_->setObjectName(QStringLiteral("picClose"));
    picClose_->setPixmap(closeGlyph());
    // Inside the 24-pixel close area the glyph covers x 5..19 and y 4..18.
    picClose_->setGeometry(5, 4, kGlyphSize, kGlyphSize);
    picClose_->installEventFilter(this);

    // A new header starts in the active colour until the tab set recolours it.
    NewFon(QColor(224, 224, 224));
    layoutParts();

    // For screen readers the header is a page tab and its glyph a button.
    desktop::MakePressable(this, QAccessible::PageTab, [this] { Q_EMIT ActivateRequested(MeIndex); });
    desktop::MakePressable(picClose_, QAccessible::Button, [this] { Q_EMIT CloseRequested(MeIndex); });
    nameForScreenReaders();
}

void usrPanel::nameForScreenReaders() {
    const QString title = label_->text();
    desktop::Name(this, title, QStringLiteral("Вкладка; щелчок делает её текущей"));
    desktop::Name(picClose_, QStringLiteral("Закрыть вкладку «%1»").arg(title),
                  QStringLiteral("Закрывает вкладку и возвращает к каталогу"));
}

QPixmap usrPanel::closeGlyph() {
    QImage image(kGlyphSize, kGlyphSize, QImage::Format_RGB32);
    image.fill(QColor(255, 147, 147));
    const QRgb black = qRgb(0, 0, 0);
    // Shackle: an arch over the body.
    for (int y = 2; y <= 6; ++y) {
        image.setPixel(4, y, black);
        image.setPixel(10, y, black);
    }
    for (int x = 5; x <= 9; ++x) image.setPixel(x, 1, black);
    // Body: a filled block with a keyhole.
    for (int y = 7; y <= 13; ++y)
        for (int x = 2; x <= 12; ++x) image.setPixel(x, y, black);
    const QRgb field = qRgb(255, 147, 147);
    image.setPixel(7, 9, field);
    image.setPixel(7, 10, field);
    image.setPixel(7, 11, field);
    return QPixmap::fromImage(image);
}

void usrPanel::NewFon(const QColor& colour) {
    background_ = colour;
    // Both widgets fill their own background, so each one needs the colour; background_ keeps it
    // for background().
    for (QWidget* w : {static_cast<QWidget*>(this), picFon_}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
    }
}

void usrPanel::NewText(const QString& text) {
    label_->setText(text);
    label_->adjustSize();
    // TabSet finds an already open tab by comparing this tool tip with the title, so it stays
    // equal to the caption.
    setToolTip(text);
    label_->setToolTip(text);
    nameForScreenReaders();
    layoutParts();
}

void usrPanel::NoClose() { picFon_->hide(); }

void usrPanel::layoutParts() {
    // Example: a width of 132 puts the close area at x 108..131, over the full height.
    picFon_->setGeometry(width() - kCloseAreaWidth, 0, kCloseAreaWidth, height());
    picFon_->raise();  // a long caption runs under the close area and is hidden by it
}

void usrPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void usrPanel::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the header and released outside it activates nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT ActivateRequested(MeIndex);
}

namespace {
// Qt takes a tool tip that looks like markup for markup; a goods name is
// shown literally, whatever it holds.
bool showPlainToolTip(QWidget* widget, QEvent* event) {
    // False lets the default handling run, for other events and for an empty tool tip.
    if (event->type() != QEvent::ToolTip || widget->toolTip().isEmpty()) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    // Escaping turns markup characters into entities, and white-space:pre keeps spaces and line
    // breaks as written.
    QToolTip::showText(help->globalPos(),
                       QStringLiteral("<p style='white-space:pre'>") + widget->toolTip().toHtmlEscaped() +
                           QStringLiteral("</p>"),
                       widget);
    return true;
}
}  // namespace

bool usrPanel::event(QEvent* event) {
    if (showPlainToolTip(this, event)) return true;
    return QWidget::event(event);
}

bool usrPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (watched == label_ && showPlainToolTip(label_, event)) return true;
    if (event->type() == QEvent::MouseButtonPress && watched == picClose_) {
        // Remembered so that a release closes the tab only after a press that began on the glyph.
        pressed_ = true;
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == picClose_) {
            // A release with no press on the glyph before it, such as one after a press begun
            // elsewhere, is swallowed.
            if (!pressed_) return true;
            pressed_ = false;
            const QPoint p = mouse->position().toPoint();
            // The point is in the glyph's own coordinates, so only a release over its 15 x 15
            // pixels closes; releasing off it cancels.
            if (p.x() > -1 && p.x() < kGlyphSize && p.y() > -1 && p.y() < kGlyphSize) Q_EMIT CloseRequested(MeIndex);
            return true;
        }
        // A click on the close area beside the glyph activates the tab instead of closing it.
        if ((watched == label_ || watched == picFon_) && mouse->button() == Qt::LeftButton &&
            widget->rect().contains(mouse->position().toPoint())) {
            Q_EMIT ActivateRequested(MeIndex);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
