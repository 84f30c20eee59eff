/*
 * Parses desktop entry text line by line: only keys inside the [Desktop Entry] group reach a
 * GroupReader, which unescapes each value and keeps, per key, the value whose locale suffix ranks
 * best for the given locale, plus the unlocalised value apart. entryFrom then copies out the keys
 * DesktopEntry holds. read feeds a file's whole text with the messages locale from the
 * environment. The remaining functions work on Exec values: picking the program, splitting into
 * arguments, dropping a leading env, and quoting an argument for writing.
 */
#include "platform/desktop/DesktopEntryReader.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string_view trimmed(std::string_view text) {
    // Blanks and tabs are trimmed at the start, and also "\r" at the end, so lines ending in CRLF
    // parse; an all-blank line gives empty.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string unescaped(std::string_view value) {
    std::string out;
    for (std::size_t index = 0; index < value.size(); ++index) {
        // A backslash that ends the value is kept as it is.
        if (value[index] != '\\' || index + 1 == value.size()) {
            out += value[index];
            continue;
        }
        switch (value[++index]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        // Any other escaped character stands for itself: "a\;b" gives "a;b" and "\\" gives one
        // backslash.
        default:
            out += value[index];
            break;
        }
    }
    return out;
}

std::vector<std::string> listValue(const std::string& value) {
    std::vector<std::string> items;
    std::istringstream stream(value);
    for (std::string item; std::getline(stream, item, ';');) {
        // Empty items are dropped: "GNOME;KDE;" gives two items and ";;" none.
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

// lang_COUNTRY.ENCODING@MODIFIER split into its parts (encoding dropped).
struct LocaleParts {
    std::string lang, country, modifier;
};

LocaleParts split(std::string_view locale) {
    LocaleParts parts;
    // The modifier is cut off first because it follows the encoding: "sr_RS.UTF-8@latin" gives
    // lang "sr", country "RS", modifier "latin".
    if (const auto at = locale.find('@'); at != std::string_view::npos) {
        parts.modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    if (const auto dot = locale.find('.'); dot != std::string_view::npos) {
        locale = locale.substr(0, dot);
    }
    if (const auto underscore = locale.find('_'); underscore != std::string_view::npos) {
        parts.country = locale.substr(underscore + 1);
        locale = locale.substr(0, underscore);
    }
    parts.lang = locale;
    return parts;
}

// The key's value for the best locale met so far.
struct Localised {
    std::string value;
    // -1 means nothing met yet, so even a rank-0 unlocalised value fills the slot.
    int rank = -1;
};

class GroupReader {
public:
    explicit GroupReader(std::string_view locale) : m_locale(locale) {}

    void add(std::string_view key, std::string_view value) {
        std::string base(key);
        std::string keyLocale;
        // "Name[de_DE]" gives base "Name" and locale "de_DE"; a "[" without a closing "]" leaves
        // the whole key as its base.
        if (const auto open = key.find('['); open != std::string_view::npos && key.back() == ']') {
            base = key.substr(0, open);
            keyLocale = key.substr(open + 1, key.size() - open - 2);
        }
        // Unlocalised values rank 0, fitting localised ones 1 to 4, and unfitting ones -1, which
        // never beats a slot and so never replaces a value.
        const int rank =
            keyLocale.empty() ? 0 : DesktopEntryReader::localeRank(keyLocale, m_locale);
        if (keyLocale.empty()) {
            m_defaults[base] = unescaped(value);
        }
        // The slot is created even when its rank loses, so anyStartingWith still sees a key met
        // only in an unfitting locale, while get gives empty for it.
        Localised& slot = m_keys[base];
        // Strictly greater: of two values with equal rank, the first one met is kept.
        if (rank > slot.rank) {
            slot = {unescaped(value), rank};
        }
    }

    std::string get(const std::string& key) const {
        const auto found = m_keys.find(key);
        return found == m_keys.end() ? std::string() : found->second.value;
    }
    std::string untranslated(const std::string& key) const {
        const auto found = m_defaults.find(key);
        return found == m_defaults.end() ? std::string() : found->second;
    }
    // Only the exact value "true" counts; "True" or "1" give false.
    bool flag(const std::string& key) const { return get(key) == "true"; }
    bool anyStartingWith(std::string_view prefix) const {
        // In the sorted map the first key not less than the prefix is the only candidate: if any
        // key starts with the prefix, this one does.
        const auto found = m_keys.lower_bound(std::string(prefix));
        return found != m_keys.end() && found->first.starts_with(prefix);
    }

private:
    std::string m_locale;
    std::map<std::string, Localised> m_keys;
    std::map<std::string, std::string> m_defaults;
};

DesktopEntry entryFrom(const GroupReader& group) {
    DesktopEntry entry;
    entry.type = group.get("Type");
    entry.name = group.get("Name");
    entry.untranslatedName = group.untranslated("Name");
    entry.exec = group.get("Exec");
    entry.tryExec = group.get("TryExec");
    entry.icon = group.get("Icon");
    entry.hidden = group.flag("Hidden");
    entry.noDisplay = group.flag("NoDisplay");
    // Only an explicit "false" turns autostart off; a missing key leaves it on.
    entry.autostartEnabled = group.get("X-GNOME-Autostart-enabled") != "false";
    entry.onlyShowIn = listValue(group.get("OnlyShowIn"));
    entry.notShowIn = listValue(group.get("NotShowIn"));
    entry.flatpakId = group.get("X-Flatpak");
    entry.snapInstanceName = group.get("X-SnapInstanceName");
    entry.appImageName = group.get("X-AppImage-Name");
    entry.appImageVersion = group.get("X-AppImage-Version");
    entry.appImageIntegration = group.anyStartingWith("X-AppImage-");
    return entry;
}

} // namespace

std::string DesktopEntry::program() const {
    if (!tryExec.empty()) {
        return tryExec;
    }
    const std::string_view line = trimmed(exec);
    // "\"/opt/My App/run\" --x" gives /opt/My App/run; an unclosed quote takes the rest of the
    // line.
    if (line.starts_with('"')) {
        // A quoted program may hold blanks; \" and \\ stand for themselves inside.
        std::string program;
        for (std::size_t index = 1; index < line.size() && line[index] != '"'; ++index) {
            if (line[index] == '\\' && index + 1 < line.size()) {
                ++index;
            }
            program += line[index];
        }
        return program;
    }
    // Unquoted, the program ends at the first space: "firefox %u" gives firefox, and an empty Exec
    // gives an empty program.
    return std::string(line.substr(0, line.find(' ')));
}

bool DesktopEntry::isShownIn(const std::vector<std::string>& desktops) const {
    const auto listed = [&desktops](const std::vector<std::string>& names) {
        // True when any of the session's desktops appears among the names.
        return std::find_first_of(desktops.begin(), desktops.end(), names.begin(), names.end()) !=
               desktops.end();
    };
    // NotShowIn is checked first, so a desktop in both lists hides the entry.
    if (listed(notShowIn)) {
        return false;
    }
    // An empty OnlyShowIn lets every desktop show the entry.
    return onlyShowIn.empty() || listed(onlyShowIn);
}

std::vector<std::string> DesktopEntryReader::execArguments(std::string_view exec) {
    std::vector<std::string> arguments;
    std::string current;
    bool inWord = false;
    bool quoted = false;
    bool fieldCode = false;
    // A word made only of a field code is dropped here; a word with a quote in it counts even when
    // empty, so "" yields an empty argument.
    const auto finish = [&] {
        if (inWord && !fieldCode) {
            arguments.push_back(current);
        }
        current.clear();
        inWord = fieldCode = false;
    };
    for (std::size_t index = 0; index < exec.size(); ++index) {
        const char c = exec[index];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '%' && index + 1 < exec.size() && exec[index + 1] == '%') {
                current += exec[++index];
            } else if (c == '\\' && index + 1 < exec.size()) {
                current += exec[++index];
            } else {
                current += c;
            }
        } else if (c == ' ' || c == '\t') {
            finish();
        } else if (c == '"') {
            // A quote opens or continues the current word: a"b c" gives the single argument "ab
            // c".
            quoted = inWord = true;
        } else if (c == '%' && index + 1 < exec.size()) {
            const char code = exec[++index];
            if (code == '%') {
                current += '%';
            } else if (!inWord && (index + 1 == exec.size() || exec[index + 1] == ' ')) {
                fieldCode = true; // a lone field code stands for files the session gives
            }
            inWord = true;
        } else {
            current += c;
            inWord = true;
        }
    }
    // Closes the last word, which no blank follows.
    finish();
    return arguments;
}

