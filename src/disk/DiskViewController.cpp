#include "disk/DiskViewController.h"

DiskViewController::DiskViewController(QWidget* parent) : PlaceholderScreen(5, parent) {}
