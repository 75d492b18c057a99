#pragma once
// One tab header of the main window: the tab's title, its active or inactive
// colour, and a close glyph at its right end. It knows its tab only by
// MeIndex and asks the window to activate or close that tab.

#include <QLabel>
#include <QWidget>

class usrPanel : public QWidget {
    Q_OBJECT
public:
    explicit usrPanel(QWidget* parent = nullptr);

    int MeIndex = 0;

    // Background of the header and of its close area.
    void NewFon(const QColor& colour);
    // Caption and tool tips; the header's own tool tip is the tab's key.
    void NewText(const QString& text);
    // Hides the close area for good (the catalogue tab).
    void NoClose();

    QLabel* Label1() const { return label_; }
    QWidget* picFon() const { return picFon_; }
    QLabel* picClose() const { return picClose_; }
    QColor background() const { return background_; }

    // The 15 x 15 close glyph: a black padlock on light red.
    static QPixmap closeGlyph();

Q_SIGNALS:
    void ActivateRequested(int index);
    void CloseRequested(int index);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    void nameForScreenReaders();

    QLabel* label_;
    QWidget* picFon_;
    QLabel* picClose_;
    QColor background_;
    bool pressed_ = false;
};
