/*
 * Constructs the placeholder screen with its parent, adding no behaviour.
 */
#include "memory/TaskManagerViewController.h"

TaskManagerViewController::TaskManagerViewController(QWidget* parent) : PlaceholderScreen(parent) {}
