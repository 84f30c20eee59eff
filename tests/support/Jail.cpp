/*
 * Runs test work in a forked child and returns the string it produced through a pipe. For run, the
 * child first unshares its mount namespace and makes it private, bind-mounts /usr, the merged-/usr
 * entries, ld.so.cache and the requested folders read-only under the fixture root, optionally
 * mounts proc, then chroots, sets env, runs setup as root and drops to the chosen uid. The parent
 * reads the pipe to EOF, reaps the child and returns the text only when the child exited with
 * status 0. asRoot depends on enter keeping root as the saved user.
 */
#include "support/Jail.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A bind mount needs a target of the same kind as its source, so a folder or an empty file is
// created first. Errors from creating it are ignored, and only the mount results count.
bool bindReadOnly(const fs::path& source, const fs::path& target) {
    std::error_code error;
    if (fs::is_directory(source)) {
        fs::create_directories(target, error);
    } else {
        fs::create_directories(target.parent_path(), error);
        if (!fs::exists(target, error)) {
            ::close(::open(target.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        }
    }
    // Linux ignores MS_RDONLY on the first bind, so a second remount is needed to make the bound
    // tree read-only.
    return ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0 &&
           ::mount(nullptr, target.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) ==
               0;
}

// /usr, and whatever of the merged-/usr entries the machine has: links copied, folders bound.
bool provideSystem(const fs::path& root) {
    // Only /usr is required. Every other entry is optional and is mirrored only when the machine
    // has it.
    if (!bindReadOnly("/usr", root / "usr")) {
        return false;
    }
    for (const char* name : {"bin", "sbin", "lib", "lib32", "lib64", "libx32"}) {
        const fs::path real = fs::path("/") / name;
        std::error_code error;
        const auto status = fs::symlink_status(real, error);
        // Skips names the machine lacks and names the root already has, so a second call or a
        // fixture-provided entry is left alone.
        if (error || fs::exists(fs::symlink_status(root / name, error))) {
            continue;
        }
        if (fs::is_symlink(status)) {
            // The link target is copied as it stands, so a target such as usr/bin resolves against
            // the bound /usr once the child has chrooted.
            fs::create_symlink(fs::read_symlink(real, error), root / name, error);
        } else if (fs::is_directory(status) && !bindReadOnly(real, root / name)) {
            return false;
        }
    }
    // A failure here is ignored, because the dynamic loader can still search its default folders
    // without the cache.
    if (fs::exists("/etc/ld.so.cache")) {
        bindReadOnly("/etc/ld.so.cache", root / "etc/ld.so.cache");
    }
    return true;
}

// Recursive MS_PRIVATE stops mounts made later in this namespace from propagating back to the
// host, where / is often shared.
bool privateMounts() {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Mounts must come before chroot, because their sources are host paths. setup runs after chroot
// but before the uid drop, so it still acts as root inside the new root.
bool enter(const fs::path& root, const Jail::Options& options) {
    if (!privateMounts() || !provideSystem(root)) {
        return false;
    }
    for (const auto& folder : options.readOnly) {
        // relative_path drops the leading slash, so "/var/tmp" lands at root/"var/tmp". Joining
        // root with the absolute path would replace root entirely.
        if (!bindReadOnly(folder, root / folder.relative_path())) {
            return false;
        }
    }
    if (options.proc) {
        std::error_code error;
        fs::create_directories(root / "proc", error);
        if (::mount("proc", (root / "proc").c_str(), "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                    nullptr) != 0) {
            return false;
        }
    }
    // chdir moves the working folder inside the new root instead of leaving it outside.
    if (::chroot(root.c_str()) != 0 || ::chdir("/") != 0) {
        return false;
    }
    for (const auto& [name, value] : options.env) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    if (options.setup && !options.setup()) {
        return false;
    }
    if (options.uid) {
        const uid_t user = *options.uid;
        const gid_t group = static_cast<gid_t>(user);
        // Supplementary groups are cleared and the group set while still root, because after
        // setresuid the process could no longer change them. The saved ids stay 0 so asRoot can
        // regain root.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, 0) != 0 ||
            ::setresuid(user, user, 0) != 0) {
            return false;
        }
    }
    return true;
}

// Loops over partial writes, and returns false on any error or zero-byte write, including EINTR.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

} // namespace

// The effective user is raised before the group, because setegid needs privilege, and the group is
// restored before the user for the same reason. The result is false if restoring fails, even when
// step succeeded.
bool Jail::asRoot(const std::function<bool()>& step) {
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    if (::seteuid(0) != 0 || ::setegid(0) != 0) {
        return false;
    }
    const bool done = step();
    return ::setegid(group) == 0 && ::seteuid(user) == 0 && done;
}

// The probe forks a child that only sets up private mounts and does no other work.
std::optional<std::string> Jail::unavailable() {
    if (::geteuid() != 0) {
        return "needs root to mount a throwaway system root";
    }
    if (!runWithPrivateMounts([] { return std::string("ok"); })) {
        return "mount namespaces are not allowed here";
    }
    return std::nullopt;
}

std::optional<std::string> Jail::run(const fs::path& root, const Options& options,
                                     const std::function<std::string()>& work) {
    return runInChild([&] { return enter(root, options); }, work);
}

std::optional<std::string> Jail::runWithPrivateMounts(const std::function<std::string()>& work) {
    return runInChild(privateMounts, work);
}

// The child's exit codes are 3 when prepare failed, 1 when the result could not be written and 4
// on an exception, whose message goes down the pipe. _exit skips the forked test runner's atexit
// handlers and static destructors.
std::optional<std::string> Jail::runInChild(const std::function<bool()>& prepare,
                                            const std::function<std::string()>& work) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    // If fork fails, the parent closes the write end, read sees EOF at once, and the child < 0
    // check returns nothing.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // The child never returns into the test runner, whatever happens.
        try {
            if (!prepare()) {
                ::_exit(3);
            }
            ::_exit(writeAll(pipeFds[1], work()) ? 0 : 1);
        } catch (const std::exception& error) {
            writeAll(pipeFds[1], std::string("exception: ") + error.what());
        } catch (...) {
            writeAll(pipeFds[1], "exception");
        }
        ::_exit(4);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[4096];
    // EOF arrives only when every copy of the write end is closed. O_CLOEXEC keeps programs the
    // work execs from holding it open.
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            break;
        }
        result.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A non-zero exit or a death by signal both answer nothing, and whatever the child wrote is
    // printed to stderr for diagnosis.
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (!result.empty()) {
            std::fprintf(stderr, "jailed child: %s\n", result.c_str());
        }
        return std::nullopt;
    }
    return result;
}
