#pragma once

#include <QString>

// Shows a file selected in the desktop's file browser.
class FileManagerReveal {
public:
    // Asks the session's file manager to select the item; where none answers, opens the
    // folder that holds it. Answers whether the file manager took the request.
    static bool showItem(const QString& path);
};
