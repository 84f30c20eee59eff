/*
 * Builds the placeholder Internet screen, passing only its parent along.
 */
#include "internet/InternetViewController.h"

InternetViewController::InternetViewController(QWidget* parent) : PlaceholderScreen(parent) {}
