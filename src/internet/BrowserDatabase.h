#pragma once

#include <cstdint>
#include <filesystem>

// Counts and removes the rows browsers keep in their SQLite databases for history, downloads
// and keyword searches (Firefox keeps its searches in formhistory.sqlite, among the other form
// entries). Each call opens the file, runs its fixed statements and closes it again; a clean
// runs in one transaction, so a database is emptied wholly or not at all, and only rows
// change, never the schema. A file is opened read-write but never created, never through a
// link, so a missing path stays missing and a link cannot lead a delete out of the profile.
class BrowserDatabase {
public:
    // What a clean would take: the items the user sees (visited pages, downloads, search
    // terms) and the bytes the rows it deletes hold, estimated from their stored values.
    struct Found {
        std::int32_t items = 0;
        std::uint64_t bytes = 0;
    };

    static BrowserDatabase& instance();

    Found getGoogleHistoryItems(const std::filesystem::path& path) const;
    Found getGoogleDownloadItems(const std::filesystem::path& path) const;
    Found getGooglePasswordItems(const std::filesystem::path& path) const;
    Found getOperaHistoryItems(const std::filesystem::path& path) const;
    Found getOperaDownloadItems(const std::filesystem::path& path) const;
    Found getOperaPasswordItems(const std::filesystem::path& path) const;
    // The visited pages of a places.sqlite: those a clean removes and the bookmarked ones whose
    // visits it takes.
    Found getFirefoxHistoryItems(const std::filesystem::path& path) const;
    Found getFirefoxDownloadItems(const std::filesystem::path& path) const;
    // The icons of a favicons.sqlite that a history clean of the places.sqlite beside it
    // leaves to no page; the bytes count the pages and links that go with them too.
    Found getFirefoxIconItems(const std::filesystem::path& favicons,
                              const std::filesystem::path& places) const;
    // The search-bar entries of a Firefox formhistory.sqlite.
    Found getFirefoxPasswordItems(const std::filesystem::path& path) const;
    Found getSafariBrowsingHistoryItems(const std::filesystem::path& path) const;

    // Each answers whether the whole clean was committed; a failure is logged and leaves the
    // database as it was.
    // The Chrome family's History: every url with its visits, their sources, the segments
    // and the search terms typed for them. Bookmarks live in another file.
    bool toDeleteHistoryWith(const std::filesystem::path& path) const;
    bool toDeleteDownloadWith(const std::filesystem::path& path) const;
    bool toDeletePasswordWith(const std::filesystem::path& path) const;
    bool operaDeleteHistoryWith(const std::filesystem::path& path) const;
    bool operaDeleteDownloadWith(const std::filesystem::path& path) const;
    bool operaDeletePasswordWith(const std::filesystem::path& path) const;
    // Every visit and typed-input entry, and every page no bookmark, keyword or annotation
    // needs; a page one of them needs stays, with no visit count and no last visit.
    bool firefoxDeleteHistoryWith(const std::filesystem::path& path) const;
    // After it: the favicons.sqlite's pages whose address places no longer holds, their links,
    // and the icons no page left shows (a root icon while a place shares its origin).
    bool firefoxDeleteIconsWith(const std::filesystem::path& favicons,
                                const std::filesystem::path& places) const;
    // The download annotations and download visits, and the pages that then serve nothing.
    bool firefoxDeleteDownloadWith(const std::filesystem::path& path) const;
    // Takes only the search-bar entries of a formhistory.sqlite; the other form entries and the
    // bookmark keywords of places.sqlite stay.
    bool firefoxDeletePasswordWith(const std::filesystem::path& path) const;
    bool safariDeleteHistoryWith(const std::filesystem::path& path) const;
};
