/*
 * Turns srm's arguments into SrmOptions: the first argument is a bundle of option letters, and
 * each later one is a path, "--", or "--expect PARENT,ITEM" naming the identities the next path
 * must still have. Any unusable argument ends parsing with a message in error and no options.
 */
#include "SrmOptions.h"

namespace {

bool applyLetter(SrmOptions& options, char letter, bool& schemeSet) {
    const auto scheme = [&](PassScheme::Kind kind) {
        // A scheme letter succeeds only as the first one: "-sE" fails, and so does "-ss".
        const bool first = !schemeSet;
        options.scheme = kind;
        schemeSet = true;
        return first;
    };
    switch (letter) {
    case 'f':
        // The assignment yields true, so these letters always succeed and may repeat.
        return options.force = true;
    case 'v':
        return options.verbose = true;
    case 'r':
        return options.recursive = true;
    case 'z':
        return options.zeroFill = true;
    case 's':
        return scheme(PassScheme::Kind::OneRandom);
    case 'E':
        return scheme(PassScheme::Kind::ThreePass);
    case 'm':
        return scheme(PassScheme::Kind::DoD7);
    default:
        return false;
    }
}

// "PARENT,ITEM" as a target without its path.
std::optional<SrmOptions::Target> expected(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    SrmOptions::Target target;
    target.parent = FileIdentity::fromText(text.substr(0, comma));
    target.item = FileIdentity::fromText(text.substr(comma + 1));
    if (!target.parent || !target.item) {
        return std::nullopt;
    }
    return target;
}

} // namespace

std::optional<SrmOptions> SrmOptions::parse(const std::vector<std::string_view>& args,
                                            std::string& error) {
    // Needs the letter bundle and at least one more argument; the bundle must be "-" followed by
    // one or more letters.
    if (args.size() < 2 || args[0].size() < 2 || args[0][0] != '-') {
        error = "usage: srm -[f][s|E|m][v][r][z] [[--expect PARENT,ITEM] [--] PATH]...";
        return std::nullopt;
    }
    SrmOptions options;
    bool schemeSet = false;
    for (const char letter : args[0].substr(1)) {
        if (!applyLetter(options, letter, schemeSet)) {
            error = std::string("invalid option letter '") + letter +
                    "' (one of f, v, r, z and at most one of s, E, m)";
            return std::nullopt;
        }
    }
    std::optional<Target> pending;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--expect") {
            // The identities wait in pending and attach to the next path only; a missing or
            // unreadable value is an error.
            pending = i + 1 < args.size() ? expected(args[++i]) : std::nullopt;
            if (!pending) {
                error = "--expect takes PARENT,ITEM identities (DEVICE:INODE:MOUNT each)";
                return std::nullopt;
            }
        } else if (arg.empty() || (!optionsEnded && arg.starts_with('-'))) {
            error = arg.empty() ? "an empty path"
                                : "unknown option '" + std::string(arg) + "' (paths go after --)";
            return std::nullopt;
        } else {
            Target target = pending.value_or(Target{});
            target.path = arg;
            options.targets.push_back(std::move(target));
            pending.reset();
        }
    }
    // An --expect with no path after it is reported the same way as no path at all.
    if (options.targets.empty() || pending) {
        error = "no path to erase";
        return std::nullopt;
    }
    return options;
}
