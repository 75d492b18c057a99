/*
 * Each wrapper checks one recording flag: off, it shows the real Qt dialog or hands the address to
 * the desktop; on, it appends what would have been shown to a record list and takes its answer
 * from the front of a queue that the matching setNext call filled. A test switches recording on,
 * queues answers in the order the code will ask, then reads shownMessages, openedUrls and
 * shownFileDialogs. The record lists are function-local statics created on first use.
 */
#include "seams/Seams.h"

#include "common/Logging.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>
#include <QDir>
#include <deque>

namespace seams {
namespace {
bool g_recording = false;
// Answers are used first in, first out; an empty queue makes question answer Yes.
std::deque<QMessageBox::StandardButton> g_questionAnswers;
// The open and save dialogs share this queue; a nullopt entry stands for a cancelled dialog.
std::deque<std::optional<QString>> g_fileNames;
// An empty queue, or a nullopt entry, answers as a cancelled colour dialog.
std::deque<std::optional<QColor>> g_colours;
}  // namespace

bool recording() { return g_recording; }
void setRecording(bool on) { g_recording = on; }

QList<ShownMessage>& shownMessages() {
    static QList<ShownMessage> list;
    return list;
}
QStringList& openedUrls() {
    static QStringList list;
    return list;
}
QList<ShownFileDialog>& shownFileDialogs() {
    static QList<ShownFileDialog> list;
    return list;
}

// The recording flag is left as it is, so a test can reset between steps and stay in recording
// mode.
void clear() {
    shownMessages().clear();
    openedUrls().clear();
    shownFileDialogs().clear();
    g_questionAnswers.clear();
    g_fileNames.clear();
    g_colours.clear();
}

void message(QWidget* parent, const QString& title, const QString& text, QMessageBox::Icon icon) {
    if (g_recording) {
        // No defaultButton is given, so a recorded message keeps NoButton and can be told apart
        // from a question.
        shownMessages().append({title, text, icon});
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                                     QMessageBox::StandardButton defaultButton) {
    if (g_recording) {
        // Only the default button is recorded; the set of offered buttons is not.
        shownMessages().append({title, text, icon, defaultButton});
        if (g_questionAnswers.empty()) return QMessageBox::Yes;
        const auto answer = g_questionAnswers.front();
        g_questionAnswers.pop_front();
        return answer;
    }
    QMessageBox box(icon, title, text, buttons, parent);
    // With NoButton, Qt picks the button that Enter chooses.
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void setNextQuestionAnswer(QMessageBox::StandardButton answer) { g_questionAnswers.push_back(answer); }

std::optional<QColor> getColor(QWidget* parent, const QColor& initial) {
    if (g_recording) {
        if (g_colours.empty()) return std::nullopt;
        auto colour = g_colours.front();
        g_colours.pop_front();
        return colour;
    }
    const QColor colour = QColorDialog::getColor(initial, parent);
    // QColorDialog returns an invalid colour on cancel, which becomes nullopt here.
    if (!colour.isValid()) return std::nullopt;
    return colour;
}

void setNextColor(std::optional<QColor> colour) { g_colours.push_back(std::move(colour)); }

void openUrl(const QString& address) {
    if (g_recording) {
        openedUrls().append(address);
        return;
    }
    // A relative name is resolved against the current folder, and text that could be either a path
    // or a web address is taken as a local file.
    QUrl url = QUrl::fromUserInput(address, QDir::currentPath(), QUrl::AssumeLocalFile);
    // No handler, no network: silent for the user, as opening outside always is.
    if (!QDesktopServices::openUrl(url)) qCInfo(lcKatalog) << "not opened outside:" << address;
}

namespace {
std::optional<QString> nextFileName(const QString& caption, const QString& folder, const QStringList& filters) {
    // The dialog is recorded even when no answer is queued; an empty queue then reads as a cancel.
    shownFileDialogs().append({caption, folder, filters});
    if (g_fileNames.empty()) return std::nullopt;
    // The name is copied out before pop_front destroys the entry.
    const bool answered = g_fileNames.front().has_value();  // nullopt: the dialog was cancelled
    QString name = answered ? *g_fileNames.front() : QString();
    g_fileNames.pop_front();
    if (!answered) return std::nullopt;
    return name;
}
}  // namespace

std::optional<QString> getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                       const QStringList& filters, bool mustExist) {
    // In recording mode mustExist is ignored; the queued name is returned whether or not that file
    // exists.
    if (g_recording) return nextFileName(caption, folder, filters);
    if (!mustExist) {
        // An explicit dialog in AnyFile mode accepts a typed name that does not exist, which the
        // static getOpenFileName below would refuse.
        QFileDialog dialog(parent, caption, folder, filters.join(QStringLiteral(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        const QString name = dialog.selectedFiles().constFirst();
        if (name.isEmpty()) return std::nullopt;
        return name;
    }
    // The static dialog returns an empty string on cancel, which becomes nullopt.
    const QString name = QFileDialog::getOpenFileName(parent, caption, folder, filters.join(QStringLiteral(";;")));
    if (name.isEmpty()) return std::nullopt;
    return name;
}

std::optional<QString> getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                       const QStringList& filters) {
    if (g_recording) return nextFileName(caption, folder, filters);
    const QString name = QFileDialog::getSaveFileName(parent, caption, folder, filters.join(QStringLiteral(";;")),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) return std::nullopt;
    return name;
}

void setNextFileName(std::optional<QString> name) { g_fileNames.push_back(std::move(name)); }

}  // namespace seams
