#include "viewer/dialogs/DialogStyle.h"

#include "desktop/WindowFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace dialogs {

QString DialogFamily() {
    static const QString family = [] {
        // Families installed by more than one foundry are listed as "Name [foundry]".
        QStringList installed;
        for (const QString& family : QFontDatabase::families())
            installed << family.section(QStringLiteral(" ["), 0, 0);
        for (const char* name : {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans", "Nimbus Sans",
                                 "Helvetica", "DejaVu Sans"}) {
            const QString candidate = QString::fromLatin1(name);
            if (installed.contains(candidate, Qt::CaseInsensitive)) return candidate;
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont DialogFont(qreal points, bool bold) {
    QFont font(DialogFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    return font;
}

KatalogDialog::KatalogDialog(QWidget* parent, const QString& caption, QSize clientSize, qreal fontPoints, bool grey)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(caption);
    setModal(true);
    setFixedSize(clientSize);
    setFont(DialogFont(fontPoints));
    if (grey) {
        QPalette p = palette();
        p.setColor(QPalette::Window, Grey);
        setPalette(p);
        setAutoFillBackground(true);
    }
}

int KatalogDialog::exec() {
    desktop::FitToScreen(this);
    return QDialog::exec();
}

void KatalogDialog::DoEvents() { QApplication::processEvents(); }

void KatalogDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancel_ && cancel_->isEnabled() && cancel_->isVisible()) cancel_->click();
        return;  // without a cancel button Esc does nothing
    }
    QDialog::keyPressEvent(event);
}

WrapLabel::WrapLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

int WrapLabel::LineHeight() const {
    const QFontMetrics metrics(font());
    return std::min(metrics.height(), font().pixelSize() > 0 ? font().pixelSize() + 2 : metrics.height());
}

QStringList WrapLabel::Lines() const {
    const QFontMetrics metrics(font());
    QStringList lines;
    QString line;
    for (const QString& word : text().split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width()) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

void WrapLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QFontMetrics metrics(font());
    const int step = LineHeight();
    // The glyphs of a tight line are centred in it: half the cut leading above, half below.
    int baseline = metrics.ascent() - (metrics.height() - step) / 2;
    for (const QString& line : Lines()) {
        painter.drawText(0, baseline, line);
        baseline += step;
    }
}

void MakeGrey(QAbstractButton* button) {
    QPalette p = button->palette();
    p.setColor(QPalette::Button, Grey);
    button->setPalette(p);
}

}  // namespace dialogs
