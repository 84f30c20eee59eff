#pragma once

#include <QFont>

// The application's faces. Sizes are logical pixels, so layouts drawn to fixed geometry do
// not depend on the screen's dots per inch.
class UiFonts {
public:
    // "Helvetica Light" where installed, else a light common sans face.
    static QFont light(int pixelSize);
};
