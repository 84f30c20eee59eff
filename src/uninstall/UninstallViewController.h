#pragma once

#include "shell/PlaceholderScreen.h"

class UninstallViewController : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit UninstallViewController(QWidget* parent = nullptr);

    // This screen never keeps the user from switching.
    bool isCanClick() const override { return true; }
};
