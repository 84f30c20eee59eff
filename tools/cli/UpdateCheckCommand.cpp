/*
 * Implements `update-check`. It picks the feed address from --feed or the "IniURL" link, requires
 * http or https, checks the feed against the installed release, and reports one of four outcome
 * kinds. JSON always goes to stdout. Plain text goes to stdout only when the check learnt
 * something and to stderr otherwise. The exit status is 0 only for up-to-date or a new release.
 */
#include "UpdateCheckCommand.h"

#include "CliExit.h"
#include "JsonText.h"
#include "common/MakerLinks.h"
#include "platform/base/CommandValues.h"
#include "update/ReleaseFeed.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace {

const char* kindName(ReleaseOutcome::Kind kind) {
    switch (kind) {
    case ReleaseOutcome::Kind::NoNetwork:
        return "no-network";
    case ReleaseOutcome::Kind::Unreadable:
        return "unreadable";
    case ReleaseOutcome::Kind::UpToDate:
        return "up-to-date";
    case ReleaseOutcome::Kind::NewRelease:
        return "new-release";
    }
    // Reached only for a value outside the four listed kinds.
    return "";
}

} // namespace

UpdateCheckCommand::UpdateCheckCommand(CLI::App& app) {
    CLI::App* check = app.add_subcommand("update-check", "Look for a newer release");
    check->add_option("--feed", m_feed, "The release description's address (http or https)");
    check->add_flag("--json", m_json, "Print a JSON object");
    check->callback([this] { throw CliExit(run()); });
}

int UpdateCheckCommand::run() const {
    // A missing link gives an empty string, which fails isWebAddress and ends as a usage error.
    const std::string feed = m_feed.empty() ? MakerLinks::GetUrl("IniURL").value_or("") : m_feed;
    if (!CommandValues::isWebAddress(feed)) {
        std::cerr << "tidewell-cli: the release feed must be an http or https address\n";
        return CliExit::kUsage;
    }
    const ReleaseOutcome outcome = ReleaseFeed::check(feed, ReleaseCheck::installedRelease());
    // A check that learnt nothing is not a success, and says so as an error.
    const bool learnt = outcome.kind == ReleaseOutcome::Kind::UpToDate ||
                        outcome.kind == ReleaseOutcome::Kind::NewRelease;
    if (m_json) {
        nlohmann::ordered_json json{{"result", kindName(outcome.kind)}};
        // version and features are added only for a new release.
        if (outcome.kind == ReleaseOutcome::Kind::NewRelease) {
            json["version"] = outcome.version;
            json["features"] = outcome.features;
        }
        std::cout << JsonText::dump(json) << '\n';
    } else if (learnt) {
        std::cout << ReleaseCheck::describe(outcome) << '\n';
    } else {
        std::cerr << "tidewell-cli: " << ReleaseCheck::describe(outcome) << '\n';
    }
    // JSON output also exits 1 when the check learnt nothing.
    return learnt ? 0 : 1;
}
