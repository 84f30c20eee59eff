#include "internet/InternetViewController.h"

InternetViewController::InternetViewController(QWidget* parent) : PlaceholderScreen(8, parent) {}
