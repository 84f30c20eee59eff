#include "status/SystemStartViewController.h"

SystemStartViewController::SystemStartViewController(QWidget* parent)
    : PlaceholderScreen(0, parent) {}
