#include "startup/StartupItemsViewController.h"

StartupItemsViewController::StartupItemsViewController(QWidget* parent)
    : PlaceholderScreen(7, parent) {}
