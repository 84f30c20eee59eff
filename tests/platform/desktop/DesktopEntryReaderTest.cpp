/*
 * Exercises DesktopEntryReader on inline desktop-entry text. parse takes the file contents and a
 * locale string and returns an entry that tests false when no [Desktop Entry] group exists; the
 * entry's fields, program() and isShownIn() are then checked. The cases cover locale fallback for
 * Name, reading only the main group, unescaping values, TryExec winning over Exec, and
 * OnlyShowIn/NotShowIn against the session's desktop list. They also check that execArgument and
 * execArguments round-trip.
 */
#include "platform/desktop/DesktopEntryReader.h"

#include <gtest/gtest.h>

TEST(DesktopEntryReader, ChoosesTheNameForTheUsersLocale) {
    const std::string text = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Files\n"
                             "Name[de]=Dateien\n"
                             "Name[de_AT]=Dateien (AT)\n"
                             "Name[sr@latin]=Datoteke\n"
                             "Name[sr]=Датотеке\n";
    // The locale falls back from language_COUNTRY@modifier toward the bare language. "de_DE.UTF-8"
    // has no de_DE key, so it takes Name[de]. "sr_RS@latin" takes Name[sr@latin] over Name[sr].
    // "fr_FR" and "C", which match nothing, take the plain Name.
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
    // The comment line before the group and everything in the later action group must be ignored:
    // the action's Name and Hidden=true must not reach the entry.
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
    // Blanks around '=' are trimmed from both key and value.
    EXPECT_EQ(entry->name, "Web Browser");
    // program() is the first Exec argument with its quotes removed; the %U field code after it
    // plays no part.
    EXPECT_EQ(entry->program(), "/opt/my app/run");
    // The \s escape in a value becomes a blank.
    EXPECT_EQ(entry->icon, "a b");
    EXPECT_TRUE(entry->noDisplay);
    EXPECT_FALSE(entry->hidden);
    EXPECT_EQ(entry->onlyShowIn, (std::vector<std::string>{"GNOME", "KDE"}));
    EXPECT_EQ(entry->flatpakId, "org.example.Web");
    EXPECT_EQ(entry->snapInstanceName, "web");
    EXPECT_EQ(entry->appImageVersion, "1.2");
    // Expected true here and false for the TryExec entry below, which has none of the X- keys.
    EXPECT_TRUE(entry->appImageIntegration);
}

TEST(DesktopEntryReader, TryExecNamesTheProgramAndAFileWithoutTheGroupIsNoEntry) {
    const auto entry = DesktopEntryReader::parse(
        "[Desktop Entry]\nExec=env X=1 tool\nTryExec=/usr/bin/tool\n", "C");
    ASSERT_TRUE(entry);
    // TryExec wins over Exec, whose first word here would be env rather than the tool.
    EXPECT_EQ(entry->program(), "/usr/bin/tool");
    EXPECT_FALSE(entry->appImageIntegration);
    // A file whose only group is another kind of entry gives no entry at all.
    EXPECT_FALSE(DesktopEntryReader::parse("[Thumbnailer Entry]\nExec=x\n", "C"));
}

TEST(DesktopEntryReader, OnlyShowInAndNotShowInFollowTheSessionsDesktops) {
    struct Case {
        const char* keys;
        std::vector<std::string> desktops;
        bool shown;
    };
    // OnlyShowIn needs one of its names among the session desktops, and an empty list matches none
    // of them. NotShowIn hides the entry when any name matches, and never hides it on an empty
    // list.
    const Case cases[] = {
        {"", {}, true},
        {"OnlyShowIn=KDE;\n", {"ubuntu", "GNOME"}, false},
        {"OnlyShowIn=KDE;GNOME;\n", {"ubuntu", "GNOME"}, true},
        // An entry meant for some desktops stays out where the desktop is unknown.
        {"OnlyShowIn=GNOME;\n", {}, false},
        {"NotShowIn=GNOME;\n", {"ubuntu", "GNOME"}, false},
        {"NotShowIn=KDE;\n", {"GNOME"}, true},
        {"NotShowIn=GNOME;\n", {}, true},
        // Names are compared as written: "gnome" is not GNOME.
        {"OnlyShowIn=gnome;\n", {"GNOME"}, false},
    };
    for (const auto& [keys, desktops, shown] : cases) {
        const auto entry = DesktopEntryReader::parse(
            std::string("[Desktop Entry]\nType=Application\nName=A\n") + keys, "C");
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->isShownIn(desktops), shown) << keys << " in " << desktops.size();
    }
}

TEST(DesktopEntryReader, ExecArgumentsUndoQuotingAndDropFieldCodes) {
    using Args = std::vector<std::string>;
    // Field codes such as %U and %f are dropped, %% becomes %, and runs of blanks separate
    // arguments only once. Inside double quotes, a backslash escapes a quote, a dollar or a
    // backslash.
    const std::pair<const char*, Args> cases[] = {
        {"foo %U", {"foo"}},
        {"\"/opt/my app/run\" --x %f", {"/opt/my app/run", "--x"}},
        {"sh -c \"echo \\\"a\\\" \\$HOME \\\\\"", {"sh", "-c", "echo \"a\" $HOME \\"}},
        {"run 100%% \"50%%\"", {"run", "100%", "50%"}},
        {"  spaced   out  ", {"spaced", "out"}},
        {"", {}},
    };
    for (const auto& [exec, arguments] : cases) {
        EXPECT_EQ(DesktopEntryReader::execArguments(exec), arguments) << exec;
    }
    // What execArgument writes reads back as it was.
    for (const std::string argument : {"/home/u/My Files/a \"b\" $c `d` \\e 5%.txt", "plain", ""}) {
        EXPECT_EQ(DesktopEntryReader::execArguments(DesktopEntryReader::execArgument(argument)),
                  Args{argument})
            << argument;
    }
}
