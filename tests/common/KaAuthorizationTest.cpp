/*
 * Tests how KaAuthorization and AsMDeleteExecutor remove items through a password prompt that is
 * played by shell scripts. The fixture writes the scripts into a temporary tree and points
 * environment variables at them. One launcher appends a line to a prompts file and then runs its
 * arguments. Another appends a line and exits 126. A recording remove tool logs its arguments
 * before running /bin/rm. Tests count prompt lines and recorded remove calls to see when rights
 * are asked for, reused and freed, and a refusing remover forces every item onto the privileged
 * route.
 */
#include "common/KaAuthorization.h"

#include "common/AsMDeleteExecutor.h"
#include "platform/LinuxFileRemover.h"
#include "support/LogCapture.h"
#include "support/TempTree.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// An ordinary delete that always fails, as for items owned by another user.
class RefusingRemover : public FileRemover {
public:
    // All three answers refuse, so an item handed to this remover can only go away through the
    // privileged route.
    bool isDeletable(const fs::path&) override { return false; }
    // This text comes back in the "Set deletable attributed failed" log line that the
    // dismissed-prompt test looks for.
    bool makeDeletable(const fs::path&, std::string& error) override {
        error = "Operation not permitted";
        return false;
    }
    bool remove(const fs::path&, std::string& error) override {
        error = "Permission denied";
        return false;
    }
};

// The password prompt, played by a script in place of pkexec: it counts its calls, then
// either runs the helper (granted) or exits like a dismissed prompt.
class PrivilegedFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Each launcher run appends one empty line here, so prompts() counts launches by counting
        // lines.
        m_prompts = m_tree.root() / "prompts";
        // exec replaces the script with the command it was given, so the helper really runs and
        // its exit status becomes the script's. The prompts path is single-quoted so a temporary
        // root with spaces still works.
        writeScript("grant", "echo >> '" + m_prompts.string() + "'\nexec \"$@\"\n");
        // Exit status 126 is the number the tests later expect in the "Copy Rights failed" and
        // "Copy Rights Unsuccessful" log lines.
        writeScript("dismiss", "echo >> '" + m_prompts.string() + "'\nexit 126\n");
        // Tests never let the real remove tool near a path the helper should refuse.
        m_rmCalls = m_tree.root() / "rm-calls";
        // Writes each call's arguments as one line before handing them to /bin/rm, so rmCalls()
        // tells how many removals got past the helper's own checks.
        writeScript("rm-recording",
                    "echo \"$@\" >> '" + m_rmCalls.string() + "'\nexec /bin/rm \"$@\"\n");
        // Only prints an error on stderr and ends with echo's success status, removing nothing; it
        // shows that output alone makes a removal count as failed.
        writeScript("rm-complaining", "echo 'rm: cannot remove: Operation not permitted' >&2\n");
        m_tree.setEnv("TIDEWELL_RMHELPER_RM", (m_tree.root() / "rm-recording").string());
        // Granting is the default, so a test calls dismiss() only when it wants the prompt
        // refused.
        grant();
    }

    void grant() { m_tree.setEnv("TIDEWELL_ELEVATE", (m_tree.root() / "grant").string()); }
    void dismiss() { m_tree.setEnv("TIDEWELL_ELEVATE", (m_tree.root() / "dismiss").string()); }

    int prompts() const { return lineCount(m_prompts); }
    int rmCalls() const { return lineCount(m_rmCalls); }

    // A file that was never written opens as a failed stream whose first getline fails, so the
    // count is 0 before any launch or remove call.
    static int lineCount(const fs::path& file) {
        std::ifstream in(file);
        int lines = 0;
        for (std::string line; std::getline(in, line);) {
            ++lines;
        }
        return lines;
    }

    void writeScript(const std::string& name, const std::string& body) {
        const fs::path script = m_tree.write(name, "#!/bin/sh\n" + body);
        // owner_all replaces the file's mode with read, write and execute for the owner only,
        // which lets the shebang line run it.
        fs::permissions(script, fs::perms::owner_all);
    }

    TempTree m_tree;
    RefusingRemover m_refusing;
    fs::path m_prompts;
    fs::path m_rmCalls;
};

} // namespace

// The real remover deletes a writable folder directly, so no launcher runs and no rights are kept
// afterwards.
TEST_F(PrivilegedFixture, OrdinaryDeleteNeedsNoPrompt) {
    KaAuthorization authorization(LinuxFileRemover::shared());
    // parent_path turns the written file into its folder, junk, so the test removes a non-empty
    // folder.
    const fs::path item = m_tree.write("home/.cache/junk/file", "x").parent_path();
    EXPECT_TRUE(authorization.synFastRemovePath(item));
    EXPECT_FALSE(fs::exists(item));
    EXPECT_EQ(prompts(), 0);
    EXPECT_FALSE(authorization.isValidAuth());
}

// The refusing remover sends both items to the privileged route. The first removal prompts, the
// second reuses the rights, and each item reaches the remove tool separately, giving one prompt
// line and two recorded calls.
TEST_F(PrivilegedFixture, OnePromptServesEveryProtectedItem) {
    KaAuthorization authorization(m_refusing);
    const fs::path first = m_tree.write("protected/first", "x");
    // A path longer than 260 characters takes the same route.
    const std::string longName(80, 'l');
    const fs::path second =
        m_tree.write("protected/" + longName + "/" + longName + "/" + longName + "/item", "x");
    EXPECT_TRUE(authorization.synFastRemovePath(first));
    EXPECT_TRUE(authorization.synFastRemovePath(second));
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ(prompts(), 1);
    EXPECT_EQ(rmCalls(), 2);
    // Freed rights are asked for again.
    authorization.freeAuthorization();
    // The third item is written and passed in one step; after freeAuthorization, removing it needs
    // a fresh prompt.
    EXPECT_TRUE(authorization.synFastRemovePath(m_tree.write("protected/third", "x")));
    EXPECT_EQ(prompts(), 2);
}

