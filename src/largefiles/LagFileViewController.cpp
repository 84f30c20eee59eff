/*
 * The default constructor builds only the placeholder base, with the given parent.
 */
#include "largefiles/LagFileViewController.h"

LagFileViewController::LagFileViewController(QWidget* parent) : PlaceholderScreen(parent) {}
