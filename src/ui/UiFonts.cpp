#include "ui/UiFonts.h"

#include <QStringList>

QFont UiFonts::light(int pixelSize) {
    QFont font;
    // The face asked for is rarely installed on Linux; the list falls back to common faces.
    font.setFamilies({QStringLiteral("Helvetica Light"), QStringLiteral("Helvetica"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setWeight(QFont::Light);
    font.setPixelSize(pixelSize);
    return font;
}
