#pragma once

#include <string_view>
#include <vector>

// What may be offered of a cache folder: the user's cache and every Flatpak and Snap
// application's cache alike, by one table in which each entry carries its reason. An entry
// is never offered (it holds data, sockets or state that is not rebuilt by itself), offered
// unticked (costly to rebuild or fetch again), or offered ticked. A rule "NAME/ENTRY" splits
// the cache entry NAME: its own entries are then offered one by one.
class JunkCacheRules {
public:
    enum class Offer { No, Ticked, Unticked };

    // An entry directly in a cache folder. Some rules hold only while a Plasma session runs.
    static Offer forEntry(std::string_view name, bool plasmaSession);
    // An entry inside the cache entry `entry`, which its own rule covers otherwise.
    static Offer forEntryOf(std::string_view entry, std::string_view name, bool plasmaSession);
    // Whether the cache entry is split into its own entries.
    static bool isSplit(std::string_view name);
    // The names of the split cache entries.
    static std::vector<std::string_view> splitEntries();
};
