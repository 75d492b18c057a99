#include "desktop/Accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace desktop {

namespace {

const char* const kRoleProperty = "katalogAccessibleRole";

// What a pressable widget does on "press", kept as the widget's child.
class PressAction : public QObject {
public:
    PressAction(QWidget* widget, std::function<void()> press) : QObject(widget), press_(std::move(press)) {
        setObjectName(QStringLiteral("katalogPressAction"));
    }
    void run() const {
        if (press_) press_();
    }

private:
    std::function<void()> press_;
};

class PressableWidget : public QAccessibleWidget {
public:
    PressableWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override {
        if (name != pressAction()) return QAccessibleWidget::doAction(name);
        // A hidden control (the catalogue tab's close glyph, the panel's box while
        // the panel shows) cannot be pressed by the mouse either.
        if (!widget()->isEnabled() || !widget()->isVisible()) return;
        if (auto* action =
                widget()->findChild<PressAction*>(QStringLiteral("katalogPressAction"), Qt::FindDirectChildrenOnly))
            action->run();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A drop-down list under its own name. Qt names a list on Linux by its value
// ("18") and leaves the name to a label relation; these lists say what they choose.
class NamedList : public QAccessibleWidget {
public:
    explicit NamedList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return list()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return list()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(list()->view());
        if (index == 1 && list()->lineEdit()) return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == list()->view()) return 0;
        if (list()->lineEdit() && child->object() == list()->lineEdit()) return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view()->isVisible();
        s.editable = list()->isEditable();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name != showMenuAction() && name != pressAction()) return QAccessibleWidget::doAction(name);
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(object()); }
};

const char* const kNamedListProperty = "katalogNamedList";

QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    const QVariant role = widget->property(kRoleProperty);
    if (role.isValid()) return new PressableWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
    if (auto* list = qobject_cast<QComboBox*>(widget); list && list->property(kNamedListProperty).toBool())
        return new NamedList(list);
    return nullptr;
}

// From now on the widget's interface comes from the factory above, also where
// Qt made one for it already.
void takeOver(QWidget* widget) {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<PressableWidget*>(made) && !dynamic_cast<NamedList*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void Name(QWidget* widget, const QString& name, const QString& description) {
    widget->setAccessibleName(name);
    if (!description.isEmpty()) widget->setAccessibleDescription(description);
    // A drop-down list shows its field and its list of entries as controls of their own.
    if (auto* list = qobject_cast<QComboBox*>(widget)) {
        list->setProperty(kNamedListProperty, true);
        takeOver(list);
        if (QLineEdit* field = list->lineEdit()) Name(field, name, description);
        Name(list->view(), name + QStringLiteral(": список"));
    }
}

void MakePressable(QWidget* widget, QAccessible::Role role, std::function<void()> press) {
    widget->setProperty(kRoleProperty, int(role));
    new PressAction(widget, std::move(press));
    takeOver(widget);
}

}  // namespace desktop
