#pragma once
// Thin wrappers around what a test cannot drive for real: modal message
// boxes, file dialogs and the desktop's opener. In normal runs they show the
// real thing; a test switches on recording, sets the next answers and reads
// what was shown.

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QList>
#include <optional>

class QWidget;

namespace seams {

struct ShownMessage {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;  // questions only
};

// True once a test has taken over the dialogs.
bool recording();
void setRecording(bool on);

// A modal message box with an OK button.
void message(QWidget* parent, const QString& title, const QString& text, QMessageBox::Icon icon);
// A yes/no question; in recording mode answered by the next queued answer (default: Yes).
// defaultButton is the one Enter chooses (NoButton: the platform's choice).
QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
void setNextQuestionAnswer(QMessageBox::StandardButton answer);

// The colour dialog: the chosen colour, or nullopt when cancelled. In
// recording mode it returns the next queued answer (default: cancelled).
std::optional<QColor> getColor(QWidget* parent, const QColor& initial);
void setNextColor(std::optional<QColor> colour);

// Opens an address in the desktop's default program.
void openUrl(const QString& address);

// The open/save file dialogs; filters as "Name (*.ext)" entries. In recording
// mode they return the next queued file name (nullopt: the user cancelled).
// With mustExist false the dialog takes any typed name, existing or not, and
// leaves that check to the caller.
std::optional<QString> getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                       const QStringList& filters, bool mustExist = true);
std::optional<QString> getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                       const QStringList& filters);
void setNextFileName(std::optional<QString> name);

// What was shown or opened since the last clear.
QList<ShownMessage>& shownMessages();
QStringList& openedUrls();
struct ShownFileDialog {
    QString caption;
    QString folder;
    QStringList filters;
};
QList<ShownFileDialog>& shownFileDialogs();
void clear();

}  // namespace seams
