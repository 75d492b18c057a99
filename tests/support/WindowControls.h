#pragma once
// Finding a window's controls and menu actions the way a user names them: by
// objectName, never through the window's members.

#include <QAction>
#include <QObject>
#include <QDebug>
#include <QString>
#include <QWidget>

namespace guitest {

// The child of `window` with that objectName (of type T), or null.
template <class T = QWidget>
T* control(const QObject* window, const QString& name) {
    return window->findChild<T*>(name);
}

// The control of `window` with that objectName, which the test relies on: a
// name the window lacks stops the tests here, saying which, rather than
// crashing somewhere later.
template <class T = QWidget>
T* named(const QObject* window, const QString& name) {
    T* c = control<T>(window, name);
    if (!c)
        qFatal("%s has no %s named %s", qPrintable(window->objectName()), T::staticMetaObject.className(),
               qPrintable(name));
    return c;
}
template <class T = QWidget>
T* named(const QObject* window, const char* name) {
    return named<T>(window, QString::fromLatin1(name));
}

// The menu action with that objectName (null, with a warning, when there is none).
inline QAction* action(const QObject* window, const QString& name) {
    QAction* a = control<QAction>(window, name);
    if (!a) qWarning() << "no action named" << name;
    return a;
}

// Triggers a menu action by objectName, as a click on its menu entry does.
inline void triggerAction(const QObject* window, const QString& name) {
    if (QAction* a = action(window, name)) a->trigger();
}

}  // namespace guitest
