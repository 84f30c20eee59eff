/*
 * Builds the screen as a plain placeholder page under its parent.
 */
#include "startup/StartupItemsViewController.h"

StartupItemsViewController::StartupItemsViewController(QWidget* parent)
    : PlaceholderScreen(parent) {}
