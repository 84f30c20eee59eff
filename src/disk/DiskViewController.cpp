/*
 * A disk screen that is the placeholder screen and adds nothing to it.
 */
#include "disk/DiskViewController.h"

DiskViewController::DiskViewController(QWidget* parent) : PlaceholderScreen(parent) {}
