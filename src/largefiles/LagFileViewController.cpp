#include "largefiles/LagFileViewController.h"

LagFileViewController::LagFileViewController(QWidget* parent) : PlaceholderScreen(4, parent) {}
