#include "memory/TaskManagerViewController.h"

TaskManagerViewController::TaskManagerViewController(QWidget* parent)
    : PlaceholderScreen(6, parent) {}
