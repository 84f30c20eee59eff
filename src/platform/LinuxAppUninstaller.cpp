/*
 * Uninstalls an item through the tool that owns it: Flatpak and Snap items by running their
 * command-line programs, and deb and rpm packages through PackageKit. Any other owner kind gets a
 * refusal message. A failed command is reported by the last line of its output.
 */
#include "platform/LinuxAppUninstaller.h"

#include "platform/ChildProcess.h"
#include "platform/PackageKitClient.h"

namespace {

// The command's own last line of complaint, else its exit status.
AppUninstaller::Outcome commandOutcome(const std::vector<std::string>& argv) {
    const ChildProcess::Result result = ChildProcess::run(argv);
    if (result.succeeded()) {
        return {true, {}};
    }
    if (!result.started) {
        return {false, argv[0] + " is not installed"};
    }
    // Error output is preferred over standard output. Trailing newlines and spaces are trimmed,
    // then only the last line is kept: "a\nb\n" gives "b". With no newline left, npos + 1 wraps to
    // 0 and the whole text stays.
    std::string text = result.err.empty() ? result.out : result.err;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    text = text.substr(text.find_last_of('\n') + 1);
    return {false, argv[0] + " failed: " +
                       (text.empty() ? "exit status " + std::to_string(result.status) : text)};
}

} // namespace

AppUninstaller::Outcome LinuxAppUninstaller::uninstall(const PackageOwner& owner) {
    switch (owner.kind) {
    case PackageOwner::Kind::Flatpak:
        return commandOutcome({"flatpak", "uninstall",
                               owner.installation == "user" ? "--user" : "--system",
                               "--noninteractive", owner.name});
    case PackageOwner::Kind::Snap:
        return commandOutcome({"snap", "remove", owner.name});
    case PackageOwner::Kind::Deb:
    case PackageOwner::Kind::Rpm:
        return PackageKitClient().removePackage(owner.name);
    case PackageOwner::Kind::AppImage:
    case PackageOwner::Kind::None:
        break;
    }
    return {false, "no package manager owns this item"};
}
