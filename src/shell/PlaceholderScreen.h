#pragma once

#include "ui/ViewDelegate.h"

#include <QWidget>

class QLabel;

// A module screen that shows only its title until the module's real screen replaces it.
class PlaceholderScreen : public QWidget, public ViewDelegate {
    Q_OBJECT
public:
    QWidget* getView() override { return this; }
    // Shows the title of the module the shell made this screen for.
    void setViewID(int viewID) override;
    bool isCanClick() const override { return m_canClick; }

    // False while the module's action runs; the shell then ignores every sidebar click.
    void setCanClick(bool canClick) { m_canClick = canClick; }

protected:
    explicit PlaceholderScreen(QWidget* parent);

private:
    QLabel* m_title;
    bool m_canClick = true;
};
