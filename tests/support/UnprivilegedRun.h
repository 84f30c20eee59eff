#pragma once

#include <functional>
#include <optional>
#include <string>

// Runs work in a child process as the unprivileged user "nobody" (when the tests run as
// root; as another user it simply runs in the child), so that permission bits count.
// Answers what work returned, or nothing when the child failed. The fixture folders that
// work touches must be reachable for that user.
std::optional<std::string> runUnprivileged(const std::function<std::string()>& work);
