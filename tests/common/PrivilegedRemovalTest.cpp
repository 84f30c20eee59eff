/*
 * Tests PrivilegedRemoval and RemovalExecutor, which remove items that an ordinary delete cannot
 * by starting a privileged helper after a password prompt. Most tests use the fixture. A launcher
 * script stands in for the prompt, logs one line per run and either runs the real helper or exits
 * 126, while a FailingRemover makes the ordinary delete fail with a chosen errno. One test swaps
 * in a scripted helper through PlatformServices to see what happens when the helper dies in the
 * middle of a job. Prompt counts show that rights are asked for once per job, only after
 * permission errors, and given up when the job ends.
 */
#include "common/PrivilegedRemoval.h"

#include "common/RemovalExecutor.h"
#include "platform/removal/LinuxFileRemover.h"
#include "platform/removal/PrivilegedHelper.h"
#include "support/LogCapture.h"
#include "support/ScopedPlatform.h"
#include "support/TempTree.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An ordinary delete that always fails with the given errno, as for items owned by another
// user (EACCES) or held busy (EBUSY).
class FailingRemover : public FileRemover {
public:
    // EACCES is the default, matching an item owned by another user.
    explicit FailingRemover(int error = EACCES) : m_error(error) {}
    bool isDeletable(const fs::path&) override { return false; }
    bool makeDeletable(const fs::path&, std::string& error) override {
        error = "Operation not permitted";
        return false;
    }
    // Only error and reason are filled in, the reason reading "<path>: " followed by the strerror
    // text for the stored errno.
    RemovalResult remove(const fs::path& path, const RemovalExpectation&) override {
        RemovalResult result;
        result.error = m_error;
        result.reason = path.string() + ": " + std::strerror(m_error);
        return result;
    }

private:
    int m_error;
};

// The password prompt, played by a script in place of pkexec: it counts its calls, then
// either runs the real helper (granted) or exits like a dismissed prompt. The helper then
// acts only on paths inside this fixture.
class PrivilegedFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_prompts = m_tree.root() / "prompts";
        // The launcher appends a line and then execs its arguments, so the helper it was asked to
        // start really runs with its exit status passed back.
        writeScript("grant", "echo >> '" + m_prompts.string() + "'\nexec \"$@\"\n");
        // Exit status 126 reaches the log as "Copy Rights failed: 126" in the dismissed-prompt
        // test.
        writeScript("dismiss", "echo >> '" + m_prompts.string() + "'\nexit 126\n");
        grant();
    }

    void grant() { m_tree.setEnv("TIDEWELL_ELEVATE", (m_tree.root() / "grant").string()); }
    void dismiss() { m_tree.setEnv("TIDEWELL_ELEVATE", (m_tree.root() / "dismiss").string()); }

    // Counts lines in the prompts file; before any launch the file does not exist and the count is
    // 0.
    int prompts() const {
        std::ifstream in(m_prompts);
        int lines = 0;
        for (std::string line; std::getline(in, line);) {
            ++lines;
        }
        return lines;
    }

    void writeScript(const std::string& name, const std::string& body) {
        const fs::path script = m_tree.write(name, "#!/bin/sh\n" + body);
        // Sets the mode to owner read, write and execute only, so the shebang line can run it.
        fs::permissions(script, fs::perms::owner_all);
    }

    TempTree m_tree;
    FailingRemover m_refusing;
    fs::path m_prompts;
};

// A helper that follows a script: each request takes the next reply, and a missing reply
// means the helper died. Counts its starts and keeps the requests it was sent.
class ScriptedHelper : public PrivilegedHelper {
public:
    // Lives in the test, so it outlives every helper made from it. starts counts calls to start,
    // requests collects what was sent, and replies is read by request index, where a nullopt entry
    // makes the helper die on that request.
    struct Record {
        int starts = 0;
        std::vector<RemovalHelperProtocol::Request> requests;
        std::vector<std::optional<RemovalHelperProtocol::Reply>> replies;
    };

