#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// A fresh temporary folder for one test. It plays the user's home and the system root:
// HOME, the XDG variables and TIDEWELL_SYSROOT point into it while the object lives, both
// D-Bus addresses point at sockets that do not exist (a PrivateBus replaces one), and their
// previous values come back (and the folder is removed) when it goes.
//
//   <root>/home            HOME
//   <root>/home/.config    XDG_CONFIG_HOME   (likewise .cache, .local/share, .local/state)
//   <root>/sysroot         TIDEWELL_SYSROOT
//   <root>/sysroot/tmp     TMPDIR
class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path home() const { return m_root / "home"; }
    std::filesystem::path sysroot() const { return m_root / "sysroot"; }

    // Creates a file (and its parent folders) below the root, answers its path.
    std::filesystem::path write(std::string_view relative, std::string_view content = {});
    // Creates a file of the given size (holes, no data written).
    std::filesystem::path writeSized(std::string_view relative, std::uintmax_t bytes);
    std::filesystem::path mkdir(std::string_view relative);
    // Creates relative/d/d/... levels deep, through descriptors (a path that deep may be
    // longer than the kernel takes), with a file "bottom" of the given size (holes) at the
    // bottom; answers the top folder.
    std::filesystem::path mkdirDeep(std::string_view relative, int levels, std::uintmax_t bytes);
    std::filesystem::path symlink(std::string_view target, std::string_view relative);

    // Sets an environment variable for the object's lifetime.
    void setEnv(const std::string& name, const std::string& value);

private:
    std::filesystem::path m_root;
    std::map<std::string, std::optional<std::string>> m_savedEnv;
};
