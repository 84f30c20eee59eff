/*
 * Registers `junk` with `scan` and `clean`. Both start from scanAndTick(), which runs the shared
 * FastCleanScanFile and, when --category is given, re-ticks items by category index. scan prints
 * the categories and items as text or JSON. clean either lists what would go or removes the ticked
 * items through a FastCleanFileNode that wraps the shared PrivilegedRemoval. After removing, it
 * frees authorization and reports each failure.
 */
#include "JunkCommand.h"

#include "CliExit.h"
#include "JsonText.h"
#include "common/CommUti.h"
#include "common/PrivilegedRemoval.h"
#include "junk/FastCleanFileNode.h"
#include "junk/JunkClean.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// "ticked" is true only when selectState is exactly 1.
Json itemJson(const JunkTreeNode& item) {
    return {{"path", item.path},
            {"name", item.title},
            {"size", item.size},
            {"bytes", item.bytes},
            {"ticked", item.selectState == 1}};
}

// The headline's figure: the categories' exact bytes added up.
std::string totalOf(const FastCleanScanFile::Categories& categories) {
    std::uint64_t total = 0;
    for (const auto& category : categories) {
        // Adds exact bytes rather than the rounded size texts, so the total does not gather
        // rounding error.
        total += category->bytes;
    }
    return CommUti::convertVolSpace(total);
}

void printPlain(const FastCleanScanFile::Categories& categories) {
    for (std::size_t index = 0; index < categories.size(); ++index) {
        const JunkTreeNode& category = *categories[index];
        // The printed index is the number --category takes, 0 to 4.
        std::cout << index << ' ' << category.title << ": " << category.size << '\n';
        for (const auto& item : category.detailChildren) {
            std::cout << "  [" << (item->selectState == 1 ? 'x' : ' ') << "] " << item->size << '\t'
                      << item->path << '\n';
        }
    }
    std::cout << "Total: " << totalOf(categories) << '\n';
}

} // namespace

JunkCommand::JunkCommand(CLI::App& app, PrivilegedRemoval& removal) : m_removal(removal) {
    CLI::App* junk = app.add_subcommand("junk", "Find and remove junk files");
    // Accepts at most one of scan or clean; `junk` alone is accepted and has no callback of its
    // own.
    junk->require_subcommand(0, 1);
    CLI::App* scan = junk->add_subcommand("scan", "List the junk categories and their items");
    scan->add_flag("--json", m_json, "Print a JSON object");
    scan->callback([this] { throw CliExit(this->scan()); });
    CLI::App* clean = junk->add_subcommand("clean", "Remove the ticked junk items");
    clean->add_option("--category", m_categories, "Remove every item of this category (0-4)")
        ->check(CLI::Range(0, 4));
    clean->add_flag("--yes", m_yes, "Really remove; without it only list what would go");
    clean->callback([this] { throw CliExit(this->clean()); });
}

FastCleanScanFile::Categories JunkCommand::scanAndTick() const {
    // The scanner is a shared instance; the category list is fetched before the scan and the ticks
    // below are set after it, so they replace any ticks the scan left.
    FastCleanScanFile& scanner = FastCleanScanFile::shareInstall();
    auto categories = scanner.getAllList();
    scanner.beginScan();
    // Without --category the ticks stay as scanned; with it, every item of the named categories is
    // ticked and all other items unticked, e.g. `--category 1 --category 3` ticks only categories
    // 1 and 3.
    if (!m_categories.empty()) {
        for (std::size_t index = 0; index < categories.size(); ++index) {
            const bool chosen = std::find(m_categories.begin(), m_categories.end(),
                                          static_cast<int>(index)) != m_categories.end();
            for (auto& item : categories[index]->detailChildren) {
                item->selectState = chosen ? 1 : 0;
            }
        }
    }
    return categories;
}

int JunkCommand::scan() const {
    const auto categories = scanAndTick();
    if (!m_json) {
        printPlain(categories);
        return 0;
    }
    Json list = Json::array();
    for (std::size_t index = 0; index < categories.size(); ++index) {
        const JunkTreeNode& category = *categories[index];
        Json items = Json::array();
        for (const auto& item : category.detailChildren) {
            items.push_back(itemJson(*item));
        }
        list.push_back({{"index", index},
                        {"title", category.key},
                        {"size", category.size},
                        {"bytes", category.bytes},
                        {"items", items}});
    }
    // "total" is the formatted text from totalOf, not a number.
    std::cout << JsonText::dump({{"categories", list}, {"total", totalOf(categories)}}) << '\n';
    return 0;
}

int JunkCommand::clean() const {
    const auto categories = scanAndTick();
    // The preview lists the ticked items and adds up each category's exact total, then returns 0
    // with nothing removed.
    if (!m_yes) {
        std::uint64_t total = 0;
        for (const auto& category : categories) {
            for (const auto& item : category->detailChildren) {
                if (item->selectState == 1) {
                    std::cout << "would remove " << item->size << '\t' << item->path << '\n';
                }
            }
            total += JunkClean::exactTotal(*category, true);
        }
        std::cout << "Would clean "
                  << CommUti::longlongConvertVolSpace(static_cast<std::int64_t>(total))
                  << " (run again with --yes to remove)\n";
        return 0;
    }
    // Every removal goes through the shared PrivilegedRemoval.
    FastCleanFileNode node(m_removal);
    const auto report =
        JunkClean::cleanTicked(categories, [&node](const auto& path, const auto& found) {
            return node.removeFile(path, found);
        });
    // Administrator rights last only as long as the clean.
    m_removal.freeAuthorization();
    // Each failed path is reported; the status is 1 if any failed, while the bytes freed are still
    // printed.
    for (const auto& failure : report.failures) {
        std::cerr << "tidewell-cli: could not remove " << failure.path << ": " << failure.reason
                  << '\n';
    }
    std::cout << "Cleaned "
              << CommUti::longlongConvertVolSpace(static_cast<std::int64_t>(report.freedBytes))
              << '\n';
    return report.failures.empty() ? 0 : 1;
}
