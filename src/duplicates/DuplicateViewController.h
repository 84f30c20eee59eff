#pragma once

#include "shell/PlaceholderScreen.h"

class DuplicateViewController : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit DuplicateViewController(QWidget* parent = nullptr);
};
