#pragma once

#include "shell/PlaceholderScreen.h"

class TaskManagerViewController : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit TaskManagerViewController(QWidget* parent = nullptr);

    // This screen never keeps the user from switching.
    bool isCanClick() const override { return true; }
};
