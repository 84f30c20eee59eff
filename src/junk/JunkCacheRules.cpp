/*
 * Decides for a cache entry whether it is offered ticked, offered unticked or withheld, from one
 * rule table read top down where the first match wins. Plain patterns are matched against
 * top-level entry names by forEntry. "ENTRY/PATTERN" rules are matched against names inside that
 * entry by forEntryOf, which falls back to the entry's own plain rule. Rules marked plasmaOnly
 * count only during a Plasma session. Anything unmatched is offered ticked. isSplit and
 * splitEntries tell callers which entries have rules for their contents.
 */
#include "junk/JunkCacheRules.h"

#include <algorithm>
#include <fnmatch.h>
#include <string>

using Offer = JunkCacheRules::Offer;

namespace {

struct Rule {
    // The part before the first slash must equal the entry name; the part after is matched with
    // fnmatch against names inside it.
    std::string_view pattern; // a file-name pattern, or "ENTRY/PATTERN"
    Offer offer;
    std::string_view reason;
    // Outside a Plasma session these rules are skipped, so their entries fall through to later
    // rules or to Ticked.
    bool plasmaOnly = false; // while a Plasma session runs
};

// First match wins.
constexpr Rule kRules[] = {
    {"obexd", Offer::No, "files received over Bluetooth are saved here"},
    {"sessions", Offer::No, "saved desktop sessions (Xfce), a user setting"},
    {"evolution", Offer::No, "offline mail that may not have reached the server yet"},
    {"libvirt", Offer::No, "logs and sockets of the user's running virtual machines"},
    {"kioexec", Offer::No, "copies of remote files that are open for editing"},
    {"pypoetry", Offer::No, "project virtual environments, not rebuilt by themselves"},
    {"ms-playwright", Offer::No, "browsers installed for tests, not fetched again by themselves"},
    {"puppeteer", Offer::No, "a browser installed for tests, not fetched again by itself"},
    {"Cypress", Offer::No, "the test runner's own program, not fetched again by itself"},
    {"tmp", Offer::No, "an application's temporary folder, which it may be using"},
    {"ibus", Offer::No, "the input method's sockets and the words it has learned"},
    {"rclone", Offer::No, "files written to a mounted remote that may not be uploaded yet"},
    {"huggingface/token", Offer::No, "the access token of the user's account"},
    {"huggingface/stored_tokens", Offer::No, "the user's saved access tokens"},
    {"JetBrains", Offer::No, "the IDEs' indexes and the local history of the user's edits"},
    {"Google/AndroidStudio*", Offer::No, "the IDE's indexes and local history"},
    {"deno/location_data", Offer::No, "web storage of scripts: data they saved"},
    {"tracker3", Offer::No, "the desktop search's database, kept open while it runs"},
    {"plasmashell", Offer::No, "the running desktop shell's caches", true},
    {"kwin", Offer::No, "the running window manager's caches", true},
    {"ksycoca*", Offer::No, "the running desktop's service database", true},
    {"*.kcache", Offer::No, "icon caches mapped by the running desktop", true},
    {"qtshadercache-*", Offer::No, "shaders of the running desktop", true},
    {"mesa_shader_cache*", Offer::Unticked, "shaders: games and the desktop stutter until rebuilt"},
    {"nvidia/GLCache", Offer::Unticked, "shaders: games and the desktop stutter until rebuilt"},
    {"spotify", Offer::Unticked, "offline music, fetched again only over the network"},
    {"huggingface", Offer::Unticked, "downloaded models, large to fetch again"},
    {"torch", Offer::Unticked, "downloaded models, large to fetch again"},
    {"whisper", Offer::Unticked, "downloaded speech models, large to fetch again"},
    {"bazel", Offer::Unticked, "build outputs, long to rebuild"},
    {"ccache", Offer::Unticked, "compiler results, long to rebuild"},
    {"go-build", Offer::Unticked, "build results, long to rebuild"},
};

bool matches(std::string_view pattern, std::string_view name) {
    // FNM_PERIOD keeps a wildcard from matching a leading dot, so "*.kcache" does not match
    // ".old.kcache"; the copies give fnmatch terminated strings.
    return ::fnmatch(std::string(pattern).c_str(), std::string(name).c_str(), FNM_PERIOD) == 0;
}

bool applies(const Rule& rule, bool plasmaSession) {
    return !rule.plasmaOnly || plasmaSession;
}

// The entry part of a splitting rule, or nothing.
std::string_view splitPart(const Rule& rule) {
    const auto slash = rule.pattern.find('/');
    // A pattern without a slash gives an empty part, which marks it as a plain rule.
    return slash == std::string_view::npos ? std::string_view() : rule.pattern.substr(0, slash);
}

} // namespace

Offer JunkCacheRules::forEntry(std::string_view name, bool plasmaSession) {
    for (const Rule& rule : kRules) {
        // Split rules are passed over here, so "huggingface" as an entry is offered unticked by
        // its plain rule.
        if (splitPart(rule).empty() && applies(rule, plasmaSession) &&
            matches(rule.pattern, name)) {
            return rule.offer;
        }
    }
    return Offer::Ticked;
}

Offer JunkCacheRules::forEntryOf(std::string_view entry, std::string_view name,
                                 bool plasmaSession) {
    for (const Rule& rule : kRules) {
        const std::string_view split = splitPart(rule);
        if (!split.empty() && applies(rule, plasmaSession) && split == entry &&
            matches(rule.pattern.substr(split.size() + 1), name)) {
            return rule.offer;
        }
    }
    // A name with no split rule gets the entry's verdict: forEntryOf("huggingface", "models")
    // gives Unticked, and forEntryOf("nvidia", "other") gives Ticked, since no plain rule names
    // nvidia.
    return forEntry(entry, plasmaSession);
}

bool JunkCacheRules::isSplit(std::string_view name) {
    return std::any_of(std::begin(kRules), std::end(kRules),
                       [&](const Rule& rule) { return splitPart(rule) == name; });
}

std::vector<std::string_view> JunkCacheRules::splitEntries() {
    std::vector<std::string_view> entries;
    for (const Rule& rule : kRules) {
        const std::string_view split = splitPart(rule);
        // Each entry is listed once, in table order: huggingface, Google, deno, nvidia.
        if (!split.empty() && std::find(entries.begin(), entries.end(), split) == entries.end()) {
            entries.push_back(split);
        }
    }
    return entries;
}
