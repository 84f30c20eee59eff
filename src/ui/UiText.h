#pragma once

#include <QString>
#include <string>

// Text between the engines (byte strings) and the screens, read as UTF-8, the local encoding
// of the desktops we support. Bytes of a file name that are not UTF-8 show as replacement
// characters: a decoded name is for display, the engines keep the bytes.
class UiText {
public:
    static QString fromStd(const std::string& text);
    static std::string toStd(const QString& text);
};
