/*
 * Screen type that adds nothing to PlaceholderScreen beyond its constructor.
 */
#pragma once

#include "shell/PlaceholderScreen.h"

class FastCleanViewController : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit FastCleanViewController(QWidget* parent = nullptr);
};
