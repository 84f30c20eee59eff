#pragma once

#include "platform/removal/FileRemover.h"
#include "uninstall/AppItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

class RemovalExecutor;

// Removes the ticked entries of the chosen items: an item's own entry through its owner
// (package manager, Flatpak, Snap; AppImages and unowned entries as files), every other
// entry through the removal job, each path once. When the owner refuses, the item's other
// entries stay too, so an application that is still installed keeps its settings.
class UninstallRemoval {
public:
    using Entries = std::vector<std::shared_ptr<AppItem>>;

    struct Failure {
        std::string path;
        std::string reason;
    };
    struct Report {
        std::uint64_t freedBytes = 0;
        std::vector<Failure> failures;
    };
    // After each entry: the entry, how its removal ended, and how many of all are done.
    using Progress =
        std::function<void(const AppItem& entry, const RemovalResult& result, int done, int all)>;

    // ticked: per chosen item its ticked entries, the item's own entry first when ticked.
    static Report run(const std::vector<Entries>& ticked, const Progress& progress,
                      FileRemover& remover, const std::stop_token& stop = {});
    static Report run(const std::vector<Entries>& ticked, const Progress& progress,
                      RemovalExecutor& executor, const std::stop_token& stop = {});

    // Each path once, in order.
    static std::vector<Entries> withoutRepeats(const std::vector<Entries>& ticked);
};