std::vector<std::string> DesktopEntryReader::programArguments(std::string_view exec) {
    auto arguments = execArguments(exec);
    if (!arguments.empty() && arguments[0] == "env") {
        arguments.erase(arguments.begin());
        // "env FOO=1 BAR=2 app --x" gives app --x; only NAME=value words right after env go, so an
        // option such as "-i" stays first.
        while (!arguments.empty() && arguments[0].find('=') != std::string::npos) {
            arguments.erase(arguments.begin());
        }
    }
    return arguments;
}

std::string DesktopEntryReader::execArgument(std::string_view argument) {
    // Characters that make an argument need quotes.
    static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string out;
    for (const char c : argument) {
        if (c == '%') {
            out += "%%";
        } else if (c == '"' || c == '`' || c == '$' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    const bool needsQuotes =
        argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
    return needsQuotes ? '"' + out + '"' : out;
}

std::vector<std::string> DesktopEntryReader::currentDesktops() {
    const char* value = std::getenv("XDG_CURRENT_DESKTOP");
    std::vector<std::string> desktops;
    // An unset variable reads as empty and gives no desktops.
    std::istringstream stream(value != nullptr ? value : "");
    for (std::string desktop; std::getline(stream, desktop, ':');) {
        // Empty segments are dropped: "ubuntu:GNOME" gives two desktops, "a::b" two as well.
        if (!desktop.empty()) {
            desktops.push_back(desktop);
        }
    }
    return desktops;
}

int DesktopEntryReader::localeRank(std::string_view keyLocale, std::string_view locale) {
    const LocaleParts key = split(keyLocale);
    const LocaleParts user = split(locale);
    // The language must match exactly; a key naming a country or modifier the user's locale lacks
    // does not fit.
    if (key.lang != user.lang) {
        return -1;
    }
    // With user "sr_RS.UTF-8@latin": key "sr@latin" ranks 1+0+1 = 2, "sr_RS" ranks 3,
    // "sr_RS@latin" 4 and "sr" 1.
    const bool countryFits = key.country.empty() || key.country == user.country;
    const bool modifierFits = key.modifier.empty() || key.modifier == user.modifier;
    if (!countryFits || !modifierFits) {
        return -1;
    }
    // lang_COUNTRY@MODIFIER, then lang_COUNTRY, then lang@MODIFIER, then lang.
    return 1 + (key.country.empty() ? 0 : 2) + (key.modifier.empty() ? 0 : 1);
}

std::string DesktopEntryReader::messagesLocale() {
    // The first variable set and non-empty wins; LANGUAGE is not consulted here.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    // With "C", keys whose language is not "C" rank -1, so the unlocalised values are used.
    return "C";
}

std::optional<DesktopEntry> DesktopEntryReader::parse(std::string_view text,
                                                      std::string_view locale) {
    GroupReader group(locale);
    bool inEntry = false;
    bool seen = false;
    std::istringstream lines{std::string(text)};
    for (std::string raw; std::getline(lines, raw);) {
        const std::string_view line = trimmed(raw);
        // A "#" starts a comment only as the first non-blank character of a line.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Any other group header ends the entry group; a later [Desktop Entry] header would
            // resume adding to it. seen records that one occurred at all.
            inEntry = line == "[Desktop Entry]";
            seen = seen || inEntry;
            continue;
        }
        const auto equals = line.find('=');
        // Lines without "=" are ignored; only the first "=" splits, so values may hold "=", and
        // blanks around it are trimmed.
        if (inEntry && equals != std::string_view::npos) {
            group.add(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
        }
    }
    // Keys outside any [Desktop Entry] group never make an entry.
    if (!seen) {
        return std::nullopt;
    }
    return entryFrom(group);
}

std::optional<DesktopEntry> DesktopEntryReader::read(const std::filesystem::path& file) {
    // Binary mode passes the bytes unchanged; trimmed then drops each line's "\r".
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    auto entry = parse(text.str(), messagesLocale());
    if (entry) {
        // The file is recorded only on an entry that parsed.
        entry->file = file;
    }
    return entry;
}
