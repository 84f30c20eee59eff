#pragma once

#include <filesystem>
#include <string_view>

// Which profile of a Firefox profiles folder is the one in use. profiles.ini decides: the
// default of an [Install...] section, else the profile marked Default=1; without either, the
// last folder whose name ends in ".default". Empty when there is none.
class FirefoxProfile {
public:
    static std::filesystem::path getDefaultWithPath(const std::filesystem::path& folder);
    // The existing profile folder a profiles.ini text names for the profiles folder; empty
    // when it names none, or only paths that climb out with "..".
    static std::filesystem::path fromProfilesIni(std::string_view text,
                                                 const std::filesystem::path& folder);
};
