#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A throwaway system for tests that must hand real system paths ("/usr", "/", a user's
// home) to a real deleting routine. work runs in a child process inside a private mount
// namespace whose root is the fixture folder: the machine's /usr (and the links or folders
// /bin, /lib, ... that lead into it) and the extra folders named are mounted read-only at
// their usual places, so real programs and libraries run, and nothing outside the fixture
// can be changed. The child can also drop to another user. Needs root and mount rights.
class Jail {
public:
    struct Options {
        std::vector<std::filesystem::path> readOnly; // bound at the same path inside
        bool proc = false;                           // mount /proc inside
        std::function<bool()> setup;                 // run as root inside, before work
        // Run work as this user (and the group of the same number). The saved user stays
        // root, so asRoot() can stage mounts between steps; files are checked as the user.
        std::optional<uid_t> uid;
        std::vector<std::pair<std::string, std::string>> env; // set inside
    };

    // Runs step with root as the effective user, inside work of a jail with a uid.
    static bool asRoot(const std::function<bool()>& step);

    // Why jails cannot be made here (not root, no mount namespaces), or nothing.
    static std::optional<std::string> unavailable();

    // Runs work inside root; answers what it returned, or nothing when the child failed.
    static std::optional<std::string> run(const std::filesystem::path& root, const Options& options,
                                          const std::function<std::string()>& work);
    // Runs work in a child process with a private mount namespace and the usual root, for
    // tests that mount below their fixture: the mounts go with the child.
    static std::optional<std::string>
    runWithPrivateMounts(const std::function<std::string()>& work);

private:
    static std::optional<std::string> runInChild(const std::function<bool()>& prepare,
                                                 const std::function<std::string()>& work);
};
