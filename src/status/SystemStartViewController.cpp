/*
 * A placeholder status screen whose screenshot pages are the volume popover, then the brightness
 * popover.
 */
#include "status/SystemStartViewController.h"

#include "status/LightViewController.h"
#include "status/SonderViewController.h"

SystemStartViewController::SystemStartViewController(QWidget* parent) : PlaceholderScreen(parent) {}

std::vector<ScreenshotPage> SystemStartViewController::screenshotPages() {
    return {SonderViewController::screenshotPage(), LightViewController::screenshotPage()};
}
