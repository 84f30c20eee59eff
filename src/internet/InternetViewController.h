/*
 * Declares the Internet screen as a plain placeholder screen.
 */
#pragma once

#include "shell/PlaceholderScreen.h"

class InternetViewController : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit InternetViewController(QWidget* parent = nullptr);
};
