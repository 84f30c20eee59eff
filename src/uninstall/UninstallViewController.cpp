/*
 * Uninstaller screen shown as a placeholder; it never blocks switching.
 */
#include "uninstall/UninstallViewController.h"

UninstallViewController::UninstallViewController(QWidget* parent) : PlaceholderScreen(parent) {}
