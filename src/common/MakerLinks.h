#pragma once

#include <optional>
#include <string>

// The maker's web addresses, kept per interface language in the settings file.
class MakerLinks {
public:
    // The address stored under key for the user's first preferred language, else the
    // English one; nothing when neither has a non-empty value.
    static std::optional<std::string> GetUrl(const std::string& key);
};
