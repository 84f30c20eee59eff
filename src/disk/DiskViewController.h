/*
 * Declares a disk screen that is only a placeholder screen.
 */
#pragma once

#include "shell/PlaceholderScreen.h"

class DiskViewController : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit DiskViewController(QWidget* parent = nullptr);
};
