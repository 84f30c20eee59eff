/*
 * Tests MakerLinks::GetUrl and the SettingsFile accessors against a settings property list written
 * into a temporary resource folder. The fixture points the resource-folder variable at that folder
 * and sets LANG to German, so the user language is "de". GetUrl is expected to take a non-empty
 * string from the German table and otherwise fall back to the English one. SettingsFile must read
 * missing keys as false or 0 and write one key while keeping the others. The last test reads the
 * settings file that ships with the application instead of a written one.
 */
#include "common/MakerLinks.h"

#include "common/SettingsFile.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace {

// A resource folder of its own with a settings file holding the given language tables.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdir creates the folder and yields its path, so SettingsFile::path() resolves inside
        // the temporary tree.
        m_tree.setEnv("TIDEWELL_RESOURCES", m_tree.mkdir("resources").string());
        // These three are set empty rather than left alone because locale lookup lets them outrank
        // LANG, and empty ones count as absent.
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
            m_tree.setEnv(variable, "");
        }
        m_tree.setEnv("LANG", "de_DE.UTF-8");
    }

    void writeSettings(const PlistValue& settings) {
        // An ASSERT inside a void helper ends only this helper, not the calling test, so a failed
        // write does not stop the case loop.
        ASSERT_TRUE(settings.writeXml(SettingsFile::path()));
    }

    // Builds a string-to-string dictionary in the given order; an empty list gives an empty table.
    static PlistValue table(std::initializer_list<std::pair<const char*, const char*>> items) {
        PlistValue dict = PlistValue::dict();
        for (const auto& [key, value] : items) {
            dict.set(key, value);
        }
        return dict;
    }

    TempTree m_tree;
};

} // namespace

TEST_F(SettingsFixture, GetUrlPrefersTheUserLanguageAndFallsBackToEnglish) {
    struct Case {
        const char* name;
        PlistValue german;
        const char* key;
        std::optional<std::string> expected;
    };
    // Each case writes a fresh file with the English table and, unless the case's german value is
    // null, a "de" entry. A German value that is empty, lacks the key or is not a dictionary falls
    // back to English. A key found in neither table gives nullopt.
    const Case cases[] = {
        {"German address", table({{"SupportTeam", "https://de.invalid/support"}}), "SupportTeam",
         "https://de.invalid/support"},
        {"German empty", table({{"SupportTeam", ""}}), "SupportTeam", "https://en.invalid/support"},
        {"German lacks the key", table({}), "SupportTeam", "https://en.invalid/support"},
        {"no German table", PlistValue(), "SupportTeam", "https://en.invalid/support"},
        {"German not a table", PlistValue("odd"), "SupportTeam", "https://en.invalid/support"},
        {"key nowhere", table({}), "OnlineHelp", std::nullopt},
    };
    for (const auto& c : cases) {
        PlistValue settings = PlistValue::dict();
        settings.set("en", table({{"SupportTeam", "https://en.invalid/support"}}));
        // A null value means the "de" key is left out entirely, which differs from a "de" entry
        // that is present but is a string.
        if (!c.german.isNull()) {
            settings.set("de", c.german);
        }
        writeSettings(settings);
        EXPECT_EQ(MakerLinks::GetUrl(c.key), c.expected) << c.name;
    }
}

// The new resource folder holds no settings file, so URL lookups give nullopt, booleans false and
// integers 0.
TEST_F(SettingsFixture, MissingFileHasNoKeys) {
    EXPECT_EQ(MakerLinks::GetUrl("SupportTeam"), std::nullopt);
    EXPECT_FALSE(SettingsFile::boolValue("openNight"));
    EXPECT_EQ(SettingsFile::integerValue("VersionCheck"), 0);
}

// VersionCheck is stored as the string "120" yet read back as the integer 120. After two setValue
// calls the reloaded file must equal the original in every key, including the nested "en" table.
TEST_F(SettingsFixture, WritingOneKeyKeepsTheOthers) {
    PlistValue settings = PlistValue::dict();
    settings.set("VersionCheck", "120");
    settings.set("openNight", false);
    settings.set("en", table({{"IniURL", "https://en.invalid/release.plist"}}));
    writeSettings(settings);

    ASSERT_TRUE(SettingsFile::setValue("openNight", true));
    EXPECT_TRUE(SettingsFile::boolValue("openNight"));
    ASSERT_TRUE(SettingsFile::setValue("openNight", false));
    EXPECT_FALSE(SettingsFile::boolValue("openNight"));

    // openNight ends false, as it began, so the reloaded file has to match the original exactly.
    settings.set("openNight", false);
    EXPECT_EQ(SettingsFile::load(), settings);
    EXPECT_EQ(SettingsFile::integerValue("VersionCheck"), 120);
}

// A resource folder that does not exist makes setValue fail, and the value is not kept in memory
// either, so reading it gives false.
TEST_F(SettingsFixture, UnwritableResourceFolderForgetsTheValue) {
    m_tree.setEnv("TIDEWELL_RESOURCES", (m_tree.root() / "not-there").string());
    EXPECT_FALSE(SettingsFile::setValue("openNight", true));
    EXPECT_FALSE(SettingsFile::boolValue("openNight"));
}

TEST(SettingsFile, DeliveredFileHasTheKeysTheApplicationReads) {
    const PlistValue settings = SettingsFile::load();
    EXPECT_GT(SettingsFile::integerValue("VersionCheck"), 0);
    ASSERT_NE(settings.find("openNight"), nullptr);
    EXPECT_TRUE(settings.find("openNight")->isBool());
    for (const char* key : {"SupportTeam", "OnlineHelp", "IniURL"}) {
        const PlistValue* english = settings.find("en");
        ASSERT_NE(english, nullptr);
        EXPECT_NE(english->find(key), nullptr) << key;
    }
}
