#include "status/SystemStartViewController.h"

SystemStartViewController::SystemStartViewController(QWidget* parent) : PlaceholderScreen(parent) {}
