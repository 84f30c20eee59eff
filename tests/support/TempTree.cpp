#include "support/TempTree.h"

#include "common/Job.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// setenv may move the environment under a thread that reads it (a job spawning a command):
// a job a test leaves behind gets a moment to end first. A job held on purpose does not
// hold the test up for long.
void letJobsEnd() {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (Job::anyRunning() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
}

} // namespace

TempTree::TempTree() {
    std::string pattern = (fs::temp_directory_path() / "tidewell-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_root = buffer.data();
    letJobsEnd();
    const fs::path home = mkdir("home");
    setEnv("HOME", home.string());
    setEnv("XDG_CONFIG_HOME", mkdir("home/.config").string());
    setEnv("XDG_CACHE_HOME", mkdir("home/.cache").string());
    setEnv("XDG_DATA_HOME", mkdir("home/.local/share").string());
    setEnv("XDG_STATE_HOME", mkdir("home/.local/state").string());
    setEnv("XDG_DATA_DIRS", (sysroot() / "usr/share").string());
    setEnv("XDG_CONFIG_DIRS", (sysroot() / "etc/xdg").string());
    setEnv("TIDEWELL_SYSROOT", mkdir("sysroot").string());
    // Mail attachments are looked for in the temporary folder: never the machine's.
    setEnv("TMPDIR", mkdir("sysroot/tmp").string());
    // No test talks to the machine's own buses: a test that wants one starts a PrivateBus,
    // which points the variable at it.
    setEnv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (m_root / "no-session-bus").string());
    setEnv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (m_root / "no-system-bus").string());
}

TempTree::~TempTree() {
    letJobsEnd();
    for (const auto& [name, value] : m_savedEnv) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    std::error_code ignored;
    // Tests may leave read-only folders behind; make them writable so removal succeeds.
    for (auto it = fs::recursive_directory_iterator(m_root, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_root, ignored);
}

fs::path TempTree::write(std::string_view relative, std::string_view content) {
    fs::path file = m_root / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

fs::path TempTree::writeSized(std::string_view relative, std::uintmax_t bytes) {
    fs::path file = write(relative);
    fs::resize_file(file, bytes);
    return file;
}

fs::path TempTree::mkdir(std::string_view relative) {
    fs::path dir = m_root / relative;
    fs::create_directories(dir);
    return dir;
}

fs::path TempTree::mkdirDeep(std::string_view relative, int levels, std::uintmax_t bytes) {
    fs::path top = mkdir(relative);
    int folder = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < levels && folder >= 0; ++level) {
        ::mkdirat(folder, "d", 0755);
        const int below = ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = below;
    }
    const int file = ::openat(folder, "bottom", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0 || ::ftruncate(file, static_cast<off_t>(bytes)) != 0) {
        throw std::runtime_error("could not make a deep tree below " + top.string());
    }
    ::close(file);
    ::close(folder);
    return top;
}

fs::path TempTree::symlink(std::string_view target, std::string_view relative) {
    fs::path link = m_root / relative;
    fs::create_directories(link.parent_path());
    fs::create_symlink(target, link);
    return link;
}

void TempTree::setEnv(const std::string& name, const std::string& value) {
    if (!m_savedEnv.contains(name)) {
        const char* old = std::getenv(name.c_str());
        m_savedEnv[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    ::setenv(name.c_str(), value.c_str(), 1);
}
