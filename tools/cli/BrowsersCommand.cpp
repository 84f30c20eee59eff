/*
 * Registers `browsers`, which lists, and its child `clean`. Both start from search(), which loads
 * the browser catalogue and returns one row per browser install, each holding its categories; a
 * missing catalogue ends with status 1. list() prints every row as text or as JSON. clean()
 * narrows the rows and sets their ticks through choose(). It then either previews without changing
 * anything or, with --yes, refuses while a chosen browser runs, removes files through the shared
 * PrivilegedRemoval, frees its authorization and reports the summary.
 */
#include "BrowsersCommand.h"

#include "CliExit.h"
#include "JsonText.h"
#include "common/PrivilegedRemoval.h"
#include "internet/BrowserCatalogue.h"
#include "internet/BrowserSearch.h"
#include "internet/BrowserTicks.h"
#include "internet/InternetClean.h"
#include "internet/RunningBrowsers.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// nullopt stands for a missing catalogue, after the message has been printed; both callers turn it
// into status 1.
std::optional<BrowserRows> search() {
    const auto catalogue = BrowserCatalogue::load();
    if (!catalogue) {
        std::cerr << "tidewell-cli: the browser catalogue EraserHistory.plist is missing\n";
        return std::nullopt;
    }
    return BrowserSearch::getBrowserArr(*catalogue);
}

// "database" is null when a category has no database file, and "ticked" is true for any nonzero
// isSelect.
Json browserJson(const BrowserRow& browser) {
    Json categories = Json::array();
    for (const auto& category : browser.chrArr) {
        categories.push_back(
            {{"name", category->name},
             {"path", category->path.string()},
             {"database",
              category->database.empty() ? Json(nullptr) : Json(category->database.string())},
             {"measure", category->size},
             {"ticked", category->isSelect != 0}});
    }
    return {{"name", browser.name},
            {"key", browser.key},
            {"install", browser.install},
            {"profile", browser.profile.string()},
            {"categories", categories}};
}

// With tickedOnly, as in the preview, unticked categories are skipped; a ticked one is marked [x].
void printCategories(const BrowserRow& browser, bool tickedOnly) {
    for (const auto& category : browser.chrArr) {
        if (!tickedOnly || category->isSelect != 0) {
            // A category that empties a database names that file.
            const auto& where = category->database.empty() ? category->path : category->database;
            std::cout << "  [" << (category->isSelect != 0 ? 'x' : ' ') << "] " << category->name
                      << ": " << category->size << '\t' << where.string() << '\n';
        }
    }
}

void printBrowser(const BrowserRow& browser) {
    std::cout << browser.name << " (" << browser.key << ", " << browser.install << ") "
              << browser.profile.string() << '\n';
}

} // namespace

BrowsersCommand::BrowsersCommand(CLI::App& app, PrivilegedRemoval& removal) : m_removal(removal) {
    CLI::App* browsers = app.add_subcommand("browsers", "List or clean browser data");
    browsers->add_flag("--json", m_json, "Print a JSON object");
    browsers->callback([this] { throw CliExit(this->list()); });
    CLI::App* clean = browsers->add_subcommand("clean", "Clean one browser's data");
    clean->add_option("KEY", m_key, "The browser's key (\"Google Chrome\", \"Firefox\", ...)")
        ->required();
    // When --install is left out it stays empty and matches every install of the key.
    clean->add_option("--install", m_install, "Which install: native, flatpak or snap")
        ->check(CLI::IsMember({"native", "flatpak", "snap"}));
    clean->add_option("--category", m_categories, "Clean this category (default: the ticked ones)");
    clean->add_flag("--yes", m_yes, "Really clean; without it only list what would be cleaned");
    clean->callback([this] { throw CliExit(this->clean()); });
}

int BrowsersCommand::list() const {
    const auto rows = search();
    if (!rows) {
        return 1;
    }
    if (m_json) {
        Json browsers = Json::array();
        for (const auto& row : *rows) {
            browsers.push_back(browserJson(*row));
        }
        std::cout << JsonText::dump({{"browsers", browsers}}) << '\n';
        return 0;
    }
    for (const auto& row : *rows) {
        printBrowser(*row);
        printCategories(*row, false);
    }
    return 0;
}

// Appends to chosen without clearing it; clean() passes an empty vector.
int BrowsersCommand::choose(const BrowserRows& rows, BrowserRows& chosen) const {
    for (const auto& row : rows) {
        // One key installed in several ways, say native and flatpak, yields one row each unless
        // --install narrows it.
        if (row->key == m_key && (m_install.empty() || row->install == m_install)) {
            chosen.push_back(row);
        }
    }
    if (chosen.empty()) {
        std::cerr << "tidewell-cli: no browser " << m_key
                  << (m_install.empty() ? "" : " installed as " + m_install) << " was found\n";
        return CliExit::kUsage;
    }
    // Names are checked only against the first chosen row's categories; one unknown name fails
    // with 2 before any tick changes.
    for (const std::string& name : m_categories) {
        const bool known =
            std::any_of(chosen.front()->chrArr.begin(), chosen.front()->chrArr.end(),
                        [&](const auto& category) { return category->name == name; });
        if (!known) {
            std::cerr << "tidewell-cli: " << m_key << " has no category " << name << '\n';
            return CliExit::kUsage;
        }
    }
    // Without --category the ticks stay as loaded; with it, exactly the named categories are
    // ticked and all others unticked, on every chosen row.
    for (const auto& row : chosen) {
        for (const auto& category : row->chrArr) {
            if (!m_categories.empty()) {
                category->isSelect =
                    std::count(m_categories.begin(), m_categories.end(), category->name) != 0;
            }
        }
        // The row's own tick is recomputed from its categories after they change.
        row->isSelect = BrowserTicks::stateOf(*row);
    }
    return 0;
}

int BrowsersCommand::clean() const {
    const auto rows = search();
    if (!rows) {
        return 1;
    }
    BrowserRows chosen;
    if (const int status = choose(*rows, chosen); status != 0) {
        return status;
    }
    // The preview shows only ticked categories and returns 0.
    if (!m_yes) {
        for (const auto& row : chosen) {
            printBrowser(*row);
            printCategories(*row, true);
        }
        std::cout << "Nothing was changed (run again with --yes to clean)\n";
        return 0;
    }
    // The running check comes only with --yes; if any chosen browser runs, nothing is removed and
    // the status is 1.
    const auto running = RunningBrowsers::collect(chosen, RunningApplications::processes(), false);
    if (!running.empty()) {
        std::cerr << "tidewell-cli: " << running.message() << '\n';
        return 1;
    }
    PrivilegedRemoval& authorization = m_removal;
    // Each path to remove goes through the shared PrivilegedRemoval.
    const RemovalSummary summary =
        InternetClean::cleanBrowserFiles(chosen, [&](const auto& path, const auto& found) {
            return authorization.removePath(path, found);
        });
    // Authorization is released once the clean ends, before anything is reported.
    authorization.freeAuthorization();
    for (const std::string& reason : summary.reasons()) {
        std::cerr << "tidewell-cli: could not clean " << reason << '\n';
    }
    // After cleaning, every category is printed, ticked or not.
    for (const auto& row : chosen) {
        printBrowser(*row);
        printCategories(*row, false);
    }
    std::cout << summary.heading(InternetClean::kEndWording) << ": " << summary.freedText()
              << " freed\n";
    // Status 1 when anything stayed, even if some space was freed.
    return summary.anyStayed() ? 1 : 0;
}
