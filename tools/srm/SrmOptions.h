#pragma once

#include "PassScheme.h"
#include "platform/base/FileIdentity.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command line of srm: one option string ("-fsvrz", "-fEvrz", "-fmvrz", "-fvrz", or any
// combination of those letters) followed by the paths. A path may be preceded by
// "--expect PARENT,ITEM" (identities as FileIdentity::text writes them): the item, a file, is
// erased only while its folder and itself are still those, and a missing one is then a
// failure.
// After "--", every argument is a path.
struct SrmOptions {
    struct Target {
        std::string path;
        std::optional<FileIdentity> parent;
        std::optional<FileIdentity> item;
    };

    PassScheme::Kind scheme = PassScheme::Kind::Gutmann35;
    bool force = false;     // f: never prompt, a missing file is no error
    bool verbose = false;   // v: one line per removed item
    bool recursive = false; // r: folders, depth first
    bool zeroFill = false;  // z: a last pass of zeros
    std::vector<Target> targets;

    // The options, or nothing with the reason in error.
    static std::optional<SrmOptions> parse(const std::vector<std::string_view>& args,
                                           std::string& error);
};
