/*
 * Converts between UTF-8 std::string and QString with Qt's own converters.
 */
#include "ui/UiText.h"

QString UiText::fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

std::string UiText::toStd(const QString& text) {
    return text.toStdString();
}
