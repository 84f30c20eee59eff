#pragma once

#include "shell/PlaceholderScreen.h"

class StartupItemsViewController : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit StartupItemsViewController(QWidget* parent = nullptr);

    // This screen never keeps the user from switching.
    bool isCanClick() const override { return true; }
};
