#include "FuzzInput.h"
#include "internet/FirefoxProfile.h"
#include "support/TempTree.h"

#include <cstdlib>

// A profiles.ini over a profiles folder with two profiles. Whatever it says, the answer is
// nothing, or a real folder (not a link) reached without "..".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempTree tree;
    static const auto folder = [] {
        tree.mkdir("profiles/abc.default-release");
        tree.mkdir("profiles/Profiles/xyz.default");
        tree.symlink("abc.default-release", "profiles/link");
        return tree.root() / "profiles";
    }();
    const auto profile = FirefoxProfile::fromProfilesIni(FuzzInput(data, size).text(), folder);
    if (profile.empty()) {
        return 0;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(profile, error))) {
        std::abort();
    }
    for (const auto& part : profile) {
        if (part == "..") {
            std::abort();
        }
    }
    return 0;
}