    explicit ScriptedHelper(Record& record) : m_record(record) {}
    // Always reports Ready and marks itself running, so each new helper object counts as one more
    // start.
    Start start(int&) override {
        ++m_record.starts;
        m_running = true;
        return Start::Ready;
    }
    bool isRunning() const override { return m_running; }
    std::optional<RemovalHelperProtocol::Reply>
    remove(const RemovalHelperProtocol::Request& request, int& code) override {
        m_record.requests.push_back(request);
        // at() throws if the test supplies fewer replies than requests, instead of reading past
        // the end of the list.
        auto reply = m_record.replies.at(m_record.requests.size() - 1);
        // A missing reply leaves the helper not running, with code 9, which the removal sees as
        // the helper having stopped.
        m_running = reply.has_value();
        code = m_running ? 0 : 9;
        return reply;
    }
    int stop() override {
        m_running = false;
        return 0;
    }

private:
    Record& m_record;
    bool m_running = false;
};

// Copies the current platform services and replaces only the helper factory. Each call makes a new
// ScriptedHelper that writes into the same record, so the record must outlive the returned
// services.
PlatformServices withScriptedHelper(ScriptedHelper::Record& record) {
    PlatformServices services = PlatformServices::current();
    services.privilegedHelper = [&record] {
        return std::make_unique<ScriptedHelper>(record);
    };
    return services;
}

} // namespace

// The replies are: removed with 10 bytes, then none, then removed with 30 bytes. The second
// request kills the helper, so only /fixture/b fails, with "the removal helper stopped". The third
// request starts a new helper, giving two starts and three requests.
TEST(PrivilegedRemovalWithAFakeHelper, AHelperThatDiesFailsOnlyItsItemAndIsStartedAgain) {
    using Reply = RemovalHelperProtocol::Reply;
    ScriptedHelper::Record record;
    record.replies = {Reply{RemovalHelperProtocol::kRemoved, 10, ""}, std::nullopt,
                      Reply{RemovalHelperProtocol::kRemoved, 30, ""}};
    ScopedPlatform wired(withScriptedHelper(record));
    FailingRemover refusing;
    PrivilegedRemoval rights(refusing);
    RemovalExpectation found;
    found.item = FileIdentity{7, 42};

    const RemovalResult first = rights.removePath("/fixture/a", found);
    const RemovalResult second = rights.removePath("/fixture/b", found);
    const RemovalResult third = rights.removePath("/fixture/c", found);
    rights.freeAuthorization();

    EXPECT_TRUE(first.removed);
    EXPECT_EQ(first.freedBytes, 10u);
    EXPECT_FALSE(second.removed);
    EXPECT_EQ(second.reason, "/fixture/b: the removal helper stopped");
    EXPECT_TRUE(third.removed);
    EXPECT_EQ(record.starts, 2);
    ASSERT_EQ(record.requests.size(), 3u);
    // The identity from the expectation, 7 and 42, is passed into the request together with the
    // path.
    EXPECT_EQ(record.requests[0], (RemovalHelperProtocol::Request{7, 42, "/fixture/a"}));
}

TEST_F(PrivilegedFixture, OrdinaryDeleteNeedsNoPrompt) {
    // The real remover can delete this folder, so no launch happens and isValidAuth stays false.
    PrivilegedRemoval authorization(LinuxFileRemover::shared());
    const fs::path item = m_tree.write("home/.cache/junk/file", "x").parent_path();
    EXPECT_TRUE(authorization.synFastRemovePath(item));
    EXPECT_FALSE(fs::exists(item));
    EXPECT_EQ(prompts(), 0);
    EXPECT_FALSE(authorization.isValidAuth());
}

