/*
 * Uninstalls an item through its owner. Flatpak and Snap items are removed by running their
 * command-line tools, deb and rpm packages through PackageKit, and any other kind is refused. Each
 * name is checked with CommandValues before a command is built, and "--" ends the options, so a
 * name is never read as an option. A failed command is reported by the last line of its output.
 */
#include "platform/apps/LinuxAppUninstaller.h"

#include "platform/apps/PackageKitClient.h"
#include "platform/base/ChildProcess.h"
#include "platform/base/CommandValues.h"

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
    // Error output is preferred over standard output. Trimming turns "a\nb\n" into "a\nb", and
    // only "b" is kept. With no newline left, npos + 1 wraps to 0 and the whole text stays.
    std::string text = result.err.empty() ? result.out : result.err;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    text = text.substr(text.find_last_of('\n') + 1);
    return {false, argv[0] + " failed: " +
                       (text.empty() ? "exit status " + std::to_string(result.status) : text)};
}

// Builds the message for a value that failed its check, with the value quoted.
AppUninstaller::Outcome refused(const std::string& name, std::string_view what) {
    return {false, "\"" + name + "\" is not " + std::string(what) + "; nothing was removed"};
}

AppUninstaller::Outcome uninstallFlatpak(const PackageOwner& owner) {
    if (!CommandValues::isFlatpakAppId(owner.name)) {
        return refused(owner.name, "a Flatpak application id");
    }
    // The installation becomes the option itself ("--user" or "--system"), so only those two
    // values are let through.
    if (owner.installation != "user" && owner.installation != "system") {
        return refused(owner.installation, "a Flatpak installation");
    }
    return commandOutcome(
        {"flatpak", "uninstall", "--" + owner.installation, "--noninteractive", "--", owner.name});
}

AppUninstaller::Outcome uninstallSnap(const PackageOwner& owner) {
    if (!CommandValues::isSnapName(owner.name)) {
        return refused(owner.name, "a snap name");
    }
    // A name that fails isSnapName never reaches the command line.
    return commandOutcome({"snap", "remove", "--", owner.name});
}

} // namespace

AppUninstaller::Outcome LinuxAppUninstaller::uninstall(const PackageOwner& owner) {
    switch (owner.kind) {
    case PackageOwner::Kind::Flatpak:
        return uninstallFlatpak(owner);
    case PackageOwner::Kind::Snap:
        return uninstallSnap(owner);
    case PackageOwner::Kind::Deb:
    case PackageOwner::Kind::Rpm:
        return PackageKitClient().removePackage(owner.name);
    case PackageOwner::Kind::AppImage:
    case PackageOwner::Kind::None:
        break;
    }
    return {false, "no package manager owns this item"};
}
