/*
 * Gives custom-drawn widgets an accessible face. mark stores a role in a dynamic property and
 * installs a factory once. For widgets carrying that property, the factory builds an
 * AccessibleControl, and for all others it returns null so Qt uses its default. The check state
 * lives in a second property, which state() turns into checked or selected flags. Press and toggle
 * actions reach the widget as a Space key press.
 */
#include "ui/AccessibleControl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kRoleProperty[] = "tidewellAccessibleRole";
constexpr char kCheckProperty[] = "tidewellCheckState";

} // namespace

void AccessibleControl::mark(QWidget& widget, QAccessible::Role role) {
    // The static local runs installFactory exactly once, on the first mark of any widget.
    static const bool installed = (QAccessible::installFactory(&AccessibleControl::create), true);
    Q_UNUSED(installed);
    widget.setProperty(kRoleProperty, static_cast<int>(role));
}

void AccessibleControl::setChecked(QWidget& widget, Qt::CheckState state) {
    const QVariant value(static_cast<int>(state));
    // An unchanged state returns without an event, so repeated calls announce nothing.
    if (widget.property(kCheckProperty) == value) {
        return;
    }
    widget.setProperty(kCheckProperty, value);
    // All three flags are reported as changed because state() maps the one stored value onto
    // checked and mixed for check boxes or onto selected for page tabs.
    QAccessible::State changed;
    changed.checked = true;
    changed.checkStateMixed = true;
    changed.selected = true;
    QAccessibleStateChangeEvent event(&widget, changed);
    QAccessible::updateAccessibility(&event);
}

AccessibleControl::AccessibleControl(QWidget* widget)
    : QAccessibleWidget(widget,
                        static_cast<QAccessible::Role>(widget->property(kRoleProperty).toInt())) {}

QAccessibleInterface* AccessibleControl::create(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->property(kRoleProperty).isValid()) {
        return nullptr;
    }
    return new AccessibleControl(widget);
}

QAccessible::State AccessibleControl::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // A widget never given a state reads 0, which is Qt::Unchecked.
    const auto checkState = static_cast<Qt::CheckState>(widget()->property(kCheckProperty).toInt());
    if (role() == QAccessible::CheckBox) {
        state.checkable = true;
        state.checked = checkState == Qt::Checked;
        state.checkStateMixed = checkState == Qt::PartiallyChecked;
    } else if (role() == QAccessible::PageTab) {
        state.selectable = true;
        state.selected = checkState == Qt::Checked;
    }
    return state;
}

QStringList AccessibleControl::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    // Check boxes get toggle, everything else press; prepending makes it the default action.
    names.prepend(role() == QAccessible::CheckBox ? toggleAction() : pressAction());
    return names;
}

void AccessibleControl::doAction(const QString& actionName) {
    if (actionName != pressAction() && actionName != toggleAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // Any other action name goes to the base class; these two send a synchronous Space press to
    // the widget.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(widget(), &press);
}
