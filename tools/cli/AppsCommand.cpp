/*
 * Adds an "apps" subcommand to a CLI11 command line, with "related" and "remove" below it. It
 * lists applications, widgets or plug-ins from AppInventory, shows an item's leftovers from
 * RelatedAppFilesScanner, and uninstalls through UninstallRemoval. Parsing fills the member
 * options, and each callback runs its action and throws a CliExit carrying the exit code. related
 * and remove share find, which treats the first entry it returns as the item and the rest as
 * leftovers. remove only prints what would go unless --yes is given.
 */
#include "AppsCommand.h"

#include "CliExit.h"
#include "JsonText.h"
#include "common/CommUti.h"
#include "common/PrivilegedRemoval.h"
#include "uninstall/UninstallRemoval.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// The position in this list is the kind flag passed to AppInventory::listAll. flagOf and itemJson
// both rely on this order.
const std::vector<std::string> kKinds = {"applications", "widgets", "plugins"};

int flagOf(const std::string& kind) {
    // A name not in kKinds gives 3; --kind is checked with IsMember, so only listed names arrive
    // through it.
    return static_cast<int>(std::find(kKinds.begin(), kKinds.end(), kind) - kKinds.begin());
}

void measure(AppItem& item) {
    // Bytes are measured first because the size text is derived from them.
    item.bytes = RelatedAppFilesScanner::itemBytes(item);
    item.size = CommUti::convertVolSpace(item.bytes);
}

Json itemJson(const AppItem& item) {
    return {{"name", item.name},
            {"id", item.bundleID},
            {"path", item.filePath},
            {"kind", kKinds[std::min<std::size_t>(static_cast<std::size_t>(item.kind), 2)]},
            {"owner", std::string(PackageOwner::kindName(item.owner.kind))},
            {"version", item.bundleVersion},
            {"bytes", item.bytes},
            {"size", item.size}};
}

std::string ownerText(const PackageOwner& owner) {
    std::string text(PackageOwner::kindName(owner.kind));
    // The kind name alone when the owner has no name, otherwise the kind name, a space and the
    // name.
    return owner.name.empty() ? text : text + " " + owner.name;
}

} // namespace

AppsCommand::AppsCommand(CLI::App& app, PrivilegedRemoval& removal) : m_removal(removal) {
    CLI::App* apps =
        app.add_subcommand("apps", "List and uninstall applications, widgets and plug-ins");
    apps->add_option("--kind", m_kind, "What to list: applications (default), widgets or plugins")
        ->check(CLI::IsMember(kKinds));
    apps->add_flag("--json", m_json, "Print a JSON object");
    apps->callback([this, apps] {
        // With "related" or "remove" given, this callback does not also run the listing.
        if (apps->get_subcommands().empty()) {
            throw CliExit(list());
        }
    });
    CLI::App* related = apps->add_subcommand("related", "Show an item's leftovers");
    related->add_option("ID-OR-PATH", m_item, "Desktop-file ID, Flatpak or Snap ID, or path")
        ->required();
    // Shares m_json with the apps --json flag.
    related->add_flag("--json", m_json, "Print a JSON object");
    related->callback([this] { throw CliExit(this->related()); });
    CLI::App* remove = apps->add_subcommand("remove", "Uninstall an item and its leftovers");
    remove->add_option("ID-OR-PATH", m_item, "Desktop-file ID, Flatpak or Snap ID, or path")
        ->required();
    remove->add_flag("--keep-related", m_keepRelated, "Remove only the item itself");
    // Without --yes, m_yes stays false and remove only prints what would go.
    remove->add_flag("--yes", m_yes, "Really remove; without it only show what would go");
    remove->callback([this] { throw CliExit(this->remove()); });
}

int AppsCommand::list() const {
    const auto items = AppInventory::listAll(flagOf(m_kind));
    Json rows = Json::array();
    for (const auto& item : items) {
        measure(*item);
        if (m_json) {
            rows.push_back(itemJson(*item));
        } else {
            std::cout << item->name << '\t' << item->bundleID << '\t' << ownerText(item->owner)
                      << '\t' << item->bundleVersion << '\t' << item->size << '\t' << item->filePath
                      << '\n';
        }
    }
    if (m_json) {
        std::cout << JsonText::dump({{"items", rows}}) << '\n';
    }
    return 0;
}

