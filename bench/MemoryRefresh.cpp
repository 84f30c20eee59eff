// The CPU cost of one Memory Manager refresh with many processes running, next to the cost
// of `ps aux` over the same processes.
//   tidewell-bench-memory [--processes N] [--refreshes N]
#include "memory/TaskManagerList.h"
#include "platform/desktop/DesktopCatalogue.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double processCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double childrenCpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A desktop entry of the user's, in a folder of its own that the catalogue reads.
std::string writeEntry() {
    char folder[] = "/tmp/tidewell-bench-memory-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        return {};
    }
    const std::string applications = std::string(folder) + "/applications";
    ::mkdir(applications.c_str(), 0700);
    std::string entry = applications + "/org.tidewell.Bench.desktop";
    if (FILE* file = std::fopen(entry.c_str(), "w")) {
        std::fputs("[Desktop Entry]\nType=Application\nName=Bench\nExec=bench\n", file);
        std::fclose(file);
    }
    ::setenv("XDG_DATA_HOME", folder, 1);
    return entry;
}

// Sleeping children with the environment of this program; every 50th was started from the
// desktop entry, as a launcher would.
std::vector<pid_t> spawnSleepers(int count, const std::string& entry) {
    std::vector<pid_t> children;
    for (int index = 0; index < count; ++index) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (index % 50 == 0) {
                ::setenv("GIO_LAUNCHED_DESKTOP_FILE", entry.c_str(), 1);
                ::setenv("GIO_LAUNCHED_DESKTOP_FILE_PID", std::to_string(::getpid()).c_str(), 1);
            }
            ::execl("/bin/sleep", "sleep", "600", nullptr);
            ::_exit(127);
        }
        children.push_back(pid);
    }
    return children;
}

double psAuxCpuMs(int runs) {
    const double before = childrenCpuMs();
    for (int run = 0; run < runs; ++run) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            ::execlp("ps", "ps", "aux", nullptr);
            ::_exit(127);
        }
        ::waitpid(pid, nullptr, 0);
    }
    return (childrenCpuMs() - before) / runs;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"CPU cost of one Memory Manager refresh", "tidewell-bench-memory"};
    int processes = 500;
    int refreshes = 50;
    app.add_option("--processes", processes, "Sleeping children to start");
    app.add_option("--refreshes", refreshes, "Refreshes to time");
    CLI11_PARSE(app, argc, argv);

    const std::string entry = writeEntry();
    const std::vector<pid_t> children = spawnSleepers(processes, entry);
    ::usleep(300000); // let every child reach its exec

    double start = processCpuMs();
    const DesktopCatalogue catalogue = DesktopCatalogue::load();
    const double catalogueMs = processCpuMs() - start;

    // The screen keeps what it learnt about each process from one refresh to the next.
    RunningApplications::Memo memo;
    TaskManagerList list;
    start = processCpuMs();
    list.apply(TaskManagerList::take(catalogue, &memo));
    const double firstMs = processCpuMs() - start;
    std::size_t listed = 0;
    start = processCpuMs();
    for (int refresh = 0; refresh < refreshes; ++refresh) {
        list.apply(TaskManagerList::take(catalogue, &memo));
        listed = list.allApplications().size();
    }
    const double refreshMs = (processCpuMs() - start) / refreshes;
    const double psMs = psAuxCpuMs(10);

    for (const pid_t pid : children) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // Exactly what writeEntry() made goes again.
    if (!entry.empty()) {
        const std::filesystem::path applications = std::filesystem::path(entry).parent_path();
        ::unlink(entry.c_str());
        ::rmdir(applications.c_str());
        ::rmdir(applications.parent_path().c_str());
    }
    std::printf("processes: %d sleeping children, %zu applications listed\n", processes, listed);
    std::printf("applications folders read once: %.2f ms CPU; first look at every process: "
                "%.2f ms CPU\n",
                catalogueMs, firstMs);
    std::printf("one refresh: %.2f ms CPU (limit 5 ms); ps aux: %.2f ms CPU\n", refreshMs, psMs);
    std::printf("RATIO memory refresh CPU: tidewell/ps-aux %.2f\n", refreshMs / psMs);
    if (refreshMs >= 5.0) {
        std::printf("OVER LIMIT: one refresh took %.2f ms of CPU, more than 5 ms\n", refreshMs);
    }
    return 0;
}
