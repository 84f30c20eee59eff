#pragma once

#include <string>
#include <string_view>

// Decides whether a folder entry belongs to an application known by a name (its display name
// or its ID). Application names on Linux are often common words (Files, Web, Music, Maps), so
// a plain prefix would take "Music-album.zip" for the leftovers of Music: an entry belongs
// when its name, ignoring case and blanks, is the name, or begins with the name followed by
// ".", "-", "_" or a blank. A name shorter than three characters matches only a whole entry
// name; an empty name matches nothing.
class RelatedNameRule {
public:
    static bool matches(std::string_view entry, std::string_view name);
    // A word that names something of the whole desktop ("Files", "Fonts", "Settings"): many
    // programs keep folders so named, so it names no application's leftovers.
    static bool isGeneric(std::string_view name);
    // The downloads folder holds the user's own files: only installers may belong to an app.
    static bool isInstallerFile(std::string_view entry);
};
