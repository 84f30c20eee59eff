/*
 * Builds a fake home and system root inside a TempTree, so the code under test can be pointed at
 * browser installs and profiles at realistic paths. Each browser method writes a desktop entry
 * under sysroot, then a profile with SQLite databases from SqliteFixture plus placeholder files of
 * set sizes. chrome and snapChromium share chromeProfile and differ only in where the desktop
 * entry, profile and cache go. The class holds only a reference to the tree, so the tree must
 * outlive it, and every file lands under its root.
 */
#pragma once

#include "internet/SqliteFixture.h"
#include "support/TempTree.h"

#include <string>

// A fixture home with the browsers a user may have: Google Chrome and Firefox installed
// natively, Chromium as a Snap, each with a profile holding history, sessions, cookies, a
// cache and the things no category names (bookmarks, passwords, extensions; for Firefox
// also bookmark keywords and form entries that are not searches).
class BrowserFixtureHome {
public:
    // The paths are relative to the tree root, so tests can find the profiles these methods
    // create.
    static constexpr const char* kChromeProfile = "home/.config/google-chrome/Default";
    static constexpr const char* kSnapProfile = "home/snap/chromium/common/chromium/Default";
    static constexpr const char* kFirefoxProfile = "home/.mozilla/firefox/abcd.default-release";

    explicit BrowserFixtureHome(TempTree& tree) : m_tree(tree) {}

    // Name and Exec both use name; extra is appended as it is, so it must bring its own trailing
    // newline, as the Snap one does.
    void desktopEntry(const std::string& relative, const std::string& name,
                      const std::string& extra = {}) {
        m_tree.write(relative, "[Desktop Entry]\nType=Application\nName=" + name +
                                   "\nExec=" + name + " %U\nIcon=web-browser\n" + extra);
    }

    // A Chrome-family profile: 3 urls, 2 downloads, 1 keyword search, two session files.
    void chromeProfile(const std::string& profile, const std::string& cache) {
        // The session files total 2200 bytes and cookies 2000, so sizes can be checked exactly;
        // bookmarks, logins and extensions get only small content.
        SqliteFixture::run(m_tree.root() / profile / "History",
                           SqliteFixture::chromeHistory(3, 2, 1));
        m_tree.writeSized(profile + "/Sessions/Session_13300000000000000", 1000);
        m_tree.writeSized(profile + "/Sessions/Session_13300000000000001", 500);
        m_tree.writeSized(profile + "/Sessions/Tabs_13300000000000000", 700);
        m_tree.writeSized(profile + "/Network/Cookies", 2000);
        m_tree.write(profile + "/Bookmarks", "{\"roots\": {}}");
        m_tree.write(profile + "/Login Data", "passwords");
        m_tree.write(profile + "/Extensions/abc/manifest.json", "{}");
        // The cache lives outside the profile, at the separate path each caller passes.
        m_tree.writeSized(cache + "/Cache/Cache_Data/data_0", 4000);
    }

    void chrome() {
        desktopEntry("sysroot/usr/share/applications/google-chrome.desktop", "Google Chrome");
        chromeProfile(kChromeProfile, "home/.cache/google-chrome/Default");
    }

    void snapChromium() {
        desktopEntry("sysroot/var/lib/snapd/desktop/applications/chromium_chromium.desktop",
                     "Chromium", "X-SnapInstanceName=chromium\n");
        chromeProfile(kSnapProfile, "home/snap/chromium/common/.cache/chromium/Default");
    }

    void firefox() {
        desktopEntry("sysroot/usr/share/applications/firefox-esr.desktop", "Firefox ESR");
        // Two profiles are listed, and the install section's Default names abcd.default-release;
        // wxyz.default gets a places.sqlite that is only text.
        m_tree.write("home/.mozilla/firefox/profiles.ini",
                     "[Profile1]\nName=old\nIsRelative=1\nPath=wxyz.default\n\n"
                     "[Profile0]\nName=default-release\nIsRelative=1\n"
                     "Path=abcd.default-release\n\n"
                     "[Install4F96D1932A9F858E]\nDefault=abcd.default-release\nLocked=1\n");
        m_tree.write("home/.mozilla/firefox/wxyz.default/places.sqlite", "unused legacy");
        const std::string profile = kFirefoxProfile;
        // Only the default profile gets real databases: 5 places and 2 form searches.
        SqliteFixture::run(m_tree.root() / profile / "places.sqlite",
                           SqliteFixture::firefoxPlaces(5));
        SqliteFixture::run(m_tree.root() / profile / "formhistory.sqlite",
                           SqliteFixture::firefoxFormHistory(2));
        m_tree.writeSized(profile + "/cookies.sqlite", 3000);
        m_tree.writeSized(profile + "/sessionstore.jsonlz4", 800);
        m_tree.write(profile + "/logins.json", "{}");
        m_tree.write(profile + "/key4.db", "keys");
    }

private:
    // A reference, not a copy: every write goes into the caller's tree.
    TempTree& m_tree;
};
