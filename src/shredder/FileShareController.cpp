/*
 * Builds the screen entirely through PlaceholderScreen's constructor and adds nothing of its own.
 */
#include "shredder/FileShareController.h"

FileShareController::FileShareController(QWidget* parent) : PlaceholderScreen(parent) {}
