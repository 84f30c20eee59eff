#pragma once

#include "shell/ViewDelegate.h"

#include <QWidget>

// A module screen that shows only its title until the module's real screen replaces it.
class PlaceholderScreen : public QWidget, public ViewDelegate {
    Q_OBJECT
public:
    QWidget* getView() override { return this; }
    int getViewID() const override { return m_viewID; }
    bool isCanClick() const override { return m_canClick; }

    // False while the module's action runs; the shell then ignores every sidebar click.
    void setCanClick(bool canClick) { m_canClick = canClick; }

protected:
    PlaceholderScreen(int viewID, QWidget* parent);

private:
    int m_viewID;
    bool m_canClick = true;
};
