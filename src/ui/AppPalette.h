#pragma once

#include <QPalette>

// The window's dark look for everything Qt draws by itself: menus, message boxes, dialogs,
// tooltips, context menus, scroll bars and text fields. Small text on its backgrounds reads
// at a contrast of at least 4.5:1.
class AppPalette {
public:
    // Set it with the Fusion style, which honours every role whatever the desktop's theme.
    static QPalette dark();
};