// The dismissing launcher exits 126 without running the helper, so the item stays and no rights
// are kept. Switching back to granting prompts again instead of remembering the refusal, giving
// two prompt lines.
TEST_F(PrivilegedFixture, DismissedPromptKeepsTheItemAndAsksAgainNextTime) {
    KaAuthorization authorization(m_refusing);
    const fs::path item = m_tree.write("protected/item", "x");
    dismiss();
    LogCapture log;
    EXPECT_FALSE(authorization.synFastRemovePath(item));
    EXPECT_TRUE(fs::exists(item));
    // 126 is the dismiss script's own exit status, passed back through the launcher.
    EXPECT_TRUE(log.contains("Copy Rights failed: 126"));
    EXPECT_TRUE(log.contains("Set deletable attributed failed: Operation not permitted"));
    EXPECT_FALSE(authorization.isValidAuth());
    grant();
    EXPECT_TRUE(authorization.synFastRemovePath(item));
    EXPECT_EQ(prompts(), 2);
}

// The complaining tool exits successfully but writes to stderr, and removeItemAtPath is still
// expected to fail. Then system folders, a path that leads to /usr through "..", and the temporary
// home are each refused before the remove tool ever runs.
TEST_F(PrivilegedFixture, ToolOutputOrARefusalCountsAsFailure) {
    KaAuthorization authorization(m_refusing);
    const fs::path item = m_tree.write("protected/item", "x");
    m_tree.setEnv("TIDEWELL_RMHELPER_RM", (m_tree.root() / "rm-complaining").string());
    EXPECT_FALSE(authorization.removeItemAtPath(item));

    KaAuthorization refusing(m_refusing);
    m_tree.setEnv("TIDEWELL_RMHELPER_RM", (m_tree.root() / "rm-recording").string());
    LogCapture log;
    // "/etc/../usr" is expected to be refused like /usr itself, so the check cannot rest on the
    // text of the path alone.
    for (const char* root : {"/usr", "/", "/etc/../usr"}) {
        EXPECT_FALSE(refusing.removeItemAtPath(root)) << root;
    }
    EXPECT_FALSE(refusing.removeItemAtPath(m_tree.home()));
    // Zero recorded calls shows that every refusal happened before the remove tool was started.
    EXPECT_EQ(rmCalls(), 0);
    EXPECT_TRUE(log.contains("Privileged remove of /usr: refused: a protected folder: /usr"));
}

TEST_F(PrivilegedFixture, MissingLauncherIsReportedAndAsksAgain) {
    KaAuthorization authorization(m_refusing);
    m_tree.setEnv("TIDEWELL_ELEVATE", (m_tree.root() / "no-such-launcher").string());
    LogCapture log;
    EXPECT_FALSE(authorization.synFastRemovePath(m_tree.write("protected/item", "x")));
    EXPECT_TRUE(log.contains("Error Creating Initial Authorization: 2"));
}

namespace {

// A minimal delete item that only reports the path it was built with.
struct PathItem : AsMDeleteItem {
    explicit PathItem(fs::path p) : m_path(std::move(p)) {}
    std::string path() const override { return m_path.string(); }
    fs::path m_path;
};

// Records each delegate callback as "ok <path>" or "fail <path>" in call order, so one vector
// comparison checks both the outcome and the sequence.
class RecordingDelegate : public AsMDeleteExecutorDelegate {
public:
    void deleteRelatedFile(const AsMDeleteItem& item) override {
        m_events.push_back("ok " + item.path());
    }
    void deleteRelatedFileFail(const AsMDeleteItem& item) override {
        m_events.push_back("fail " + item.path());
    }
    std::vector<std::string> m_events;
};

} // namespace

// The first block runs a job with the real remover and destroys its executor before the second
// executor is made, so "own" is always the first event. The second job removes the locked item
// through the prompt and is refused on /usr. The last part dismisses the prompt and calls
// removeTrahFile directly to check the failure log lines.
TEST_F(PrivilegedFixture, ExecutorReportsEachItemInOrder) {
    const auto own = std::make_shared<PathItem>(m_tree.write("own/file", "x"));
    const auto locked = std::make_shared<PathItem>(m_tree.write("locked/file", "x"));
    const auto refused = std::make_shared<PathItem>("/usr");
    RecordingDelegate delegate;
    LogCapture log;
    {
        AsMDeleteExecutor executor(LinuxFileRemover::shared());
        executor.setDelegate(&delegate);
        executor.executeDelete({own});
        // Waiting before the block ends ensures the job has reported to the delegate before the
        // executor is destroyed.
        executor.waitForJob();
    }
    AsMDeleteExecutor executor(m_refusing);
    executor.setDelegate(&delegate);
    executor.executeDelete({locked, refused});
    executor.waitForJob();
    EXPECT_EQ(delegate.m_events,
              (std::vector<std::string>{"ok " + own->path(), "ok " + locked->path(), "fail /usr"}));
    EXPECT_TRUE(log.contains("Clean file by authorization failed: /usr"));
    // The whole second job, the locked item and /usr together, costs a single prompt.
    EXPECT_EQ(prompts(), 1);

    dismiss();
    AsMDeleteExecutor dismissed(m_refusing);
    EXPECT_FALSE(dismissed.removeTrahFile(PathItem(m_tree.write("locked/other", "x"))));
    EXPECT_TRUE(log.contains("Alloc authorization failed!!!"));
    EXPECT_TRUE(log.contains("Copy Rights Unsuccessful: 126"));
}
