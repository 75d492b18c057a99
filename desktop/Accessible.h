#pragma once
// Names for assistive technology, and controls of the programs' own making
// (pictures and labels that act on a click) that screen readers can press.

#include <QAccessible>
#include <QString>
#include <functional>

class QWidget;

namespace desktop {

// Sets the name a screen reader reads for the widget, and its description
// (what the name leaves unsaid) when one is given. A drop-down list's field
// and list of entries are named after it.
void Name(QWidget* widget, const QString& name, const QString& description = QString());

// Makes a widget that acts on a mouse click a pressable control for assistive
// technology: it is announced in the given role (a button, a link, a tab) under
// its accessible name, and its "press" action runs press.
void MakePressable(QWidget* widget, QAccessible::Role role, std::function<void()> press);

}  // namespace desktop
