/*
 * Tests release checking in two layers. ReleaseCheck::compare reads downloaded bytes as a
 * property-list release description and compares its VersionCheck number with installed release
 * 105. ReleaseCheck::describe and ReleaseCheck::probeAddress format results and addresses.
 * ReleaseFeed::check downloads a description from a local ReleaseServer serving files written into
 * a temporary site folder. The feed tests map each kind of answer to an outcome kind and bound how
 * long a slow download may take.
 */
#include "update/ReleaseCheck.h"

#include "support/ReleaseServer.h"
#include "support/TempTree.h"
#include "update/ReleaseFeed.h"

#include <chrono>
#include <gtest/gtest.h>

using Kind = ReleaseOutcome::Kind;

namespace {

// Wraps the given key/value pairs in a property-list dict, so each case states only its keys.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>\n";
}

const std::string kNewRelease = plist("<key>VersionCheck</key><string>106</string>"
                                      "<key>Version</key><string>2.1</string>"
                                      "<key>1</key><string>Faster scans.</string>"
                                      "<key>2</key><string>A tray panel.</string>");

} // namespace

TEST(ReleaseCheck, ComparesInstalledReleaseWithDescription) {
    struct Case {
        const char* name;
        // std::nullopt stands for a download that produced no bytes.
        std::optional<std::string> bytes;
        ReleaseOutcome expected;
    };
    // With 105 installed, an equal or lower VersionCheck is UpToDate. In "lines stop at a gap",
    // keys 1 and 3 exist but 2 does not, so only "a" is collected.
    const Case cases[] = {
        {"same release",
         plist("<key>VersionCheck</key><integer>105</integer>"),
         {Kind::UpToDate, {}, {}}},
        {"older release",
         plist("<key>VersionCheck</key><integer>104</integer>"),
         {Kind::UpToDate, {}, {}}},
        {"newer, as a string",
         kNewRelease,
         {Kind::NewRelease, "2.1", {"Faster scans.", "A tray panel."}}},
        {"lines stop at a gap",
         plist("<key>VersionCheck</key><integer>200</integer><key>Version</key><string>3"
               "</string><key>1</key><string>a</string><key>3</key><string>c</string>"),
         {Kind::NewRelease, "3", {"a"}}},
        // A download that failed or is no release description says nothing about releases.
        {"download failed", std::nullopt, {Kind::Unreadable, {}, {}}},
        {"not a property list", std::string("<html>Not found</html>"), {Kind::Unreadable, {}, {}}},
        {"no release number",
         plist("<key>Version</key><string>9</string>"),
         {Kind::Unreadable, {}, {}}},
        {"release number not a number",
         plist("<key>VersionCheck</key><string>10x</string>"),
         {Kind::Unreadable, {}, {}}},
        {"an array", std::string("<plist><array/></plist>"), {Kind::Unreadable, {}, {}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReleaseCheck::compare(105, c.bytes), c.expected) << c.name;
    }
}

TEST(ReleaseCheck, DescribesOutcomeForCommandLine) {
    EXPECT_EQ(ReleaseCheck::describe({Kind::UpToDate, {}, {}}), "up to date");
    EXPECT_EQ(ReleaseCheck::describe({Kind::NoNetwork, {}, {}}), "no network");
    // The heading names the version, and each feature follows on its own line numbered from 1 as
    // "n:".
    EXPECT_EQ(ReleaseCheck::describe({Kind::NewRelease, "2.1", {"a", "b"}}),
              "New features of version 2.1:\n1:a\n2:b");
    // Only scheme, host and port are kept, with a trailing slash; the path is dropped.
    EXPECT_EQ(ReleaseCheck::probeAddress("https://h.example:8080/release/latest.plist"),
              "https://h.example:8080/");
}

class ReleaseFeedTest : public ::testing::Test {
protected:
    // Runs while m_server is initialised, so the site files exist before the server starts. m_tree
    // is declared first and so is constructed before this call.
    static std::filesystem::path writeSite(TempTree& tree) {
        tree.write("site/latest.plist", kNewRelease);
        tree.write("site/same.plist", plist("<key>VersionCheck</key><integer>105</integer>"));
        tree.write("site/page.html", "<html>hello</html>");
        return tree.root() / "site";
    }

    TempTree m_tree;
    ReleaseServer m_server{writeSite(m_tree)};
};

TEST_F(ReleaseFeedTest, ChecksAgainstLocalSite) {
    struct Case {
        std::string address;
        Kind expected;
    };
    // Only deadUrl yields NoNetwork; any address on the running server that gives no usable
    // description is Unreadable.
    const Case cases[] = {
        {m_server.url("same.plist"), Kind::UpToDate},
        {m_server.url("latest.plist"), Kind::NewRelease},
        // The site answers, its description does not.
        {m_server.url("missing.plist"), Kind::Unreadable},
        {m_server.url("page.html"), Kind::Unreadable},
        {m_server.url("huge"), Kind::Unreadable},
        {ReleaseServer::deadUrl(), Kind::NoNetwork},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReleaseFeed::check(c.address, 105).kind, c.expected) << c.address;
    }
    // Both numbered lines of kNewRelease come back as features.
    EXPECT_EQ(ReleaseFeed::check(m_server.url("latest.plist"), 105).features.size(), 2u);
}

TEST_F(ReleaseFeedTest, SlowDescriptionGivesUpWithinTimeLimit) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReleaseFeed::check(m_server.url("slow"), 105).kind, Kind::Unreadable);
    // The check must give up on the slow address well before eight seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}
