#include "ShredCommand.h"

#include "CliExit.h"
#include "JsonText.h"
#include "common/PrivilegedRemoval.h"
#include "common/RemovalSummary.h"
#include "shredder/ShredEngine.h"
#include "shredder/ShredExpansion.h"

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <stop_token>
#include <thread>

namespace {

// The shell's status for a program ended by Ctrl-C.
constexpr int kInterruptedStatus = 128 + SIGINT;

// Erases items through the engine; Ctrl-C or a termination request stops it cleanly: the
// running child gets SIGTERM and the run ends after it. Answers the results of the items
// reached, in order.
std::vector<ShredItem> erase(FileRemover& remover, const std::vector<ShredItem>& items, int passes,
                             bool& interrupted) {
    // Blocked for the rest of the program, so a late Ctrl-C cannot cut the results short.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::stop_source stop;
    // The signals are awaited on a thread of their own: stopping the engine takes locks,
    // which a signal handler must not.
    std::jthread watch([&](const std::stop_token& done) {
        const timespec interval{0, 100'000'000};
        while (!done.stop_requested()) {
            if (::sigtimedwait(&stopSignals, nullptr, &interval) > 0) {
                stop.request_stop();
                return;
            }
        }
    });
    ShredEngine engine(remover);
    if (passes != 0) {
        engine.setEraserTimes(passes);
    }
    engine.benginToTraskWithArr(items, stop.get_token());
    watch.request_stop();
    watch.join();
    interrupted = stop.stop_requested();
    return engine.results();
}

// The result of an item a stop kept the engine from reaching.
const ShredItem& unreached() {
    static const ShredItem item = [] {
        ShredItem made;
        made.failStr = "Fail";
        made.reason = "not reached before the stop";
        return made;
    }();
    return item;
}

void printItems(const nlohmann::ordered_json& items, bool json) {
    if (json) {
        std::cout << JsonText::dump({{"items", items}}) << '\n';
        return;
    }
    for (const auto& item : items) {
        if (item.contains("result")) {
            std::cout << item["result"].get<std::string>() << '\t';
        } else {
            std::cout << item["bytes"].get<std::int64_t>() << '\t'
                      << (item["dir"].get<bool>() ? "folder" : "file") << '\t';
        }
        std::cout << item["path"].get<std::string>() << '\n';
    }
}

} // namespace

ShredCommand::ShredCommand(CLI::App& app, PrivilegedRemoval& removal) : m_removal(removal) {
    CLI::App* command = app.add_subcommand("shred", "Securely erase files and folders");
    command->add_option("PATH", m_paths, "Files or folders to erase")->required();
    command->add_option("--passes", m_passes, "Overwrite passes (default: the app's setting)")
        ->check(CLI::IsMember({1, 3, 7, 35}));
    command->add_flag("--yes", m_yes, "Erase; without it only list what would be erased");
    command->add_flag("--json", m_json, "Print a JSON object");
    command->callback([this] { throw CliExit(run()); });
}

int ShredCommand::run() const {
    std::vector<ShredExpansion::Choice> choices;
    std::vector<ShredItem> items;
    bool anyFailed = false;
    for (const std::string& path : m_paths) {
        choices.push_back(ShredExpansion::choose(path));
        const ShredExpansion::Choice& choice = choices.back();
        if (!choice.refusal.empty()) {
            std::cerr << "tidewell-cli: " << path << ": " << choice.refusal << '\n';
            anyFailed = true;
        }
        items.insert(items.end(), choice.items.begin(), choice.items.end());
    }

    bool interrupted = false;
    const std::vector<ShredItem> results =
        m_yes && !items.empty() ? erase(m_removal.fileRemover(), items, m_passes, interrupted)
                                : std::vector<ShredItem>{};
    if (interrupted) {
        const std::size_t left = items.size() - results.size();
        std::cerr << "tidewell-cli: stopped; " << RemovalSummary::counted(left, "item", "items")
                  << (left == 1 ? " was" : " were") << " not reached\n";
    }

    auto output = nlohmann::ordered_json::array();
    std::size_t next = 0;
    for (const ShredExpansion::Choice& choice : choices) {
        if (!choice.refusal.empty()) {
            if (m_yes) {
                output.push_back({{"path", choice.path}, {"result", "Fail"}});
            }
            continue;
        }
        for (const ShredItem& item : choice.items) {
            if (!m_yes) {
                output.push_back({{"path", item.url}, {"bytes", item.size}, {"dir", item.isDir}});
                continue;
            }
            // An item a stop kept the engine from reaching is untouched: not erased.
            const ShredItem& result = next < results.size() ? results[next++] : unreached();
            nlohmann::ordered_json row = {{"path", item.url}, {"result", result.failStr}};
            if (result.failStr != "Success") {
                anyFailed = true;
                row["reason"] = result.reason;
                std::cerr << "tidewell-cli: " << item.url << ": " << result.reason << '\n';
            }
            output.push_back(std::move(row));
        }
    }
    printItems(output, m_json);
    return interrupted ? kInterruptedStatus : anyFailed ? 1 : 0;
}
