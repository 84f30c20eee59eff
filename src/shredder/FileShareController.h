/*
 * Declares a screen type that takes everything from PlaceholderScreen.
 */
#pragma once

#include "shell/PlaceholderScreen.h"

class FileShareController : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit FileShareController(QWidget* parent = nullptr);
};
