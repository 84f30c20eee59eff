/*
 * Only forwards to PlaceholderScreen, passing 1 and the parent.
 */
#include "junk/FastCleanViewController.h"

FastCleanViewController::FastCleanViewController(QWidget* parent) : PlaceholderScreen(1, parent) {}
