/*
 * Runs the update check over the network by starting curl as a child process whose output comes
 * back on a pipe. check first asks the feed's site whether it answers at all and returns NoNetwork
 * if it does not. It then downloads the description and hands it, or nothing on failure, to
 * ReleaseCheck::compare. Both requests go through runCurl and differ only in their extra curl
 * options and their byte cap.
 */
#include "update/ReleaseFeed.h"

#include "platform/base/CommandValues.h"
#include "platform/base/UniqueFd.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Whole seconds for curl's --max-time: 5000 ms gives "5".
const std::string kSeconds = std::to_string(ReleaseCheck::kTimeoutMs / 1000);

struct CurlRun {
    bool exited0 = false;
    bool tooLarge = false;
    std::string body;
};

// Runs curl on an address (an argument, never shell text) and reads at most cap bytes of
// what it prints; one byte more stops it.
CurlRun runCurl(std::vector<std::string> args, std::string_view address, std::size_t cap) {
    // The fixed options go before the caller's. --proto limits curl to http and https, and the
    // address is passed after --url as its own argument.
    args.insert(args.begin(), {"curl", "--silent", "--max-time", kSeconds, "--proto", "=http,https",
                               "--header", "Cache-Control: no-cache"});
    args.emplace_back("--url");
    args.emplace_back(address);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    CurlRun run;
    // An address that fails the web-address test is never handed to curl, and the result then
    // reads as not exited0.
    if (!CommandValues::isWebAddress(address)) {
        return run;
    }
    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of the child, except through the dup2 onto its standard
    // output.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return run;
    }
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, "curl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end right after spawning. Otherwise read would never see
    // end-of-file, because the parent itself would still hold that end open.
    writeEnd.reset();
    if (spawned != 0) {
        return run;
    }
    char buffer[16384];
    for (ssize_t got; (got = ::read(readEnd.get(), buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        run.body.append(buffer, static_cast<std::size_t>(got));
        // Passing cap by a single byte kills curl. Reads come in 16 KiB chunks, so the body may
        // hold more than cap+1 bytes, but callers discard it when tooLarge is set.
        if (run.body.size() > cap) {
            run.tooLarge = true;
            ::kill(pid, SIGKILL);
            break;
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A curl that was killed for size, or by any signal, does not count as exited0.
    run.exited0 = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace

ReleaseOutcome ReleaseFeed::check(std::string_view feedAddress, std::int64_t installed) {
    if (!reachable(ReleaseCheck::probeAddress(feedAddress))) {
        return {ReleaseOutcome::Kind::NoNetwork, {}, {}};
    }
    return ReleaseCheck::compare(installed, fetch(feedAddress));
}

bool ReleaseFeed::reachable(std::string_view address) {
    // Without --fail, curl exits 0 for any HTTP status, so any answer counts. Output goes to
    // /dev/null, so nothing reaches the pipe and the zero cap stays unmet.
    return runCurl({"--output", "/dev/null"}, address, 0).exited0;
}

std::optional<std::string> ReleaseFeed::fetch(std::string_view address) {
    // --fail turns HTTP error statuses into a non-zero exit, and --location follows redirects.
    CurlRun run = runCurl({"--fail", "--location"}, address, ReleaseCheck::kMaxFeedBytes);
    if (!run.exited0 || run.tooLarge) {
        return std::nullopt;
    }
    return std::move(run.body);
}