RelatedAppFilesScanner::Items AppsCommand::find() const {
    // Searches applications, then widgets, then plug-ins; the first kind holding a match wins.
    for (int flag = 0; flag < 3; ++flag) {
        const auto items = AppInventory::listAll(flag);
        const auto found = std::find_if(items.begin(), items.end(), [this](const auto& item) {
            // Matches either the ID or the exact file path given on the command line.
            return item->bundleID == m_item || item->filePath == m_item;
        });
        if (found == items.end()) {
            continue;
        }
        std::vector<RelatedAppFilesScanner::Names> others;
        for (const auto& item : items) {
            // Every other item of the same kind is passed to the scanner by name alongside the
            // found item.
            if (item != *found) {
                others.push_back(RelatedAppFilesScanner::namesOf(*item));
            }
        }
        return RelatedAppFilesScanner::relatedFilesToApplicationAtPath(**found, others);
    }
    std::cerr << "tidewell-cli: no application, widget or plug-in " << m_item << '\n';
    // When no kind holds a match, the message goes to stderr and the usage exit code is thrown.
    throw CliExit(CliExit::kUsage);
}

int AppsCommand::related() const {
    const auto entries = find();
    if (!m_json) {
        std::cout << entries.front()->name << '\t' << ownerText(entries.front()->owner) << '\t'
                  << entries.front()->size << '\t' << entries.front()->filePath << '\n';
        for (std::size_t index = 1; index < entries.size(); ++index) {
            // A leftover is marked [x] when the scanner ticked it, and tagged when it holds user
            // data.
            std::cout << "  [" << (entries[index]->ticked ? 'x' : ' ') << "] "
                      << entries[index]->size << '\t' << entries[index]->filePath
                      << (entries[index]->holdsUserData ? "\t(holds your data)" : "") << '\n';
        }
        return 0;
    }
    Json related = Json::array();
    // Index 0 is the item itself and is printed under "item", so the related array starts at index
    // 1.
    for (std::size_t index = 1; index < entries.size(); ++index) {
        related.push_back({{"path", entries[index]->filePath},
                           {"bytes", entries[index]->bytes},
                           {"ticked", entries[index]->ticked},
                           {"user_data", entries[index]->holdsUserData}});
    }
    std::cout << JsonText::dump({{"item", itemJson(*entries.front())}, {"related", related}})
              << '\n';
    return 0;
}

int AppsCommand::remove() const {
    auto entries = find();
    // Keeps the item and, without --keep-related, only ticked leftovers. For entries item, A
    // ticked and B unticked, B goes; with --keep-related only the item remains. Reading
    // entries.front() during erase_if works because the front entry is never erased and so never
    // moves.
    std::erase_if(entries, [this, &entries](const auto& entry) {
        return entry != entries.front() && (m_keepRelated || !entry->ticked);
    });
    if (!m_yes) {
        std::cout << "would uninstall " << entries.front()->name << " ("
                  << ownerText(entries.front()->owner) << ")\t" << entries.front()->filePath
                  << '\n';
        for (std::size_t index = 1; index < entries.size(); ++index) {
            std::cout << "would remove " << entries[index]->size << '\t' << entries[index]->filePath
                      << '\n';
        }
        std::cout << "(run again with --yes to remove)\n";
        return 0;
    }
    // Every removal failure is reported on stderr, one line per path.
    const auto report = UninstallRemoval::run({entries}, {}, m_removal.fileRemover());
    for (const auto& failure : report.failures) {
        std::cerr << "tidewell-cli: could not remove " << failure.path << ": " << failure.reason
                  << '\n';
    }
    std::cout << "Removed " << CommUti::convertVolSpace(report.freedBytes) << '\n';
    // Exits 1 if any path failed, even though the freed total, printed above regardless, covers
    // what did go.
    return report.failures.empty() ? 0 : 1;
}
