/*
 * Checks that DesktopEntryReader::parse turns desktop entry text and a locale name into an entry,
 * or into nothing when the text has no [Desktop Entry] group. The tests pin down several
 * behaviours: which Name is chosen for a locale, which group's keys count, how values are trimmed
 * and unescaped, and how lists are split. They also cover which program an entry starts and the
 * flags read from the Flatpak, Snap and AppImage keys.
 */
#include "platform/DesktopEntryReader.h"

#include <gtest/gtest.h>

TEST(DesktopEntryReader, ChoosesTheNameForTheUsersLocale) {
    const std::string text = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Files\n"
                             "Name[de]=Dateien\n"
                             "Name[de_AT]=Dateien (AT)\n"
                             "Name[sr@latin]=Datoteke\n"
                             "Name[sr]=Датотеке\n";
    // Each pair is a locale and the Name expected for it. The encoding suffix is ignored.
    // de_DE.UTF-8 has no Name[de_DE] and falls back to Name[de], while de_AT.UTF-8 finds the more
    // specific Name[de_AT]. sr_RS@latin finds no Name[sr_RS@latin] and takes Name[sr@latin] before
    // Name[sr]. C and fr_FR match nothing and get the plain Name.
    const std::pair<const char*, const char*> cases[] = {
        {"C", "Files"},           {"de_DE.UTF-8", "Dateien"},  {"de_AT.UTF-8", "Dateien (AT)"},
        {"de", "Dateien"},        {"sr_RS@latin", "Datoteke"}, {"sr_RS.UTF-8", "Датотеке"},
        {"fr_FR.UTF-8", "Files"},
    };
    for (const auto& [locale, name] : cases) {
        const auto entry = DesktopEntryReader::parse(text, locale);
        ASSERT_TRUE(entry) << locale;
        EXPECT_EQ(entry->name, name) << locale;
    }
}

TEST(DesktopEntryReader, ReadsOnlyTheDesktopEntryGroup) {
    // The commented line before the group must not set Name. The keys in [Desktop Action new] must
    // not override the main group either, so the name stays Web Browser and hidden stays false.
    const auto entry = DesktopEntryReader::parse("# Name=Comment\n"
                                                 "[Desktop Entry]\n"
                                                 "Name = Web Browser\n"
                                                 "Exec=\"/opt/my app/run\" %U\n"
                                                 "Icon=a\\sb\n"
                                                 "NoDisplay=true\n"
                                                 "OnlyShowIn=GNOME;KDE;\n"
                                                 "X-Flatpak=org.example.Web\n"
                                                 "X-SnapInstanceName=web\n"
                                                 "X-AppImage-Version=1.2\n"
                                                 "[Desktop Action new]\n"
                                                 "Name=New Window\n"
                                                 "Hidden=true\n",
                                                 "C");
    ASSERT_TRUE(entry);
    // Spaces around the equals sign are trimmed from the value.
    EXPECT_EQ(entry->name, "Web Browser");
    // program() takes the first Exec word, unquoting a path that holds a space and dropping the %U
    // field code.
    EXPECT_EQ(entry->program(), "/opt/my app/run");
    // The \s escape in the value becomes a space.
    EXPECT_EQ(entry->icon, "a b");
    EXPECT_TRUE(entry->noDisplay);
    EXPECT_FALSE(entry->hidden);
    // The trailing semicolon yields no empty list element.
    EXPECT_EQ(entry->onlyShowIn, (std::vector<std::string>{"GNOME", "KDE"}));
    EXPECT_EQ(entry->flatpakId, "org.example.Web");
    EXPECT_EQ(entry->snapInstanceName, "web");
    EXPECT_EQ(entry->appImageVersion, "1.2");
    // Set because the entry carries an X-AppImage- key; the next test has none and expects false.
    EXPECT_TRUE(entry->appImageIntegration);
}

TEST(DesktopEntryReader, TryExecNamesTheProgramAndAFileWithoutTheGroupIsNoEntry) {
    const auto entry = DesktopEntryReader::parse(
        "[Desktop Entry]\nExec=env X=1 tool\nTryExec=/usr/bin/tool\n", "C");
    ASSERT_TRUE(entry);
    // TryExec is preferred over anything taken from Exec, whose first word here is env.
    EXPECT_EQ(entry->program(), "/usr/bin/tool");
    EXPECT_FALSE(entry->appImageIntegration);
    // A file whose only group is some other group parses to no entry at all.
    EXPECT_FALSE(DesktopEntryReader::parse("[Thumbnailer Entry]\nExec=x\n", "C"));
}