// The first item holds five bytes, so freedBytes is 5. removePath and synFastRemovePath share one
// prompt, and freeAuthorization drops the rights so the third item prompts again.
TEST_F(PrivilegedFixture, OnePromptServesEveryProtectedItemOfAJob) {
    PrivilegedRemoval authorization(m_refusing);
    const fs::path first = m_tree.write("protected/first", "12345");
    // A path longer than 260 characters takes the same route.
    const std::string longName(80, 'l');
    const fs::path second =
        m_tree.write("protected/" + longName + "/" + longName + "/" + longName + "/item", "x");
    const RemovalResult removed = authorization.removePath(first);
    EXPECT_TRUE(removed.removed);
    EXPECT_EQ(removed.freedBytes, 5u);
    EXPECT_TRUE(authorization.synFastRemovePath(second));
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ(prompts(), 1);
    // The job is over: the next one is asked again.
    authorization.freeAuthorization();
    EXPECT_FALSE(authorization.isValidAuth());
    EXPECT_TRUE(authorization.synFastRemovePath(m_tree.write("protected/third", "x")));
    EXPECT_EQ(prompts(), 2);
}

TEST_F(PrivilegedFixture, OnlyPermissionFailuresAskForRights) {
    // Pairs of errno and expected prompt count: only EACCES and EPERM lead to rights being asked
    // for and the item being removed. For the other errors no prompt happens, and the ordinary
    // delete's errno comes back in result.error.
    const std::pair<int, int> cases[] = {
        {EACCES, 1}, {EPERM, 1}, {EBUSY, 0}, {EXDEV, 0}, {ESTALE, 0}, {EROFS, 0},
    };
    for (const auto& [error, expectedPrompts] : cases) {
        FailingRemover failing(error);
        PrivilegedRemoval authorization(failing);
        // The prompts file keeps growing across cases, so each case compares against its own
        // starting count.
        const int before = prompts();
        // Every case writes to the same path "item", whether or not an earlier case removed it.
        const RemovalResult result = authorization.removePath(m_tree.write("item", "x"));
        EXPECT_EQ(prompts() - before, expectedPrompts) << std::strerror(error);
        EXPECT_EQ(result.removed, expectedPrompts == 1) << std::strerror(error);
        if (expectedPrompts == 0) {
            EXPECT_EQ(result.error, error);
        }
    }
}

// The dismissed launch still counts as a prompt, the item stays and no rights remain. The next
// call prompts again, which makes two.
TEST_F(PrivilegedFixture, DismissedPromptKeepsTheItemAndTheNextJobAsksAgain) {
    PrivilegedRemoval authorization(m_refusing);
    const fs::path item = m_tree.write("protected/item", "x");
    dismiss();
    LogCapture log;
    EXPECT_FALSE(authorization.synFastRemovePath(item));
    EXPECT_TRUE(fs::exists(item));
    EXPECT_TRUE(log.contains("Copy Rights failed: 126"));
    EXPECT_TRUE(log.contains("Set deletable attributed failed: Operation not permitted"));
    EXPECT_FALSE(authorization.isValidAuth());
    EXPECT_EQ(prompts(), 1);
    grant();
    EXPECT_TRUE(authorization.synFastRemovePath(item));
    EXPECT_EQ(prompts(), 2);
}

// The helper's own refusals, on paths of this fixture; the system's folders are refused in
// the policy's tests and, with the real helper, inside a throwaway root (the safety suite).
TEST_F(PrivilegedFixture, RefusalsAndChangedItemsCountAsFailures) {
    // One job meets three refusals: the temporary home, a path reached through a symbolic link,
    // and an item replaced after asFound captured its identity. All three stay on disk, and a
    // single prompt serves the whole job.
    PrivilegedRemoval authorization(m_refusing);
    m_tree.write("protected/real/file", "x");
    m_tree.symlink((m_tree.root() / "protected/real").string(), "protected/link");
    const fs::path item = m_tree.write("protected/item", "x");
    // Only the item identity is recorded, and it is taken from the original file before that file
    // is renamed away.
    const RemovalExpectation asFound{std::nullopt, FileIdentity::ofPath(item), std::nullopt,
                                     std::nullopt};
    // Renaming keeps the original's identity under a new name, so the new file written at the
    // item's path has a different identity and is expected to be refused as changed.
    fs::rename(item, m_tree.root() / "protected/old-item");
    m_tree.write("protected/item", "another file");

    LogCapture log;
    EXPECT_FALSE(authorization.synFastRemovePath(m_tree.home()));
    // protected/link points to protected/real, so this path names real/file through the link, and
    // the test expects it refused with real/file kept.
    EXPECT_FALSE(authorization.synFastRemovePath(m_tree.root() / "protected/link/file"));
    const RemovalResult changed = authorization.removePath(item, asFound);
    EXPECT_FALSE(changed.removed);
    EXPECT_EQ(changed.reason, item.string() + ": changed since it was found");
    EXPECT_TRUE(fs::exists(m_tree.home()));
    EXPECT_TRUE(fs::exists(m_tree.root() / "protected/real/file"));
    EXPECT_TRUE(fs::exists(item));
    EXPECT_TRUE(log.contains("Privileged remove of " + m_tree.home().string() +
                             ": refused: the user's home folder: " + m_tree.home().string()));
    // All three refusals came after a single prompt.
    EXPECT_EQ(prompts(), 1);
}

