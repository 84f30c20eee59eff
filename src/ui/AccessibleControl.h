#pragma once

#include <QAccessibleWidget>

// What screen readers learn about a custom-drawn control (the round button, a check box
// drawn as an image, a sidebar entry): its role, its name, whether it is ticked or chosen,
// and a press action. The press reaches the control as a Space key press, the same path the
// keyboard takes, so there is one way to act on it.
class AccessibleControl : public QAccessibleWidget {
public:
    // Marks widget as a control of the given role; its accessibleName() is what is read out.
    // Mark it before anything asks for its accessible face (setting its name does).
    static void mark(QWidget& widget, QAccessible::Role role);
    // Tells screen readers the control's check state (check boxes) or whether it is the
    // chosen one (sidebar entries); announces the change.
    static void setChecked(QWidget& widget, Qt::CheckState state);

    explicit AccessibleControl(QWidget* widget);

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    static QAccessibleInterface* create(const QString& className, QObject* object);
};
