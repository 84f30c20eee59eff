#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// The erasure scheme of the user's settings: EraserTimes, the number of overwrite passes, in
// the user's own settings file, and the srm option string it chooses. Qt-free, so the
// command-line tool erases the way the application does.
class EraserScheme {
public:
    // $XDG_CONFIG_HOME/tidewell/UserDefaults.plist
    static std::filesystem::path userDefaultsFile();

    // EraserTimes, or 1 when it is missing, not a number, 0 or negative.
    static std::int64_t getEraserTimes();

    // "-fvrz" for 35, "-fmvrz" for 7, "-fEvrz" for 3, "-fsvrz" for anything else.
    static std::string optionString(std::int64_t eraserTimes);
    // The passes that option string makes: 35, 7, 3, or 1 for anything else.
    static int passCount(std::int64_t eraserTimes);
};
