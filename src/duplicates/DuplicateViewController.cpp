#include "duplicates/DuplicateViewController.h"

DuplicateViewController::DuplicateViewController(QWidget* parent) : PlaceholderScreen(3, parent) {}
