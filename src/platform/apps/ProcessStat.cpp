/*
 * Reads one process's stat line and the system uptime from /proc below the Domains::system root.
 * read chains readSmall, parse and a PID check, while parse takes the PID from the start of the
 * line and counts later fields from the last ')'.
 */
#include "platform/apps/ProcessStat.h"

#include "platform/base/Domains.h"

#include <charconv>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// The whole of a small /proc file; nothing when it cannot be opened.
std::optional<std::string> readSmall(const std::string& path) {
    // Reads in 1024-byte chunks until read returns 0 or an error; an error after some data keeps
    // what was read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string text;
    char buffer[1024];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

// Skips leading spaces, then parses one number; fails on a non-digit or a value too large for
// Number, and advances text only on success.
template <typename Number> bool take(std::string_view& text, Number& number) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc()) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// Leaves text at the space after the last skipped field; fails when fewer than count fields
// remain.
bool skipFields(std::string_view& text, int count) {
    for (int i = 0; i < count; ++i) {
        const auto start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            return false;
        }
        const auto end = text.find(' ', start);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    }
    return true;
}

} // namespace

std::optional<ProcessStat> ProcessStat::parse(std::string_view text) {
    ProcessStat stat;
    const auto close = text.rfind(')');
    std::string_view head = text;
    if (close == std::string_view::npos || !take(head, stat.pid)) {
        return std::nullopt;
    }
    // After the name: 3 state, 4 ppid, 14 utime, 15 stime, 22 starttime, 23 vsize, 24 rss.
    std::string_view rest = text.substr(close + 1);
    // Skipping 9 after ppid passes fields 5 to 13 and skipping 6 passes 16 to 21, so the takes
    // land on 14, 15, 22, 23 and 24.
    if (!skipFields(rest, 1) || !take(rest, stat.ppid) || !skipFields(rest, 9) ||
        !take(rest, stat.userTicks) || !take(rest, stat.systemTicks) || !skipFields(rest, 6) ||
        !take(rest, stat.startTicks) || !take(rest, stat.virtualBytes) ||
        !take(rest, stat.residentPages)) {
        return std::nullopt;
    }
    return stat;
}

std::optional<ProcessStat> ProcessStat::read(int pid) {
    const auto text =
        readSmall(Domains::system("/proc").string() + "/" + std::to_string(pid) + "/stat");
    if (!text) {
        return std::nullopt;
    }
    auto stat = parse(*text);
    // A line naming another PID is refused, so the caller never gets another process's figures.
    if (stat && stat->pid != pid) {
        return std::nullopt;
    }
    return stat;
}

std::optional<double> ProcessStat::uptime() {
    const auto text = readSmall(Domains::system("/proc/uptime").string());
    if (!text) {
        return std::nullopt;
    }
    try {
        std::size_t used = 0;
        // stod reads only the first number of the file; the rest is ignored.
        const double seconds = std::stod(*text, &used);
        return used > 0 && seconds >= 0 ? std::optional<double>(seconds) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

long ProcessStat::clockTicksPerSecond() {
    const long ticks = ::sysconf(_SC_CLK_TCK);
    // Fallbacks when sysconf fails: 100 ticks per second, and 4096-byte pages below.
    return ticks > 0 ? ticks : 100;
}

long ProcessStat::pageSize() {
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? size : 4096;
}
