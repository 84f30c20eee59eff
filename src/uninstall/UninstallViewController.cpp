#include "uninstall/UninstallViewController.h"

UninstallViewController::UninstallViewController(QWidget* parent) : PlaceholderScreen(2, parent) {}
