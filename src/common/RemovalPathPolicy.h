#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// What the privileged removal helper agrees to remove: absolute, normalised paths that are
// not one of the system's top folders ("/", "/usr", "/etc", ...) nor the requesting user's
// home folder itself. Runs as root, so it trusts nothing in the request.
class RemovalPathPolicy {
public:
    explicit RemovalPathPolicy(std::filesystem::path requesterHome)
        : m_home(std::move(requesterHome)) {}

    // Why path must not be removed, or nothing when it may be. The path is checked as given
    // and again with the symbolic links of its parent folders resolved, so a linked parent
    // cannot smuggle in a protected folder.
    std::optional<std::string> refusal(std::string_view path) const;

    // The path with its parent folders' symbolic links resolved (the item itself, which may
    // be a link, is kept); the path unchanged when its parent does not exist.
    static std::string resolved(const std::string& path);

private:
    std::optional<std::string> lexicalRefusal(std::string_view path) const;

    std::filesystem::path m_home;
};
