/*
 * Declares the placeholder status screen that supplies the two popovers' screenshot pages.
 */
#pragma once

#include "shell/PlaceholderScreen.h"

class SystemStartViewController : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit SystemStartViewController(QWidget* parent = nullptr);

    std::vector<ScreenshotPage> screenshotPages() override;
};