// A launcher path with no file behind it cannot be started, so the item is not removed and the
// expected initialization error is logged.
TEST_F(PrivilegedFixture, MissingLauncherIsReported) {
    PrivilegedRemoval authorization(m_refusing);
    m_tree.setEnv("TIDEWELL_ELEVATE", (m_tree.root() / "no-such-launcher").string());
    LogCapture log;
    EXPECT_FALSE(authorization.synFastRemovePath(m_tree.write("protected/item", "x")));
    EXPECT_TRUE(log.contains("Error Creating Initial Authorization: 2"));
}

namespace {

// A minimal removal item that reports only the path it was built with.
struct PathItem : RemovalItem {
    explicit PathItem(fs::path p) : m_path(std::move(p)) {}
    std::string path() const override { return m_path.string(); }
    fs::path m_path;
};

// Records each callback as "ok <path>" or "fail <path>" in call order, so one comparison checks
// both outcomes and their order.
class RecordingDelegate : public RemovalExecutorDelegate {
public:
    void deleteRelatedFile(const RemovalItem& item) override {
        m_events.push_back("ok " + item.path());
    }
    void deleteRelatedFileFail(const RemovalItem& item) override {
        m_events.push_back("fail " + item.path());
    }
    std::vector<std::string> m_events;
};

} // namespace

// Events are read right after removeItems returns, so the job is expected to be finished by then.
// The first executor uses the real remover and is destroyed at the end of its block. The second
// needs rights for the locked item and refuses the home folder, all within one prompt. Its second
// job prompts again because rights are given up after each job. Finally a dismissed prompt makes
// removeTrashFile fail and log both the allocation failure and the copy-rights failure.
TEST_F(PrivilegedFixture, ExecutorReportsEachItemInOrderAndGivesUpRightsAfterEachJob) {
    const auto own = std::make_shared<PathItem>(m_tree.write("own/file", "x"));
    const auto locked = std::make_shared<PathItem>(m_tree.write("locked/file", "x"));
    const auto refused = std::make_shared<PathItem>(m_tree.home());
    RecordingDelegate delegate;
    LogCapture log;
    {
        RemovalExecutor executor(LinuxFileRemover::shared());
        executor.setDelegate(&delegate);
        executor.removeItems({own});
    }
    RemovalExecutor executor(m_refusing);
    executor.setDelegate(&delegate);
    executor.removeItems({locked, refused});
    EXPECT_EQ(delegate.m_events,
              (std::vector<std::string>{"ok " + own->path(), "ok " + locked->path(),
                                        "fail " + refused->path()}));
    EXPECT_TRUE(log.contains("Clean file by authorization failed: " + refused->path()));
    EXPECT_EQ(prompts(), 1);
    // A second job of the same executor asks again.
    executor.removeItems({std::make_shared<PathItem>(m_tree.write("locked/second", "x"))});
    // A second prompt shows that rights from the first job of this same executor were not reused.
    EXPECT_EQ(prompts(), 2);

    dismiss();
    RemovalExecutor dismissed(m_refusing);
    EXPECT_FALSE(dismissed.removeTrashFile(PathItem(m_tree.write("locked/other", "x"))));
    EXPECT_TRUE(log.contains("Alloc authorization failed!!!"));
    EXPECT_TRUE(log.contains("Copy Rights Unsuccessful: 126"));
}
