#pragma once

#include <cstdint>
#include <filesystem>

// Counts rows in, and empties tables of, the SQLite databases browsers keep for history,
// downloads and keyword searches (Firefox keeps its searches in formhistory.sqlite, among
// the other form entries). Each call opens the file, runs its fixed statements and closes it
// again. A file is opened read-write but never created, never through a link, so a missing
// path stays missing and a link cannot lead a delete out of the profile.
class ToGetDB {
public:
    static ToGetDB& returnToGetDB();

    std::int32_t getGoogleHistoryItems(const std::filesystem::path& path) const;
    std::int32_t getGoogleDownloadItems(const std::filesystem::path& path) const;
    std::int32_t getGooglePasswordItems(const std::filesystem::path& path) const;
    std::int32_t getOperaHistoryItems(const std::filesystem::path& path) const;
    std::int32_t getOperaDownloadItems(const std::filesystem::path& path) const;
    std::int32_t getOperaPasswordItems(const std::filesystem::path& path) const;
    // The search-bar entries of a Firefox formhistory.sqlite.
    std::int32_t getFirefoxPasswordItems(const std::filesystem::path& path) const;
    std::int32_t getSafariBrowsingHistoryItems(const std::filesystem::path& path) const;

    // Each answers whether every statement completed; a failure is logged either way.
    bool toDeleteHistoryWith(const std::filesystem::path& path) const;
    bool toDeleteDownloadWith(const std::filesystem::path& path) const;
    bool toDeletePasswordWith(const std::filesystem::path& path) const;
    bool operaDeleteHistoryWith(const std::filesystem::path& path) const;
    bool operaDeleteDownloadWith(const std::filesystem::path& path) const;
    bool operaDeletePasswordWith(const std::filesystem::path& path) const;
    bool firefoxDeleteHistoryWith(const std::filesystem::path& path) const;
    bool firefoxDeleteDownloadWith(const std::filesystem::path& path) const;
    // Takes only the search-bar entries of a formhistory.sqlite; the other form entries and the
    // bookmark keywords of places.sqlite stay.
    bool firefoxDeletePasswordWith(const std::filesystem::path& path) const;
    bool safariDeleteHistoryWith(const std::filesystem::path& path) const;

private:
    static std::int32_t count(const std::filesystem::path& path, const char* statement,
                              bool logOpenFailure = true);
    static bool empty(const std::filesystem::path& path, const char* first,
                      const char* second = nullptr);
};
