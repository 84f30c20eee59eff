#pragma once

#include "shell/PlaceholderScreen.h"

class LagFileViewController : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit LagFileViewController(QWidget* parent = nullptr);

    // This screen never keeps the user from switching.
    bool isCanClick() const override { return true; }
};
