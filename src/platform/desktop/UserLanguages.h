#pragma once

#include <string>
#include <vector>

// The user's preferred interface languages, from the locale environment: LANGUAGE (a
// colon-separated list), then LC_ALL, LC_MESSAGES and LANG. Each entry is reduced to its
// language code ("de_DE.UTF-8" gives "de"); "C" and "POSIX" name no language.
class UserLanguages {
public:
    static std::vector<std::string> preferred();
    // The first preferred language, or an empty string.
    static std::string first();
};
