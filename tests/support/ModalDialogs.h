#pragma once
// Answering a modal dialog of the programs from a test: the dialog is opened as
// a user opens it (a shortcut, a menu action, a page link) and runs its own
// event loop; act runs on it as soon as it is up.

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

namespace guitest {

// Runs act on the modal dialog of that name as soon as it is up. A dialog that
// act leaves open is closed, so that a failing test cannot hang. With
// KATALOG_DIALOG_SHOTS set to a folder, each dialog is also saved there as a picture.
template <class Dialog>
void whenModal(const QString& name, std::function<void(Dialog*)> act) {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == name && w->isVisible()) {
            QPointer<QWidget> dialog(w);
            if (const QString shots = qEnvironmentVariable("KATALOG_DIALOG_SHOTS"); !shots.isEmpty())
                w->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
            auto* d = qobject_cast<Dialog*>(w);
            EXPECT_NE(d, nullptr) << name.toStdString();
            if (d) act(d);
            if (dialog && dialog->isVisible()) {
                ADD_FAILURE() << name.toStdString() << " left open";
                static_cast<QDialog*>(dialog.data())->reject();
            }
            return;
        }
        if (timer->elapsed() > 10000) {
            ADD_FAILURE() << name.toStdString() << " never opened";
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            return;
        }
        QTimer::singleShot(20, *poll);
    };
    QTimer::singleShot(0, *poll);
}

}  // namespace guitest
