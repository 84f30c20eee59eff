#include "SrmOptions.h"

namespace {

bool applyLetter(SrmOptions& options, char letter, bool& schemeSet) {
    const auto scheme = [&](PassScheme::Kind kind) {
        const bool first = !schemeSet;
        options.scheme = kind;
        schemeSet = true;
        return first;
    };
    switch (letter) {
    case 'f':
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

} // namespace

std::optional<SrmOptions> SrmOptions::parse(const std::vector<std::string_view>& args,
                                            std::string& error) {
    if (args.size() < 2 || args[0].size() < 2 || args[0][0] != '-') {
        error = "usage: srm -[f][s|E|m][v][r][z] PATH...";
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
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i].empty()) {
            error = "an empty path";
            return std::nullopt;
        }
        options.paths.emplace_back(args[i]);
    }
    return options;
}
