#include "shredder/FileShareController.h"

FileShareController::FileShareController(QWidget* parent) : PlaceholderScreen(9, parent) {}
