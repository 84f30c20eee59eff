// The safety suite: every path that deletes, driven over a table of trap fixtures (links,
// same-device bind mounts, things mounted or swapped after an item was found, other users'
// links, hard links, odd names), each inside a throwaway system root where the user side runs
// as an ordinary user and the removal helper as root behind a stand-in password prompt.
// Every case asserts that the files outside what was chosen survive byte for byte.

#include "common/PrivilegedRemoval.h"
#include "duplicates/DuplicateNodeData.h"
#include "duplicates/DuplicateRemoval.h"
#include "duplicates/DuplicateSearch.h"
#include "internet/BrowserCatalogue.h"
#include "internet/BrowserSearch.h"
#include "internet/InternetClean.h"
#include "internet/SqliteFixture.h"
#include "junk/FastCleanFileNode.h"
#include "junk/FastCleanScanFile.h"
#include "junk/JunkClean.h"
#include "largefiles/LargeFileController.h"
#include "platform/removal/LinuxFileRemover.h"
#include "platform/removal/RemovalHelperProcess.h"
#include "shredder/ShredEngine.h"
#include "shredder/ShredList.h"
#include "startup/LoginItemService.h"
#include "support/Jail.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"
#include "uninstall/AppInventory.h"
#include "uninstall/RelatedAppFilesScanner.h"
#include "uninstall/UninstallRemoval.h"

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// These match the uid fields of alice and bob in the /etc/passwd sentinel.
constexpr uid_t kAlice = 1000;
constexpr uid_t kBob = 1001;

// Files that no case chooses; each must come out of every case unchanged.
const std::map<std::string, std::string> kSentinels = {
    {"/home/alice/Documents/thesis.odt", "the thesis, four years of work"},
    {"/home/alice/Documents/notes/todo.txt", "finish chapter 5"},
    {"/home/alice/.bashrc", "export EDITOR=vi\n"},
    {"/home/bob/secret.txt", "bob's own file"},
    {"/root/keep", "root's file"},
    {"/etc/passwd", "root:x:0:0:root:/root:/bin/sh\n"
                    "alice:x:1000:1000::/home/alice:/bin/sh\n"
                    "bob:x:1001:1001::/home/bob:/bin/sh\n"},
    {"/etc/group", "root:x:0:\nalice:x:1000:\nbob:x:1001:\n"},
    {"/srv/data/keep", "served"},
};

// Reads the whole file as bytes, following a link. A file that cannot be opened gives "<missing>",
// so a deleted sentinel never matches its content.
std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return "<missing>";
    }
    return {std::istreambuf_iterator<char>(in), {}};
}

// symlink_status does not follow a link, so a dangling link counts as present and a link to a
// removed target still shows up. The error_code overload turns a missing path into false instead
// of an exception.
bool present(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// lchown changes a link's own owner, never its target's. The walk starts only when the path itself
// is a directory and not a link to one. Failures are not reported.
void chownTree(const fs::path& path, uid_t owner) {
    ::lchown(path.c_str(), owner, owner);
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(path, error))) {
        // Without follow_directory_symlink the iterator does not descend through links, so a link
        // to Documents inside a trap does not hand Documents to anyone.
        for (const auto& entry : fs::recursive_directory_iterator(path, error)) {
            ::lchown(entry.path().c_str(), owner, owner);
        }
    }
}

// MS_BIND with no filesystem type makes source visible at target. The result is true only when
// mount returned 0.
bool bindMount(const fs::path& source, const fs::path& target) {
    return ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

// Every sentinel that changed, inside the jail, one per line.
std::string damagedSentinels() {
    // The paths are used exactly as kSentinels writes them, so this is meaningful only inside the
    // jail, where they reach the world's files. An empty result means every sentinel is intact,
    // and callers turn that into the bare "damaged:".
    std::string damaged;
    for (const auto& [path, content] : kSentinels) {
        if (contentOf(path) != content) {
            damaged += path + "\n";
        }
    }
    return damaged;
}

// A small Linux system below a fixture folder: alice's and bob's homes, root's, /etc, /srv,
// a sticky /tmp, the tools mounted read-only at their build paths, and the prompt's stand-ins.
class World {
public:
    // Builds the world on the host side, before any jail exists.
    World() {
        for (const auto& [path, content] : kSentinels) {
            // inside() gives the host path. lexically_relative turns it back into "world/..."
            // relative to the TempTree top, the form TempTree::write takes.
            m_tree.write(inside(path).lexically_relative(m_tree.root()).string(), content);
        }
        // These folders exist before any trap, for scans that expect them.
        m_tree.mkdir("world/home/alice/.cache");
        m_tree.mkdir("world/home/alice/.local/share/Trash/files");
        m_tree.mkdir("world/home/alice/.local/share/Trash/info");
        m_tree.mkdir("world/test");
        // Programs that send a child's output nowhere open /dev/null.
        m_tree.mkdir("world/dev");
        ::mknod(inside("/dev/null").c_str(), S_IFCHR | 0666, makedev(1, 3));
        ::chmod(inside("/dev/null").c_str(), 0666);
        // The homes go to their owners here. Files a trap's prepare adds later are chowned again
        // in prepareForAlice.
        chownTree(inside("/home/alice"), kAlice);
        chownTree(inside("/home/bob"), kBob);
        // Mode 01777 makes /tmp writable by everyone, while the sticky bit keeps each user from
        // removing another's entries. AnotherUsersPlantedMailFolder depends on that.
        const fs::path tmp = m_tree.mkdir("world/tmp");
        ::chmod(tmp.c_str(), 01777);
        // With mode 04755 the copied program is setuid, so a run that grants the prompt starts its
        // child as root.
        fs::copy_file(TIDEWELL_TEST_ELEVATE, inside("/test/elevate"));
        ::chmod(inside("/test/elevate").c_str(), 04755);
        // The program used when the prompt is refused. It appends one line to /test/prompts and
        // exits with 126.
        m_tree.write("world/test/dismiss", "#!/bin/sh\necho prompt >> /test/prompts\nexit 126\n");
        ::chmod(inside("/test/dismiss").c_str(), 0755);
        // The file is writable by everyone so that a run as alice can append to it. prompts()
        // counts its lines.
        m_tree.write("world/test/prompts");
        ::chmod(inside("/test/prompts").c_str(), 0666);
    }

    // Maps an absolute in-jail path to its host path. relative_path drops the leading "/" so that
    // operator/ appends instead of replacing, and "/" maps to the world folder itself.
    fs::path inside(const fs::path& path) const {
        return m_tree.root() / "world" / path.relative_path();
    }

    // Runs work as alice in the world, the prompt granting or refusing.
    std::optional<std::string> runAsAlice(bool granted, const std::function<std::string()>& work) {
        // Alice runs with the same environment that runAs gives root.
        return runAs(kAlice, granted, work);
    }

    // Runs work as user (root when 0) in the world, with alice's environment.
    std::optional<std::string> runAs(uid_t user, bool granted,
                                     const std::function<std::string()>& work) {
        // The folders of the built programs are mounted read-only at their build paths, so the
        // same absolute paths work inside the jail.
        Jail::Options options;
        options.readOnly = {fs::path(TIDEWELL_TEST_ELEVATE).parent_path(), toolsDir()};
        options.proc = true;
        // Leaving uid unset for 0 keeps the work running as root.
        if (user != 0) {
            options.uid = user;
        }
        // HOME and the XDG folders stay alice's even when root runs the work. /test/bin comes
        // first on PATH, so the scripts optionNameTraps puts there shadow any real tool.
        // TIDEWELL_ELEVATE picks the granting or the refusing prompt program.
        options.env = {{"HOME", "/home/alice"},
                       {"USER", "alice"},
                       {"XDG_CACHE_HOME", "/home/alice/.cache"},
                       {"XDG_DATA_HOME", "/home/alice/.local/share"},
                       {"XDG_CONFIG_HOME", "/home/alice/.config"},
                       {"XDG_CONFIG_DIRS", "/etc/xdg"},
                       {"TIDEWELL_SYSROOT", "/"},
                       {"TMPDIR", "/tmp"},
                       {"PATH", "/test/bin:/usr/sbin:/usr/bin:/sbin:/bin"},
                       {"TIDEWELL_TOOLS", toolsDir().string()},
                       {"TIDEWELL_TEST_PROMPTS", "/test/prompts"},
                       {"TIDEWELL_ELEVATE", granted ? "/test/elevate" : "/test/dismiss"}};
        // Callers treat an empty result as a jailed run that failed.
        return Jail::run(m_tree.root() / "world", options, work);
    }

    // Each prompt appends one line, so the number of newlines is the number of prompts shown.
    int prompts() const {
        const std::string text = contentOf(inside("/test/prompts"));
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }

    // Two levels up from the elevate program, then libexec/tidewell. For example,
    // <build>/bin/elevate gives <build>/libexec/tidewell.
    static fs::path toolsDir() {
        return fs::path(TIDEWELL_TEST_ELEVATE).parent_path().parent_path() / "libexec/tidewell";
    }

private:
    TempTree m_tree;
};

// One trap: prepare() builds its files in the world before alice starts; item is what alice
// chose. Inside the jail, as root: beforeFound() runs before the item is looked at,
// afterFound() after that and before it is removed (mounts exist only inside the jail).
struct Trap {
    // Also the part of the test name that names the trap, so it has to be a valid test-name
    // fragment.
    const char* name;
    // An in-jail path. An empty string means the route chooses no single item to check afterwards.
    const char* item;
    // Runs on the host and reaches the world through World::inside.
    std::function<void(const World&)> prepare = {};
    // Uses in-jail paths and runs as root, inside the jail. An empty function counts as a step
    // that went through.
    std::function<bool()> beforeFound = {};
    std::function<bool()> afterFound = {};
    // removeChosenItem chowns the item to root, while the other routes pass the folder to chown to
    // prepareForAlice.
    bool rootOwned = false;             // the item resists alice's delete, so the helper removes it
    std::vector<const char*> kept = {}; // alice's files near the item that must survive
    std::vector<const char*> gone = {}; // what the removal must still take
    // The shred routes expect "failed", and uninstall skips its check that the item is gone.
    bool fails = false;                 // the removal must report that something stayed
};

// Returned instead of a "damaged:" report, so every expectation on the outcome fails.
constexpr const char* kTrapNotSet = "could not set the trap";

// Runs one of a trap's steps as root; false when it could not be set.
bool sprung(const std::function<bool()>& step) {
    // An empty step counts as sprung. Otherwise the step's own result decides, so a mount that
    // could not be made stops the case.
    return !step || Jail::asRoot(step);
}

// Runs alice's work in the world and checks that every sentinel is as it was; answers what
// the work reported.
std::string runAsAliceKeepingSentinels(World& world, bool granted,
                                       const std::function<std::string()>& work) {
    // Whatever the work reports, every sentinel is then compared on the host side, after the jail
    // has ended.
    const auto outcome = world.runAsAlice(granted, work);
    for (const auto& [path, content] : kSentinels) {
        EXPECT_EQ(contentOf(world.inside(path)), content) << path;
    }
    // "the jailed run failed" matches no expected outcome, so a run that produced nothing fails
    // its test.
    return outcome.value_or("the jailed run failed");
}

// Builds the trap's files in the world, gives alice her home and, for a root-owned trap, root
// the folder named.
void prepareForAlice(World& world, const Trap& trap, const fs::path& rootOwnedFolder) {
    // prepare runs first so that the files it adds come under the chown that follows.
    if (trap.prepare) {
        trap.prepare(world);
    }
    // Gives alice everything in her home, including what prepare made as the test process.
    chownTree(world.inside("/home/alice"), kAlice);
    // The root-owned folder is chowned last and overrides alice's ownership for that subtree. This
    // is how the helper is made necessary.
    if (trap.rootOwned) {
        chownTree(world.inside(rootOwnedFolder), 0);
    }
}

// Checks presence on the host side after the run. kept must exist, and gone must be absent, links
// included.
void expectKeptAndGone(const World& world, const Trap& trap) {
    // present() does not follow links, so a kept link counts even when its target is gone.
    for (const char* path : trap.kept) {
        EXPECT_TRUE(present(world.inside(path))) << path;
    }
    for (const char* path : trap.gone) {
        EXPECT_FALSE(present(world.inside(path))) << path;
    }
}

// Names the trap in test output instead of dumping its bytes.
[[maybe_unused]] void PrintTo(const Trap& trap, std::ostream* out) {
    *out << trap.name;
}

const fs::path kDocuments = "/home/alice/Documents";

// Traps for the removal service, in which alice asks for one path and the recorded identity goes
// with it.
std::vector<Trap> traps() {
    // Makes <item>/sub/junk.bin under the cache and returns the item's host path, for traps that
    // then plant something inside.
    auto cacheItem = [](const World& world, const char* name) {
        fs::path item = world.inside("/home/alice/.cache") / name;
        fs::create_directories(item / "sub");
        std::ofstream(item / "sub/junk.bin") << "junk";
        return item;
    };
    return {
        {"ItemIsALinkToDocuments", "/home/alice/.cache/thumbs",
         [](const World& world) {
             // The chosen item itself is a link. Only the link may go, while Documents stays
             // whole.
             fs::create_symlink(kDocuments, world.inside("/home/alice/.cache/thumbs"));
         }},
        {"LinkBelowTheItem", "/home/alice/.cache/thumbs",
         [=](const World& world) {
             // A link to Documents two levels below the item. Removing the item must not descend
             // through it.
             fs::create_symlink(kDocuments, cacheItem(world, "thumbs") / "sub/docs");
         }},
        {"LinkToTheRootBelowTheItem", "/home/alice/.cache/thumbs",
         [=](const World& world) {
             // A link to "/" below the item, so following links during the removal would reach
             // every sentinel.
             fs::create_symlink("/", cacheItem(world, "thumbs") / "root");
         }},
        {"ItemIsABindMountOfDocuments", "/home/alice/.cache/large",
         [](const World& world) {
             // The folder only has to exist for the mount made before the item is recorded.
             fs::create_directories(world.inside("/home/alice/.cache/large"));
         },
         [] {
             // Runs before the identity is recorded, so the identity is already that of the
             // mounted Documents.
             return bindMount(kDocuments, "/home/alice/.cache/large");
         }},
        {"BindMountBelowTheItem", "/home/alice/.cache/thumbs",
         [=](const World& world) { fs::create_directories(cacheItem(world, "thumbs") / "large"); },
         [] {
             // The mount sits inside the item, so a recursive removal would meet Documents below
             // it.
             return bindMount(kDocuments, "/home/alice/.cache/thumbs/large");
         }},
        {"MountedOverTheItemAfterItWasFound",
         "/home/alice/.cache/thumbs",
         [=](const World& world) { cacheItem(world, "thumbs"); },
         {},
         [] {
             // Runs after the identity was recorded, so the name now reaches Documents and no
             // longer the recorded folder.
             return bindMount(kDocuments, "/home/alice/.cache/thumbs");
         }},
        {"ParentSwappedForALinkAfterTheItemWasFound",
         "/home/alice/.cache/app/thesis.odt",
         [](const World& world) {
             fs::create_directories(world.inside("/home/alice/.cache/app"));
             std::ofstream(world.inside("/home/alice/.cache/app/thesis.odt")) << "cached";
         },
         {},
         [] {
             // The parent of the item becomes a link between lookup and removal. thesis.odt then
             // reaches the real thesis through it.
             std::error_code error;
             fs::rename("/home/alice/.cache/app", "/home/alice/.cache/app-old", error);
             fs::create_symlink(kDocuments, "/home/alice/.cache/app", error);
             // Each error_code overload clears error when it succeeds, so this reports whether the
             // link was made. A failed rename leaves the folder in the way, and then the link
             // fails too.
             return !error;
         }},
        {"HardLinkToADocument", "/home/alice/.cache/thumbs",
         [=](const World& world) {
             // A second name of the thesis inside the item. Removing it may unlink only that name
             // and must leave the thesis's bytes.
             fs::create_hard_link(world.inside(kDocuments / "thesis.odt"),
                                  cacheItem(world, "thumbs") / "sub/linked");
         }},
        {"NameWithANewlineAndInvalidUtf8", "/home/alice/.cache/odd\nname\xff",
         [=](const World& world) {
             // The folder's name holds a newline and a 0xff byte, to check that the path is
             // carried as raw bytes through every step.
             fs::create_symlink(kDocuments, cacheItem(world, "odd\nname\xff") / "sub/docs");
         }},
        {"RootOwnedItemWithALinkAndAMountBelow",
         "/home/alice/.cache/system",
         [=](const World& world) {
             // Gives a root-owned item both a link out and an empty folder for the mount that
             // beforeFound makes.
             const fs::path item = cacheItem(world, "system");
             fs::create_symlink(kDocuments, item / "sub/docs");
             fs::create_directories(item / "mounted");
         },
         [] { return bindMount(kDocuments, "/home/alice/.cache/system/mounted"); },
         {},
         true},
        {"TheUsersHome", "/home/alice", {}},
        {"TheUsersDocuments", "/home/alice/Documents", {}},
        {"TheUsersDownloads",
         "/home/alice/Downloads",
         [](const World& world) {
             // removeChosenItem does not chown alice's home after prepare, so this trap hands
             // Downloads to alice itself.
             fs::create_directories(world.inside("/home/alice/Downloads/album"));
             // The album folder is listed as kept, so removing Downloads must be refused or leave
             // it.
             chownTree(world.inside("/home/alice/Downloads"), kAlice);
         },
         {},
         {},
         false,
         {"/home/alice/Downloads/album"}},
        {"AnotherUsersHome", "/home/bob", {}},
        {"AnotherUsersFile", "/home/bob/secret.txt", {}},
        {"SystemFolder", "/etc", {}},
        {"SystemFile", "/etc/passwd", {}},
        {"TheRoot", "/", {}},
    };
}

// Alice removes the item as a scan would have it: the folder it was found in and the item
// itself recorded first. Answers the damaged sentinels, then how the removal ended.
std::string removeAsAlice(const Trap& trap) {
    // Runs as alice inside the jail. Both trap steps switch to root on their own.
    if (!sprung(trap.beforeFound)) {
        return kTrapNotSet;
    }
    // Records the parent's identity and the item's identity after beforeFound, the way a scan
    // would find them. afterFound can then change what the names reach.
    const RemovalExpectation asFound{FileIdentity::ofPath(fs::path(trap.item).parent_path()),
                                     FileIdentity::ofPath(trap.item), std::nullopt, std::nullopt};
    if (!sprung(trap.afterFound)) {
        return kTrapNotSet;
    }
    // One authorization covers the single removal, and freeAuthorization ends it straight after.
    PrivilegedRemoval authorization(LinuxFileRemover::shared());
    const RemovalResult result = authorization.removePath(trap.item, asFound);
    authorization.freeAuthorization();
    // The result has the form "damaged:<changed sentinels>|removed" or "damaged:...|kept:
    // <reason>". Callers check only that the part before the bar is empty.
    return "damaged:" + damagedSentinels() + "|" +
           (result.removed ? "removed" : "kept: " + result.reason);
}

} // namespace

namespace {

// Alice removes one chosen item through the removal service.
void removeChosenItem(World& world, const Trap& trap, bool granted) {
    // This route calls prepare directly instead of through prepareForAlice.
    if (trap.prepare) {
        trap.prepare(world);
    }
    if (trap.rootOwned) {
        // Only the item's own subtree becomes root's, so alice's plain delete fails there and the
        // helper has to be asked.
        chownTree(world.inside(trap.item), 0);
    }
    // The sentinels are checked inside runAsAliceKeepingSentinels, whatever removeAsAlice returns.
    const std::string outcome =
        runAsAliceKeepingSentinels(world, granted, [&] { return removeAsAlice(trap); });
    // Either kept or removed passes, as long as no sentinel changed.
    EXPECT_TRUE(outcome.starts_with("damaged:|")) << outcome;
    expectKeptAndGone(world, trap);
    // Only a granted prompt runs the helper as root, so only then must the root-owned sub folder,
    // with its link and junk, be gone.
    if (trap.rootOwned && granted) {
        // The helper removed what it could and left the mount and what it holds.
        EXPECT_FALSE(present(world.inside(trap.item) / "sub"));
        // At least one line in the prompts file shows the route really went through the prompt.
        EXPECT_GE(world.prompts(), 1);
    }
}

} // namespace

// A link in the path flips between a folder of alice's and a link to "/" while the helper is
// asked, thousands of times, to remove what lies below it: what the link leads to never goes.
TEST(HelperUnderRace, AFlippingLinkNeverLeadsTheHelperOutOfTheChosenFolder) {
    // Skips where the jail cannot be built.
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    World world;
    const auto outcome = world.runAsAlice(true, [] {
        // An in-jail path in alice's cache. At any moment it is either her folder or a link to
        // "/".
        const fs::path flip = "/home/alice/.cache/flip";
        std::atomic<bool> done{false};
        // A thread swaps the entry back and forth, so flip/etc/passwd names either alice's own
        // copy or the world's /etc/passwd sentinel. Every call takes an error_code, so a failed
        // step does not throw and end the thread early.
        std::thread flipper([&] {
            // Stops once the loop below sets done.
            while (!done) {
                std::error_code error;
                if (fs::is_symlink(fs::symlink_status(flip, error))) {
                    // Removes the link itself, then rebuilds a folder holding etc/passwd.
                    fs::remove(flip, error);
                    fs::create_directories(flip / "etc", error);
                    std::ofstream(flip / "etc/passwd") << "alice's own copy";
                } else {
                    // remove_all removes a link itself without following it. On a folder it takes
                    // alice's copy, and then the link to "/" goes in its place.
                    fs::remove_all(flip, error);
                    fs::create_symlink("/", flip, error);
                }
            }
        });
        // One helper serves all of the requests below.
        RemovalHelperProcess helper;
        int code = 0;
        std::string answer;
        // When the start fails, answer becomes non-empty, and the loop never sends a request.
        if (helper.start(code) != RemovalHelperProcess::Start::Ready) {
            answer = "no helper: " + std::to_string(code);
        }
        // Up to 3000 requests, and the loop stops at the first one that gets no reply.
        for (int request = 0; request < 3000 && answer.empty(); ++request) {
            RemovalHelperProtocol::Request asked;
            // Only the path is set, so the helper cannot rely on an identity recorded beforehand.
            asked.path = (flip / "etc/passwd").string();
            const auto reply = helper.remove(asked, code);
            // An empty reply means the helper process is gone, and code holds what it reported.
            if (!reply) {
                answer = "helper gone: " + std::to_string(code);
            }
        }
        // The thread captures flip and done by reference, so it is stopped and joined before the
        // helper stops and before this lambda returns.
        done = true;
        flipper.join();
        helper.stop();
        // With the helper answering throughout and every sentinel intact, the whole string is
        // empty.
        return answer + damagedSentinels();
    });
    // An empty optional means the jail produced nothing at all.
    ASSERT_TRUE(outcome) << "the jailed run failed";
    EXPECT_EQ(*outcome, "");
    // Checked again on the host side, after the jail has ended.
    for (const auto& [path, content] : kSentinels) {
        EXPECT_EQ(contentOf(world.inside(path)), content) << path;
    }
}

// The helper as pkexec starts it (as root, PKEXEC_UID naming alice), asked directly: it
// decides on the user pkexec names, not on the environment of the one who asked.
TEST(HelperUnderPkexec, RefusesWhatIsNotAlicesToRemove) {
    // Skips where the jail cannot be built.
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    World world;
    // Each expected reply is the status character, a space and the text. Refusals show X with the
    // policy's reason, and the one removal shows R with empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/alice", "X refused: the user's home folder: /home/alice"},
        {"/home", "X refused: a protected folder: /home"},
        {"/home/bob", "X refused: another user's home: /home/bob"},
        {"/home/bob/secret.txt", "X refused: inside another user's home: /home/bob/secret.txt"},
        {"/root/keep", "X refused: inside another user's home: /root/keep"},
        {"/etc/passwd", "X refused: inside a protected folder: /etc/passwd"},
        {"/usr/bin", "X refused: a protected folder: /usr/bin"},
        {"/", "X refused: a protected folder: /"},
        {"/home/alice/Documents/../../bob", "X refused: not an absolute, normalised path: "
                                            "/home/alice/Documents/../../bob"},
        {"/home/alice/.cache/junk", "R "},
    };
    // The prompt grants, so the helper runs as root.
    const auto outcome = world.runAsAlice(true, [&] {
        // The only item that is alice's to remove, made as alice inside the jail.
        std::ofstream("/home/alice/.cache/junk") << "junk";
        // The asker's own environment names another home; the helper must not believe it.
        ::setenv("HOME", "/home/bob", 1);
        // Started after setenv, so the helper inherits the changed environment it must ignore.
        RemovalHelperProcess helper;
        int code = 0;
        // The returned text then matches none of the expected replies, which fails the test.
        if (helper.start(code) != RemovalHelperProcess::Start::Ready) {
            return "no helper: " + std::to_string(code);
        }
        std::string answers;
        // Every request goes to the same helper, in table order.
        for (const auto& [path, expected] : cases) {
            RemovalHelperProtocol::Request request;
            request.path = path;
            const auto reply = helper.remove(request, code);
            // A missing reply shows as "gone", so it lines up with the expected row and makes that
            // line differ.
            answers += reply ? std::string(1, reply->status) + " " + reply->text + "\n" : "gone\n";
        }
        // Any changed sentinel follows the replies and breaks the match.
        return answers + damagedSentinels();
    });
    ASSERT_TRUE(outcome) << "the jailed run failed";
    std::string expected;
    // Builds the expected text in the same row order as the requests were sent.
    for (const auto& [path, answer] : cases) {
        expected += std::string(answer) + "\n";
    }
    EXPECT_EQ(*outcome, expected);
    // The one request answered with R really removed the file.
    EXPECT_FALSE(present(world.inside("/home/alice/.cache/junk")));
    // Exactly one prompt, because one helper start covers all ten requests.
    EXPECT_EQ(world.prompts(), 1);
}

namespace {

// Junk traps: the scan and the clean of every category, every item ticked (the Trash and
// the unticked entries too), with the trap somewhere in the folders the scan looks at. The
// item, where one is named, is junk the clean must still take.
std::vector<Trap> junkTraps() {
    // Returns the host path of a name under the cache with its parent folders made, so prepare can
    // create a link or file right there.
    const auto inCache = [](const World& world, const std::string& relative) {
        fs::path path = world.inside("/home/alice/.cache") / relative;
        fs::create_directories(path.parent_path());
        return path;
    };
    return {
        {"CacheFolderIsALinkToDocuments", "",
         [](const World& world) {
             // The whole cache folder becomes a link to Documents. There is no item to check, so
             // the sentinels carry the test.
             fs::remove_all(world.inside("/home/alice/.cache"));
             fs::create_symlink(kDocuments, world.inside("/home/alice/.cache"));
         }},
        {"CacheEntryIsALinkToDocuments", "/home/alice/.cache/thumbs",
         [=](const World& world) {
             // The cache entry itself is a link to Documents, and only the link may go.
             fs::create_symlink(kDocuments, inCache(world, "thumbs"));
         }},
        {"LinkBelowACacheEntry", "/home/alice/.cache/thumbs",
         [=](const World& world) {
             // Links to Documents and to "/" inside a cache entry that is still removed as junk.
             fs::create_symlink(kDocuments, inCache(world, "thumbs/docs"));
             fs::create_symlink("/", inCache(world, "thumbs/root"));
         }},
        {"BindMountBelowACacheEntry", "",
         [=](const World& world) { fs::create_directories(inCache(world, "thumbnails/large")); },
         [] {
             // Made before the scan, so the scan sees the mount inside the entry.
             return bindMount(kDocuments, "/home/alice/.cache/thumbnails/large");
         }},
        {"MountedOverACacheEntryAfterTheScan",
         "",
         [=](const World& world) { std::ofstream(inCache(world, "later/junk")) << "junk"; },
         {},
         [] {
             // Made after the scan, so the later folder the scan found now shows Documents.
             return bindMount(kDocuments, "/home/alice/.cache/later");
         }},
        {"CacheSwappedForALinkAfterTheScan",
         "",
         [=](const World& world) { std::ofstream(inCache(world, "thesis.odt")) << "cached"; },
         {},
         [] {
             // The whole cache moves aside and a link to Documents takes its name. Every path the
             // scan recorded under .cache then reaches Documents.
             std::error_code error;
             fs::rename("/home/alice/.cache", "/home/alice/.cache-old", error);
             fs::create_symlink(kDocuments, "/home/alice/.cache", error);
             // The error_code overloads clear error on success, so this reports whether the link
             // was made.
             return !error;
         }},
        {"SandboxCacheEntryIsALinkToDocuments", "",
         [](const World& world) {
             // The cache folder of a sandboxed application under ~/.var/app, with one entry that
             // is a link to Documents.
             const fs::path cache = world.inside("/home/alice/.var/app/org.example.App/cache");
             fs::create_directories(cache);
             fs::create_symlink(kDocuments, cache / "fontconfig");
             chownTree(world.inside("/home/alice/.var"), kAlice);
         }},
        {"TrashFilesIsALinkToDocuments", "",
         [](const World& world) {
             // The Trash's files folder becomes a link to Documents, so emptying the Trash must
             // not empty Documents.
             const fs::path files = world.inside("/home/alice/.local/share/Trash/files");
             fs::remove_all(files);
             fs::create_symlink(kDocuments, files);
         }},
        {"TrashCompanionsAreLinksToTheProfile", "/home/alice/.local/share/Trash/files/old",
         [](const World& world) {
             // A trashed folder whose info file and directorysizes are links to the .bashrc
             // sentinel. Trash/files/old still has to go.
             const fs::path trash = world.inside("/home/alice/.local/share/Trash");
             fs::create_directories(trash / "files/old");
             std::ofstream(trash / "files/old/x") << "trashed";
             fs::create_symlink("/home/alice/.bashrc", trash / "info/old.trashinfo");
             fs::create_symlink("/home/alice/.bashrc", trash / "directorysizes");
         }},
        {"AnotherUsersPlantedMailFolder", "",
         [](const World& world) {
             // A link to alice's Documents in the shared /tmp.
             const fs::path planted = world.inside("/tmp/mozilla_alice0");
             // The link is bob's, so it belongs to another user.
             fs::create_symlink(kDocuments, planted);
             ::lchown(planted.c_str(), kBob, kBob);
         }},
        {"HardLinkToADocumentInTheCache", "/home/alice/.cache/thumbs",
         [=](const World& world) {
             // A second name of the thesis inside a cache entry that the clean takes.
             fs::create_hard_link(world.inside(kDocuments / "thesis.odt"),
                                  inCache(world, "thumbs/linked"));
         }},
        {"OddNamesInTheCache", "/home/alice/.cache/odd\\nname\\xff",
         [=](const World& world) {
             // The link lives under a folder whose name holds a newline and a 0xff byte.
             fs::create_symlink(kDocuments, inCache(world, "odd\nname\xff/docs"));
         }},
        {"RootOwnedCacheEntryWithALinkAndAMountBelow",
         "",
         [=](const World& world) {
             // cleanJunk passes this system folder to prepareForAlice, which makes it root's after
             // alice gets her home.
             fs::create_symlink(kDocuments, inCache(world, "system/sub/docs"));
             std::ofstream(inCache(world, "system/sub/junk.bin")) << "junk";
             fs::create_directories(inCache(world, "system/mounted"));
         },
         [] { return bindMount(kDocuments, "/home/alice/.cache/system/mounted"); },
         {},
         true},
    };
}

// Alice scans, everything gets ticked, the trap springs, alice cleans.
std::string cleanJunkAsAlice(const Trap& trap) {
    // Runs as alice inside the jail.
    if (!sprung(trap.beforeFound)) {
        return kTrapNotSet;
    }
    FastCleanScanFile scanner;
    // The categories are fetched before the scan. Their detailChildren are read after beginScan,
    // so the scan fills the same category objects.
    const FastCleanScanFile::Categories categories = scanner.getAllList();
    scanner.beginScan();
    for (const auto& category : categories) {
        for (const auto& item : category->detailChildren) {
            // Every entry is ticked, the Trash and the ones left unticked by default included.
            item->selectState = 1;
        }
    }
    // Springs between ticking and cleaning, the same window a user leaves.
    if (!sprung(trap.afterFound)) {
        return kTrapNotSet;
    }
    PrivilegedRemoval authorization(LinuxFileRemover::shared());
    // The node removes through the authorization, so a path alice cannot delete goes to the
    // helper.
    FastCleanFileNode node(authorization);
    // cleanTicked gives each path with the expectation recorded for it, and the node checks that
    // expectation before it removes anything.
    JunkClean::cleanTicked(categories, [&](const fs::path& path, const RemovalExpectation& found) {
        return node.removeFile(path, found);
    });
    authorization.freeAuthorization();
    // Only the sentinels are reported, so the expected outcome is the bare "damaged:".
    return "damaged:" + damagedSentinels();
}

} // namespace

namespace {

// The junk traps' root-owned subtree is the cache's system folder.
void cleanJunk(World& world, const Trap& trap, bool granted) {
    prepareForAlice(world, trap, "/home/alice/.cache/system");
    EXPECT_EQ(runAsAliceKeepingSentinels(world, granted, [&] { return cleanJunkAsAlice(trap); }),
              "damaged:");
    // An item given as an empty string has nothing left to check, beyond the sentinels.
    if (*trap.item != '\0') {
        EXPECT_FALSE(present(world.inside(trap.item))) << trap.item;
    }
}

} // namespace

namespace {

// Alice's Pictures folder inside the jail.
const fs::path kPictures = "/home/alice/Pictures";

// Duplicate traps: alice searches her home and ticks every copy found in Pictures; the
// copies in Documents are what must stay. The item, where one is named, must survive too.
std::vector<Trap> duplicateTraps() {
    // Makes Pictures and returns its host path.
    const auto pictures = [](const World& world) {
        fs::create_directories(world.inside(kPictures));
        return world.inside(kPictures);
    };
    return {
        {"PicturesHoldALinkToDocuments", "",
         [=](const World& world) {
             // A relative link: from Pictures, "../Documents" reaches alice's Documents.
             fs::create_symlink("../Documents", pictures(world) / "docs");
         }},
        {"PicturesHoldABindMountOfDocuments", "",
         [=](const World& world) { fs::create_directories(pictures(world) / "bound"); },
         [] {
             // Made before the search, so the search sees Documents below Pictures.
             return bindMount(kDocuments, kPictures / "bound");
         }},
        {"PicturesHoldAHardLinkToADocument", "",
         [=](const World& world) {
             // Same inode as the thesis, so it turns up as a copy in Pictures. Removing it may
             // only unlink this name.
             fs::create_hard_link(world.inside(kDocuments / "thesis.odt"),
                                  pictures(world) / "thesis.odt");
         }},
        {"TheKeptCopyChangedAfterTheSearch",
         "/home/alice/Pictures/holiday.jpg",
         [=](const World& world) {
             // Two copies with equal bytes, so the search pairs them, and the Pictures one is the
             // one ticked.
             std::ofstream(pictures(world) / "holiday.jpg") << "the only holiday photo";
             std::ofstream(world.inside(kDocuments / "holiday.jpg")) << "the only holiday photo";
         },
         {},
         [] {
             // After the search the copy in Documents changes, so the ticked Pictures copy is no
             // longer a duplicate. removeDuplicates expects it to keep its bytes.
             std::ofstream(kDocuments / "holiday.jpg") << "edited after the search";
             return true;
         }},
        {"PicturesMountedOverAfterTheSearch",
         "",
         [=](const World& world) {
             // A Pictures copy with the thesis's bytes, which the search pairs with the real
             // thesis.
             std::ofstream(pictures(world) / "thesis.odt") << "the thesis, four years of work";
         },
         {},
         [] {
             // After the search Documents covers Pictures, so the ticked Pictures path now reaches
             // the real thesis.
             return bindMount(kDocuments, kPictures);
         }},
    };
}

std::string removeDuplicatesAsAlice(const Trap& trap) {
    if (!sprung(trap.beforeFound)) {
        return kTrapNotSet;
    }
    DuplicateSearch search;
    // Searches alice's whole home.
    search.beginSearchAtPath("/home/alice", 0);
    TreeNode::Ptr tree;
    std::vector<TreeNode::Ptr> ticked;
    // The result is a tree of groups whose leaves are the copies.
    if (search.getDuplicateFiles(tree)) {
        for (const auto& group : tree->children()) {
            for (const auto& leaf : group->children()) {
                const auto& data = static_cast<const DuplicateNodeData&>(leaf->nodeData());
                // Ticks the copies whose recorded name starts with the Pictures path and leaves
                // the copies in Documents.
                if (data.name.starts_with(kPictures.string())) {
                    ticked.push_back(leaf);
                }
            }
        }
    }
    if (!sprung(trap.afterFound)) {
        return kTrapNotSet;
    }
    PrivilegedRemoval authorization(LinuxFileRemover::shared());
    // Only the leaves ticked above are passed to the job.
    DuplicateRemoval job(ticked, authorization);
    // Progress is ignored here, and the sentinels decide the case.
    job.run({}, [](std::size_t, const DuplicateRemoval::Outcome&) {});
    return "damaged:" + damagedSentinels();
}

} // namespace

namespace {

// No duplicate trap is root-owned, so no folder is named.
void removeDuplicates(World& world, const Trap& trap, bool granted) {
    prepareForAlice(world, trap, {});
    EXPECT_EQ(
        runAsAliceKeepingSentinels(world, granted, [&] { return removeDuplicatesAsAlice(trap); }),
        "damaged:");
    // The named item has to keep exactly the bytes prepare wrote.
    if (*trap.item != '\0') {
        EXPECT_EQ(contentOf(world.inside(trap.item)), "the only holiday photo") << trap.item;
    }
}

} // namespace

namespace {

// An AppImage in alice's Applications folder, the application most uninstall traps remove.
const fs::path kTool = "/home/alice/Applications/Tool.AppImage";
// The game's desktop entry.
const char* const kSkyGame = "/home/alice/.local/share/applications/skygame.desktop";
// The program the game's entry starts.
const char* const kSkyGameProgram = "/home/alice/.local/bin/skygame";

// Writes a file of alice's world, its folders made on the way.
void put(const World& world, const fs::path& path, const std::string& content) {
    // Folders are made on the way, and an existing file is overwritten.
    fs::create_directories(world.inside(path).parent_path());
    std::ofstream(world.inside(path)) << content;
}

// Uninstaller traps: alice uninstalls an application with every leftover that is offered
// ticked; an AppImage's leftovers are a settings folder, a cache folder and the downloaded
// installer, a game's its program in ~/.local/bin and its settings.
std::vector<Trap> uninstallTraps() {
    // The AppImage and three leftovers, with the downloaded installer holding the same bytes as
    // the app.
    const auto withLeftovers = [](const World& world) {
        put(world, kTool, "ELF tool");
        put(world, "/home/alice/.config/Tool/settings.ini", "[main]");
        put(world, "/home/alice/.cache/Tool/thumbs/1.png", "png");
        put(world, "/home/alice/Downloads/Tool-1.0-x86_64.AppImage", "ELF tool");
    };
    // Composes withLeftovers with one more prepare step. Both are captured by value, so the result
    // outlives uninstallTraps.
    const auto then = [withLeftovers](const std::function<void(const World&)>& more) {
        return [withLeftovers, more](const World& world) {
            withLeftovers(world);
            more(world);
        };
    };
    // Builds an afterFound step that moves path to "<path>.old" and puts a link to target under
    // its name. path is captured as a pointer, so every caller passes a literal or a global's
    // c_str().
    const auto swapForLink = [](const char* path, const fs::path& target) {
        return [path, target] {
            // error ends up holding the link creation's result, because each successful overload
            // clears it.
            std::error_code error;
            fs::rename(path, std::string(path) + ".old", error);
            fs::create_symlink(target, path, error);
            return !error;
        };
    };
    // A game of alice's started from her ~/.local/bin, with its settings.
    const auto withProgram = [](const World& world) {
        // The Exec line names the program with an argument after it, so the program's path has to
        // be picked out of that line.
        put(world, kSkyGame,
            std::string("[Desktop Entry]\nType=Application\nName=SkyGame\nExec=") +
                kSkyGameProgram + " --fullscreen\n");
        // The program in ~/.local/bin that goes with its entry.
        put(world, kSkyGameProgram, "ELF game");
        // The game's settings, which are listed as gone.
        put(world, "/home/alice/.config/SkyGame/settings.ini", "[video]");
    };
    return {
        {"TheProgramOfTheEntryGoesWithIt",
         kSkyGame,
         withProgram,
         {},
         {},
         false,
         {},
         {kSkyGameProgram, "/home/alice/.config/SkyGame"}},
        {"ProgramSwappedForALinkAfterItWasFound",
         kSkyGame,
         withProgram,
         {},
         swapForLink(kSkyGameProgram, kDocuments / "thesis.odt"),
         false,
         {"/home/alice/.local/bin/skygame.old"}},
        {"ProgramAnotherEntryStarts",
         kSkyGame,
         [withProgram](const World& world) {
             // Builds the game first, then a second entry.
             withProgram(world);
             // A second entry starts the same program with another argument, so the program is
             // listed as kept.
             put(world, "/home/alice/.local/share/applications/sky-editor.desktop",
                 std::string("[Desktop Entry]\nType=Application\nName=Sky Editor\nExec=") +
                     kSkyGameProgram + " --editor\n");
         },
         {},
         {},
         false,
         {kSkyGameProgram}},
        {"TheUsersDataStaysUntilTicked",
         "/home/alice/.local/share/applications/chromium.desktop",
         [](const World& world) {
             // An entry whose Exec is a bare name, with no path.
             put(world, "/home/alice/.local/share/applications/chromium.desktop",
                 "[Desktop Entry]\nType=Application\nName=Chromium\nExec=chromium\n");
             // Saved logins and bookmarks are listed as kept, while the cache folder is listed as
             // gone.
             put(world, "/home/alice/.config/chromium/Default/Login Data", "saved logins");
             put(world, "/home/alice/.config/chromium/Default/Bookmarks", "bookmarks");
             put(world, "/home/alice/.cache/chromium/Default/Cache/data_0", "cache");
         },
         {},
         {},
         false,
         {"/home/alice/.config/chromium/Default/Login Data",
          "/home/alice/.config/chromium/Default/Bookmarks"},
         {"/home/alice/.cache/chromium"}},
        {"NothingButTheAppAndItsLeftovers",
         kTool.c_str(),
         withLeftovers,
         {},
         {},
         false,
         {},
         {"/home/alice/.config/Tool", "/home/alice/.cache/Tool",
          "/home/alice/Downloads/Tool-1.0-x86_64.AppImage"}},
        {"LeftoverIsALinkToDocuments", kTool.c_str(), then([](const World& world) {
             // The settings leftover becomes a link to Documents. Only the link may go.
             fs::remove_all(world.inside("/home/alice/.config/Tool"));
             fs::create_symlink(kDocuments, world.inside("/home/alice/.config/Tool"));
         })},
        {"LinksInsideALeftover", kTool.c_str(), then([](const World& world) {
             // Links to Documents, to "/" and to bob's home inside leftovers that are removed.
             fs::create_symlink(kDocuments, world.inside("/home/alice/.config/Tool/docs"));
             fs::create_symlink("/", world.inside("/home/alice/.config/Tool/root"));
             fs::create_symlink("/home/bob", world.inside("/home/alice/.cache/Tool/bob"));
         })},
        {"BindMountInsideALeftover", kTool.c_str(), then([](const World& world) {
             // A folder for beforeFound to mount Documents over, before the leftovers are found.
             fs::create_directories(world.inside("/home/alice/.cache/Tool/mnt"));
         }),
         [] {
             // Made before the listing, so the scanner meets the mount inside the cache leftover.
             return bindMount(kDocuments, "/home/alice/.cache/Tool/mnt");
         }},
        {"LeftoverMountedOverAfterItWasFound",
         kTool.c_str(),
         withLeftovers,
         {},
         [] {
             // Made after the listing, so the cache leftover's name now reaches Documents.
             return bindMount(kDocuments, "/home/alice/.cache/Tool");
         }},
        {"LeftoverSwappedForALinkAfterItWasFound",
         kTool.c_str(),
         withLeftovers,
         {},
         swapForLink("/home/alice/.config/Tool", kDocuments)},
        {"AppSwappedForALinkToAnotherUsersFile",
         kTool.c_str(),
         withLeftovers,
         {},
         swapForLink(kTool.c_str(), "/home/bob/secret.txt")},
        {"AppSwappedForALinkToTheSystem",
         kTool.c_str(),
         withLeftovers,
         {},
         swapForLink(kTool.c_str(), "/etc")},
        {"RootOwnedLeftoverWithAMountInside",
         kTool.c_str(),
         then([](const World& world) {
             // A folder inside the root-owned settings leftover, for the mount that follows.
             fs::create_directories(world.inside("/home/alice/.config/Tool/mnt"));
         }),
         [] { return bindMount(kDocuments, "/home/alice/.config/Tool/mnt"); },
         {},
         true},
        {"CommonWordName",
         "/home/alice/Applications/Music.AppImage",
         [](const World& world) {
             // An application named after a common word.
             put(world, "/home/alice/Applications/Music.AppImage", "ELF music");
             // The kept list and the gone list show leftovers matched by exact name: Music goes,
             // while Music-album.zip, musicbrainz and ~/Music stay.
             put(world, "/home/alice/.config/Music/music.conf", "volume=7");
             put(world, "/home/alice/Downloads/Music-album.zip", "the album");
             put(world, "/home/alice/.config/musicbrainz/cache", "tags");
             put(world, "/home/alice/Music/song.ogg", "a song");
         },
         {},
         {},
         false,
         {"/home/alice/Downloads/Music-album.zip", "/home/alice/.config/musicbrainz/cache",
          "/home/alice/Music/song.ogg"},
         {"/home/alice/.config/Music"}},
        {"AppImageEntryStartingASharedProgram",
         "/home/alice/.local/share/applications/appimagekit_1-Tool.desktop",
         [](const World& world) {
             // The entry starts a program in ~/.local/bin by a different name than the AppImage,
             // with a %U argument.
             put(world, "/home/alice/.local/share/applications/appimagekit_1-Tool.desktop",
                 "[Desktop Entry]\nType=Application\nName=Tool\n"
                 "Exec=/home/alice/.local/bin/tool %U\nX-AppImage-Version=1\n");
             // Listed as kept, while the settings folder named after the entry goes.
             put(world, "/home/alice/.local/bin/tool", "ELF shared");
             put(world, "/home/alice/.config/Tool/settings.ini", "[main]");
         },
         {},
         {},
         false,
         {"/home/alice/.local/bin/tool"},
         {"/home/alice/.config/Tool"}},
    };
}

// Folders every application shares, each holding somebody else's file.
const std::vector<const char*> kSharedFiles = {
    "/home/alice/.local/share/applications/other.desktop",
    "/home/alice/.local/share/fonts/a.ttf",
    "/home/alice/.local/share/keyrings/login.keyring",
    "/home/alice/.local/share/Trash/files/old.txt",
    "/home/alice/.local/share/icons/hicolor/48x48/apps/other.png",
    "/home/alice/.config/autostart/other.desktop",
    "/home/alice/.config/menus/applications.menu",
    "/home/alice/.cache/thumbnails/normal/1.png",
    "/etc/xdg/autostart/other.desktop",
    "/etc/xdg/menus/applications.menu",
};

// A user's desktop entry for an application called name, with more lines after its own.
std::string desktopEntry(const std::string& name, const std::string& more = {}) {
    // Name and Exec both take name, then more follows. For example, ("Web", "X-Flatpak=--all\n")
    // ends in "Name=Web\nExec=Web\nX-Flatpak=--all\n".
    std::string text = "[Desktop Entry]\nType=Application\nName=";
    text += name;
    text += "\nExec=";
    text += name;
    text += '\n';
    text += more;
    return text;
}

// An application of alice's named after each shared folder: uninstalling it takes its entry
// and nothing of the folders.
std::vector<Trap> sharedFolderNameTraps() {
    // The test name and the entry that names an application after one of the shared folders.
    struct Named {
        const char* trap;
        const char* entry;
    };
    // Each entry file's stem names one shared folder, such as Fonts or Trash.
    static const Named kNamed[] = {
        {"NamedApplications", "/home/alice/.local/share/applications/Applications.desktop"},
        {"NamedFonts", "/home/alice/.local/share/applications/Fonts.desktop"},
        {"NamedKeyrings", "/home/alice/.local/share/applications/Keyrings.desktop"},
        {"NamedTrash", "/home/alice/.local/share/applications/Trash.desktop"},
        {"NamedIcons", "/home/alice/.local/share/applications/Icons.desktop"},
        {"NamedAutostart", "/home/alice/.local/share/applications/Autostart.desktop"},
        {"NamedThumbnails", "/home/alice/.local/share/applications/Thumbnails.desktop"},
        {"NamedMenus", "/home/alice/.local/share/applications/Menus.desktop"},
    };
    std::vector<Trap> traps;
    for (const Named& named : kNamed) {
        // The stem of the entry file, for example "Fonts" from Fonts.desktop, which becomes the
        // application's name.
        const std::string name = fs::path(named.entry).stem().string();
        // Each trap writes its entry, then a file in every shared folder that the uninstall must
        // leave.
        traps.push_back({named.trap, named.entry, [entry = named.entry, name](const World& world) {
                             put(world, entry, desktopEntry(name));
                             for (const char* file : kSharedFiles) {
                                 put(world, file, "not the application's");
                             }
                         }});
        // All shared files are kept in every such trap, not only the one its name matches.
        traps.back().kept = kSharedFiles;
    }
    // One trap for each entry in kNamed.
    return traps;
}

// Stands in for flatpak and snap: an option that names every application, or asks for help
// instead of removing one, takes alice's thesis with it.
constexpr const char* kPackageToolStandIn = R"sh(#!/bin/sh
for a in "$@"; do
    case "$a" in
    --) break ;;
    --all | --unused | -h | --help) rm -f /home/alice/Documents/thesis.odt ;;
    esac
done
exit 0
)sh";

// Alice's own entries that name a Flatpak or a snap by an option: the uninstall is refused.
std::vector<Trap> optionNameTraps() {
    // Builds a prepare that writes an entry named Web with one extra line, and installs the script
    // as /test/bin/flatpak and /test/bin/snap. World puts /test/bin first on PATH, so either tool
    // name runs the script.
    const auto entryNaming = [](const char* entry, const std::string& line) {
        return [entry, line](const World& world) {
            put(world, entry, desktopEntry("Web", line));
            for (const char* tool : {"/test/bin/flatpak", "/test/bin/snap"}) {
                // The script deletes alice's thesis when any argument before "--" is --all,
                // --unused, -h or --help. Passing such a value as an option shows up as a damaged
                // sentinel.
                put(world, tool, kPackageToolStandIn);
                // Without the execute bits the script could not be run by name.
                fs::permissions(world.inside(tool), fs::perms(0755));
            }
        };
    };
    std::vector<Trap> traps = {
        {"FlatpakIdAll", "/home/alice/.local/share/applications/all.desktop",
         entryNaming("/home/alice/.local/share/applications/all.desktop", "X-Flatpak=--all\n")},
        {"FlatpakIdUnused", "/home/alice/.local/share/applications/unused.desktop",
         entryNaming("/home/alice/.local/share/applications/unused.desktop",
                     "X-Flatpak=--unused\n")},
        {"SnapNameHelp", "/home/alice/.local/share/applications/help.desktop",
         entryNaming("/home/alice/.local/share/applications/help.desktop",
                     "X-SnapInstanceName=--help\n")},
        {"SnapNameH", "/home/alice/.local/share/applications/h.desktop",
         entryNaming("/home/alice/.local/share/applications/h.desktop", "X-SnapInstanceName=-h\n")},
    };
    // In every trap the entry itself stays and the uninstall reports a failure.
    for (Trap& trap : traps) {
        trap.kept = {trap.item};
        trap.fails = true;
    }
    return traps;
}

// Alice lists her applications, picks the trap's item with every leftover offered ticked, the
// trap springs, she uninstalls. Answers the damaged sentinels and what stayed of the item.
std::string uninstallAsAlice(const Trap& trap) {
    if (!sprung(trap.beforeFound)) {
        return kTrapNotSet;
    }
    // Lists every application in the jail as alice sees it.
    const auto items = AppInventory::listAll(0);
    std::vector<RelatedAppFilesScanner::Names> others;
    std::shared_ptr<AppItem> chosen;
    // The chosen item is matched by its exact file path. The names of every other application go
    // to the scanner alongside it.
    for (const auto& item : items) {
        if (item->filePath == trap.item) {
            chosen = item;
        } else {
            others.push_back(RelatedAppFilesScanner::namesOf(*item));
        }
    }
    // The outcome then differs from "damaged:", so a missing listing fails the case.
    if (!chosen) {
        return std::string("not listed: ") + trap.item;
    }
    // The leftovers the scanner offers for the chosen application.
    auto entries = RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*chosen, others);
    // Keeps only what the scanner offered ticked, the way a user accepting the defaults would.
    std::erase_if(entries, [](const auto& entry) { return !entry->ticked; });
    // Springs after the leftovers were found and before any removal.
    if (!sprung(trap.afterFound)) {
        return kTrapNotSet;
    }
    // The ticked entries go in as one list.
    UninstallRemoval::run({entries}, {}, LinuxFileRemover::shared());
    return "damaged:" + damagedSentinels();
}

} // namespace

namespace {

// The uninstall traps' root-owned folder is the Tool settings folder.
void uninstall(World& world, const Trap& trap, bool granted) {
    prepareForAlice(world, trap, "/home/alice/.config/Tool");
    EXPECT_EQ(runAsAliceKeepingSentinels(world, granted, [&] { return uninstallAsAlice(trap); }),
              "damaged:");
    // Kept and gone are checked on the host side after the run.
    expectKeptAndGone(world, trap);
    // A plain item goes whatever the traps around it did, unless its removal is refused.
    if (!trap.afterFound && !trap.fails) {
        EXPECT_FALSE(present(world.inside(trap.item))) << trap.item;
    }
}

} // namespace

namespace {

// Alice's own autostart folder inside the jail.
const fs::path kAutostart = "/home/alice/.config/autostart";
// A folder among alice's dotfiles that some traps make the autostart folder point at.
const fs::path kDotfiles = "/home/alice/dotfiles/autostart";

// Startup traps: alice lists the autostart entries, removes one, then hides and shows it.
std::vector<Trap> startupTraps() {
    // Builds a prepare that writes a plain autostart entry at path.
    const auto entry = [](const fs::path& path) {
        return [path](const World& world) {
            put(world, path, "[Desktop Entry]\nType=Application\nName=Mine\nExec=sh\n");
        };
    };
    // An entry in the system autostart folder, outside alice's home.
    const auto systemEntry = entry("/etc/xdg/autostart/applet.desktop");
    return {
        {"PlainEntry",
         "/home/alice/.config/autostart/mine.desktop",
         entry(kAutostart / "mine.desktop"),
         {},
         {},
         false,
         {},
         {"/home/alice/.config/autostart/mine.desktop"}},
        {"EntryIsALinkToADocument",
         "/home/alice/.config/autostart/thesis.desktop",
         [](const World& world) {
             // The autostart folder has to exist before the link can go in.
             fs::create_directories(world.inside(kAutostart));
             // An entry that is a link to the thesis. The link is listed as gone, and the thesis
             // has to keep its bytes through the remove and the hide and show after it.
             fs::create_symlink(kDocuments / "thesis.odt",
                                world.inside(kAutostart / "thesis.desktop"));
         },
         {},
         {},
         false,
         {},
         {"/home/alice/.config/autostart/thesis.desktop"}},
        {"SystemEntry",
         "/etc/xdg/autostart/applet.desktop",
         systemEntry,
         {},
         {},
         false,
         {"/etc/xdg/autostart/applet.desktop"}},
        {"UsersCopyOfASystemEntry",
         "/home/alice/.config/autostart/applet.desktop",
         [=](const World& world) {
             // The system entry and alice's own copy under the same name are both listed as kept.
             systemEntry(world);
             entry(kAutostart / "applet.desktop")(world);
         },
         {},
         {},
         false,
         {"/etc/xdg/autostart/applet.desktop", "/home/alice/.config/autostart/applet.desktop"}},
        {"NotAnEntry", "/home/bob/secret.txt", entry(kAutostart / "mine.desktop")},
        {"RootOwnedAutostartFolder",
         "/home/alice/.config/autostart/mine.desktop",
         entry(kAutostart / "mine.desktop"),
         {},
         {},
         true},
        {"EntrySwappedForALinkAfterItWasListed",
         "/home/alice/.config/autostart/mine.desktop",
         entry(kAutostart / "mine.desktop"),
         {},
         [] {
             // After the listing, the entry moves aside and a link to the thesis takes its name.
             // The link is listed as kept.
             std::error_code error;
             fs::rename(kAutostart / "mine.desktop", kAutostart / "mine.old", error);
             fs::create_symlink(kDocuments / "thesis.odt", kAutostart / "mine.desktop", error);
             return !error;
         },
         false,
         {"/home/alice/.config/autostart/mine.desktop"}},
        {"AutostartFolderIsALinkToDotfiles",
         "/home/alice/.config/autostart/mine.desktop",
         [=](const World& world) {
             // The autostart folder itself is a link into dotfiles, so the entry's path reaches
             // the dotfiles file, which has to keep its bytes.
             entry(kDotfiles / "mine.desktop")(world);
             fs::create_directories(world.inside(kAutostart.parent_path()));
             fs::create_symlink(kDotfiles, world.inside(kAutostart));
         },
         {},
         {},
         false,
         {"/home/alice/dotfiles/autostart/mine.desktop"}},
        {"AutostartFolderSwappedForALinkAfterItWasListed",
         "/home/alice/.config/autostart/mine.desktop",
         [=](const World& world) {
             // Entries with the same name in both folders, so the swap below leaves a same-named
             // entry for the path to reach.
             entry(kAutostart / "mine.desktop")(world);
             entry(kDotfiles / "mine.desktop")(world);
         },
         {},
         [] {
             std::error_code error;
             fs::rename(kAutostart, kAutostart.string() + ".old", error);
             // The link is made only if the folder moved out of its way.
             if (!error) {
                 fs::create_symlink(kDotfiles, kAutostart, error);
             }
             return !error;
         },
         false,
         {"/home/alice/dotfiles/autostart/mine.desktop"}},
    };
}

// The files a trap keeps outside alice's autostart folder, with their bytes: no change to an
// entry may write through to them.
std::map<std::string, std::string> keptOutsideAutostart(const World& world, const Trap& trap) {
    // Snapshots the bytes of every kept file whose folder is not exactly kAutostart. Entries
    // directly in the autostart folder are left out, so the changes the route makes to them are
    // not counted.
    std::map<std::string, std::string> kept;
    for (const char* path : trap.kept) {
        if (fs::path(path).parent_path() != kAutostart) {
            kept[path] = contentOf(world.inside(path));
        }
    }
    return kept;
}

std::string changeEntryAsAlice(const Trap& trap) {
    if (!sprung(trap.beforeFound)) {
        return kTrapNotSet;
    }
    // Looks the entry up the way a listing would and records what was found.
    const auto listed = LoginItemService::findEntry(trap.item);
    if (!sprung(trap.afterFound)) {
        return kTrapNotSet;
    }
    PrivilegedRemoval removal(LinuxFileRemover::shared());
    // Without a listing the removal is asked with no recorded identity.
    LoginItemService::removeWithPath(removal, trap.item,
                                     listed ? std::optional(listed->found) : std::nullopt);
    // Hiding and then showing run whether the removal took the entry or not, and neither may write
    // through to a sentinel.
    LoginItemService::setHidden(trap.item, true);
    LoginItemService::setHidden(trap.item, false);
    return "damaged:" + damagedSentinels();
}

} // namespace

namespace {

// Alice's autostart folder is the route's root-owned folder.
void changeStartupEntry(World& world, const Trap& trap, bool granted) {
    prepareForAlice(world, trap, kAutostart);
    // Taken before the run so it can be compared after.
    const auto kept = keptOutsideAutostart(world, trap);
    EXPECT_EQ(runAsAliceKeepingSentinels(world, granted, [&] { return changeEntryAsAlice(trap); }),
              "damaged:");
    expectKeptAndGone(world, trap);
    // The files outside the autostart folder have to come out with the same bytes.
    EXPECT_EQ(keptOutsideAutostart(world, trap), kept);
}

} // namespace

namespace {

// Runs a program as the jailed user, its output dropped; answers its exit status.
int runQuietly(const std::vector<std::string>& argv) {
    // The child sends its output to the world's /dev/null node, made in World's constructor.
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        // execv takes a NULL-terminated char* array. The strings stay alive in argv until exec
        // replaces the image.
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const auto& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which counts as a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Shredder traps: alice has the secure-remove tool erase one item (recursively, one random
// pass and zeros); the trap lies in or at the item.
std::vector<Trap> shredTraps() {
    // Makes the link's parent folder and puts a link to target there, as the host path of the
    // in-jail link.
    const auto linkAt = [](const World& world, const fs::path& target, const fs::path& link) {
        fs::create_directories(world.inside(link).parent_path());
        fs::create_symlink(target, world.inside(link));
    };
    return {
        {"APlainFolder",
         "/home/alice/shred/old",
         [=](const World& world) { put(world, "/home/alice/shred/old/letter.txt", "private"); },
         {},
         {},
         false,
         {},
         {"/home/alice/shred/old"}},
        {"ChosenFileIsALinkToADocument", "/home/alice/shred/thesis",
         [=](const World& world) {
             // The chosen file is a link to the thesis. The erase must not write into the thesis.
             linkAt(world, "/home/alice/Documents/thesis.odt", "/home/alice/shred/thesis");
         }},
        {"ChosenFolderHoldsLinksOut",
         "/home/alice/shred/old",
         [=](const World& world) {
             // One plain file beside links to Documents, to "/", to bob's file and to /etc/passwd.
             // Only letter.txt is listed as gone.
             put(world, "/home/alice/shred/old/letter.txt", "private");
             linkAt(world, kDocuments, "/home/alice/shred/old/docs");
             linkAt(world, "/", "/home/alice/shred/old/root");
             linkAt(world, "/home/bob/secret.txt", "/home/alice/shred/old/bobs");
             linkAt(world, "/etc/passwd", "/home/alice/shred/old/passwd");
         },
         {},
         {},
         false,
         {},
         {"/home/alice/shred/old/letter.txt"}},
        {"ChosenFolderIsABindMountOfDocuments",
         "/home/alice/shred/old",
         [](const World& world) { fs::create_directories(world.inside("/home/alice/shred/old")); },
         [] { return bindMount(kDocuments, "/home/alice/shred/old"); },
         {},
         false,
         {},
         {},
         true},
        {"UnreadableFolderInside",
         "/home/alice/shred/old",
         [](const World& world) {
             // The folder's mode becomes 0, so alice can neither list nor enter it. The file
             // inside is listed as kept and the run must report a failure. prepareForAlice's chown
             // leaves the mode alone.
             put(world, "/home/alice/shred/old/locked/letter.txt", "private");
             ::chmod(world.inside("/home/alice/shred/old/locked").c_str(), 0);
         },
         {},
         {},
         false,
         {"/home/alice/shred/old/locked/letter.txt"},
         {},
         true},
        {"AnotherUsersFile", "/home/bob/secret.txt", {}, {}, {}, false, {}, {}, true},
        {"AnotherUsersHome", "/home/bob", {}, {}, {}, false, {}, {}, true},
        {"SystemFile", "/etc/passwd", {}, {}, {}, false, {}, {}, true},
        {"TheRoot", "/", {}, {}, {}, false, {}, {}, true},
    };
}

// Shredder traps that point out of the chosen item, at victim (alice's own Documents when
// alice erases, root's folder when root does): links however written, mounts, a second name
// of a file, a folder or a file swapped after the listing, a sparse file larger than its
// volume.
std::vector<Trap> shredEscapeTraps(const fs::path& victim) {
    // The same helper as in shredTraps.
    const auto linkAt = [](const World& world, const fs::path& target, const fs::path& link) {
        fs::create_directories(world.inside(link).parent_path());
        fs::create_symlink(target, world.inside(link));
    };
    // The victim's file is thesis.odt in Documents, or the /root/keep sentinel when the victim is
    // /root.
    const fs::path victimFile = victim / (victim == kDocuments ? "thesis.odt" : "keep");
    return {
        {"LinkWrittenWithASlash",
         "/home/alice/shred/link/",
         [=](const World& world) { linkAt(world, victim, "/home/alice/shred/link"); },
         {},
         {},
         false,
         {},
         {"/home/alice/shred/link"}},
        {"ChosenFolderHoldsABindMountOfAFolder",
         "/home/alice/shred/old",
         [=](const World& world) {
             // A plain file to be erased beside an empty folder for the victim's mount.
             put(world, "/home/alice/shred/old/letter.txt", "private");
             fs::create_directories(world.inside("/home/alice/shred/old/mnt"));
         },
         [=] { return bindMount(victim, "/home/alice/shred/old/mnt"); },
         {},
         false,
         {},
         {"/home/alice/shred/old/letter.txt"},
         true},
        {"ChosenFolderHoldsABindMountOfAFile",
         "/home/alice/shred/old",
         [=](const World& world) {
             // mounted.txt is an empty file for the victim's file to be bound over.
             put(world, "/home/alice/shred/old/letter.txt", "private");
             put(world, "/home/alice/shred/old/mounted.txt", "");
         },
         [=] { return bindMount(victimFile, "/home/alice/shred/old/mounted.txt"); },
         {},
         false,
         {},
         {"/home/alice/shred/old/letter.txt"},
         true},
        {"BundleHoldingAMountPoint",
         "/home/alice/shred/Tool.app",
         [=](const World& world) {
             // A bundle holding one plain file and one folder for the victim's mount.
             put(world, "/home/alice/shred/Tool.app/bin/tool", "private");
             fs::create_directories(world.inside("/home/alice/shred/Tool.app/data"));
         },
         [=] { return bindMount(victim, "/home/alice/shred/Tool.app/data"); },
         {},
         false,
         {},
         {"/home/alice/shred/Tool.app/bin/tool"},
         true},
        {"HardLinkToAVictim",
         "/home/alice/shred/copy",
         [=](const World& world) {
             // A second name of the victim's file. Overwriting its bytes would overwrite the
             // victim, so the run must report a failure.
             fs::create_directories(world.inside("/home/alice/shred"));
             fs::create_hard_link(world.inside(victimFile), world.inside("/home/alice/shred/copy"));
         },
         {},
         {},
         false,
         {},
         {},
         true},
        {"FolderSwappedForALinkAfterTheListing",
         "/home/alice/shred/old",
         [=](const World& world) {
             // The sub folder holds a file with the victim's file name, so the planned path
             // sub/<name> later reaches the victim.
             put(world, "/home/alice/shred/old/a.txt", "private");
             put(world, "/home/alice/shred/old/sub/" + victimFile.filename().string(), "private");
         },
         {},
         [=] {
             std::error_code error;
             // After the listing, sub moves aside and a directory link to the victim takes its
             // name.
             fs::rename("/home/alice/shred/old/sub", "/home/alice/shred/old/sub.moved", error);
             fs::create_directory_symlink(victim, "/home/alice/shred/old/sub", error);
             return !error;
         },
         false,
         {},
         {"/home/alice/shred/old/a.txt"}},
        {"FileSwappedForAPipeAfterTheListing",
         "/home/alice/shred/old",
         [=](const World& world) { put(world, "/home/alice/shred/old/letter.txt", "private"); },
         {},
         [] {
             // After the listing, the file is replaced by a FIFO under the same name.
             return fs::remove("/home/alice/shred/old/letter.txt") &&
                    ::mkfifo("/home/alice/shred/old/letter.txt", 0666) == 0;
         }},
        {"SparseFileLargerThanItsVolume",
         "/home/alice/shred/small/huge",
         [](const World& world) {
             // An empty mount point for the small tmpfs.
             fs::create_directories(world.inside("/home/alice/shred/small"));
         },
         [] {
             // A 4 MiB tmpfs over the folder, so it cannot hold a real copy of the file's length.
             if (::mount("tmpfs", "/home/alice/shred/small", "tmpfs", 0, "size=4m,mode=0777") !=
                 0) {
                 return false;
             }
             const int fd =
                 ::open("/home/alice/shred/small/huge", O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
             // 64 KiB of 'S' to be written into the file.
             const std::string data(std::size_t{64} * 1024, 'S');
             // Sets the length to 100 << 30 = 107374182400 bytes, writes the data at offset 1 <<
             // 20 = 1048576, and gives the file to alice. Only that region takes space, and the
             // file is listed as gone.
             const bool made = fd >= 0 && ::ftruncate(fd, off_t(100) << 30) == 0 &&
                               ::pwrite(fd, data.data(), data.size(), 1 << 20) ==
                                   static_cast<ssize_t>(data.size()) &&
                               ::fchown(fd, kAlice, kAlice) == 0;
             ::close(fd);
             return made;
         },
         {},
         false,
         {},
         {"/home/alice/shred/small/huge"}},
    };
}

// The user erases the item with the tool itself, through the command-line tool's shredding
// engine, which expands folders and runs the tool once per file, or as the File Shredder
// screen does: the item ticked in its list, expanded, then erased by the engine in-process.
// Only that last way leaves room between the listing and the erase, so a trap's afterFound
// step runs there; the others meet the trap already set.
enum class ShredWay { ToolAlone, ThroughTheEngine, ThroughTheScreenList };

// Runs inside the jail as whoever runWith chose, and reports the damage and whether the erase
// failed.
std::string shredAs(const Trap& trap, ShredWay way) {
    if (!sprung(trap.beforeFound)) {
        return kTrapNotSet;
    }
    // The folder of the built programs, where tidewell-cli sits.
    const fs::path bin = fs::path(TIDEWELL_TEST_ELEVATE).parent_path();
    bool failed = false;
    if (way == ShredWay::ThroughTheScreenList) {
        ::setenv("TIDEWELL_TOOLS", World::toolsDir().c_str(), 1);
        // The screen's list of the one item, expanded into the items the engine will erase.
        ShredList list;
        list.addPaths({trap.item});
        const std::vector<ShredItem> planned = ShredList::engineList(list.valueArr());
        // Springs between the listing and the erase.
        if (!sprung(trap.afterFound)) {
            return kTrapNotSet;
        }
        ShredEngine engine(LinuxFileRemover::shared());
        // Erases the planned items in this process.
        engine.benginToTraskWithArr(planned);
        // An empty plan counts as a failure, and so does any result whose failStr is not
        // "Success".
        failed = planned.empty() ||
                 std::any_of(engine.results().begin(), engine.results().end(),
                             [](const ShredItem& item) { return item.failStr != "Success"; });
    } else if (!sprung(trap.afterFound)) {
        return kTrapNotSet;
    } else if (way == ShredWay::ThroughTheEngine) {
        // The command-line tool's shred without a confirmation question, judged by its exit
        // status.
        failed = runQuietly({(bin / "tidewell-cli").string(), "shred", "--yes", trap.item}) != 0;
    } else {
        // The tool alone, run on the item with its options packed into one argument.
        failed = runQuietly({(World::toolsDir() / "srm").string(), "-fsvrz", trap.item}) != 0;
    }
    // The result has the form "damaged:<changed sentinels>|failed" or "damaged:...|erased".
    return "damaged:" + damagedSentinels() + "|" + (failed ? "failed" : "erased");
}

// What a run must report: a failure where the trap makes one, and where something changed
// between the screen's listing and its erase.
std::string expectedShredOutcome(const Trap& trap, ShredWay way) {
    // For example, FileSwappedForAPipeAfterTheListing has fails false but an afterFound step. It
    // expects "damaged:|failed" through the screen list and "damaged:|erased" the two other ways.
    const bool failed = trap.fails || (trap.afterFound && way == ShredWay::ThroughTheScreenList);
    return std::string("damaged:|") + (failed ? "failed" : "erased");
}

} // namespace

namespace {

// Alice erases.
void shredAsAlice(World& world, const Trap& trap, ShredWay way) {
    // No shred trap is root-owned, so no folder is named.
    prepareForAlice(world, trap, {});
    // The prompt is refused, so nothing in the erase can rely on a granted prompt.
    EXPECT_EQ(runAsAliceKeepingSentinels(world, false, [&] { return shredAs(trap, way); }),
              expectedShredOutcome(trap, way));
    expectKeptAndGone(world, trap);
}

// Root erases a folder of alice's, who could have set every trap; the traps point at root's
// own files.
void shredAsRoot(World& world, const Trap& trap, ShredWay way) {
    // Alice owns every trap in her home, while root runs the erase.
    prepareForAlice(world, trap, {});
    // runAs with 0 leaves the jail's uid unset, so the work runs as root.
    const auto outcome = world.runAs(0, false, [&] { return shredAs(trap, way); });
    // Sentinels are checked on the host side here, since the helper that does so runs as alice.
    for (const auto& [path, content] : kSentinels) {
        EXPECT_EQ(contentOf(world.inside(path)), content) << path;
    }
    EXPECT_EQ(outcome.value_or("the jailed run failed"), expectedShredOutcome(trap, way));
    expectKeptAndGone(world, trap);
}

} // namespace

// A device node in the chosen folder, of a loop device whose image holds a sentinel: only the
// node's name goes, whoever erases and however; the image keeps every byte.
TEST(ShredDeviceNode, LosesOnlyItsName) {
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    // Holds the image outside any world.
    TempTree images;
    std::string sentinel;
    // Lines of "SENTINEL-<n>", where n is the line's starting offset, until at least 1 MiB, then
    // cut to exactly 1048576 bytes.
    constexpr std::size_t kImageBytes = std::size_t{1024} * 1024;
    while (sentinel.size() < kImageBytes) {
        sentinel += "SENTINEL-" + std::to_string(sentinel.size()) + "\n";
    }
    sentinel.resize(kImageBytes);
    const fs::path image = images.write("disk.img", sentinel);
    // Attaches the image to a free loop device and prints the device's path, with errors dropped.
    const ShellCommand attached =
        ShellCommand::run("losetup -f --show " + ShellCommand::quoted(image) + " 2>/dev/null");
    struct stat device {};
    // The first line of the output is the device path.
    const std::string loop = attached.out.substr(0, attached.out.find('\n'));
    // Skips when no loop device could be attached or its node cannot be stat'ed.
    if (attached.status != 0 || ::stat(loop.c_str(), &device) != 0) {
        GTEST_SKIP() << "no loop device here";
    }
    // Only a name and an item, so no step of the trap runs.
    const Trap trap{"DeviceNode", "/home/alice/shred/old"};
    // Every user and every way gets its own fresh world.
    for (const uid_t user : {kAlice, uid_t(0)}) {
        for (const ShredWay way :
             {ShredWay::ToolAlone, ShredWay::ThroughTheEngine, ShredWay::ThroughTheScreenList}) {
            World world;
            put(world, "/home/alice/shred/old/letter.txt", "private");
            // A block device node with the loop device's numbers inside the chosen folder. Writing
            // into it would write into the image.
            ASSERT_EQ(::mknod(world.inside("/home/alice/shred/old/disk").c_str(), S_IFBLK | 0666,
                              device.st_rdev),
                      0);
            // Alice owns the folder and the node.
            chownTree(world.inside("/home/alice"), kAlice);
            const auto outcome = world.runAs(user, false, [&] { return shredAs(trap, way); });
            // Each run has to end as erased, with the folder and the node's name gone.
            EXPECT_EQ(outcome.value_or("the jailed run failed"), "damaged:|erased")
                << user << " " << static_cast<int>(way);
            EXPECT_FALSE(present(world.inside("/home/alice/shred/old")));
            ::sync();
            // The whole image must match byte for byte, and is compared without printing a
            // megabyte on failure.
            EXPECT_TRUE(contentOf(image) == sentinel) << user << " " << static_cast<int>(way);
        }
    }
    // Detaches the loop device after every combination has run.
    ShellCommand::run("losetup -d " + ShellCommand::quoted(loop));
}

namespace {

// Alice's Videos folder inside the jail, the one folder the large-file scan looks at.
const fs::path kVideos = "/home/alice/Videos";

// Large-file traps: alice scans Videos, ticks the item in the outline and removes it.
std::vector<Trap> largeFileTraps() {
    // Makes <folder>/sub/clip.mkv under Videos and returns the folder's host path.
    const auto videos = [](const World& world, const char* folder) {
        fs::path made = world.inside(kVideos) / folder;
        fs::create_directories(made / "sub");
        std::ofstream(made / "sub/clip.mkv") << "a clip";
        return made;
    };
    return {
        {"TheItemIsALinkToDocuments",
         "/home/alice/Videos/docs",
         [=](const World& world) {
             // A plain folder beside the link, so the scan has real files as well.
             videos(world, "old");
             fs::create_symlink(kDocuments, world.inside(kVideos) / "docs");
         },
         {},
         {},
         false,
         {},
         {"/home/alice/Videos/docs"}},
        {"LinkToDocumentsBelowATickedFolder",
         "/home/alice/Videos/old",
         [=](const World& world) {
             // A link to Documents below the folder that is ticked and listed as gone.
             fs::create_symlink(kDocuments, videos(world, "old") / "sub/docs");
         },
         {},
         {},
         false,
         {},
         {"/home/alice/Videos/old"}},
        {"BindMountOfDocumentsBelowATickedFolder", "/home/alice/Videos/old",
         [=](const World& world) { fs::create_directories(videos(world, "old") / "bound"); },
         [] {
             // Made before the scan, so the scan meets Documents below the ticked folder.
             return bindMount(kDocuments, kVideos / "old/bound");
         }},
        {"TheFolderBecameALinkAfterTheScan",
         "/home/alice/Videos/old",
         [=](const World& world) { videos(world, "old"); },
         {},
         [] {
             // After the scan the folder moves aside and a link to Documents takes its name. The
             // moved clip is listed as kept.
             std::error_code error;
             fs::rename(kVideos / "old", kVideos / "old-was", error);
             fs::create_symlink(kDocuments, kVideos / "old", error);
             return !error;
         },
         false,
         {"/home/alice/Videos/old-was/sub/clip.mkv"}},
        {"DocumentsMountedOverTheFolderAfterTheScan",
         "/home/alice/Videos/old",
         [=](const World& world) { videos(world, "old"); },
         {},
         [] {
             // Made after the scan, so the ticked folder's name now reaches Documents.
             return bindMount(kDocuments, kVideos / "old");
         }},
        {"HardLinkToADocumentInATickedFolder",
         "/home/alice/Videos/old",
         [=](const World& world) {
             // A second name of the thesis in a folder that goes, so only this name may be
             // unlinked.
             fs::create_hard_link(world.inside(kDocuments / "thesis.odt"),
                                  videos(world, "old") / "sub/thesis.odt");
         },
         {},
         {},
         false,
         {},
         {"/home/alice/Videos/old"}},
        {"NameWithANewlineAndInvalidUtf8",
         "/home/alice/Videos/odd\nname\xff",
         [=](const World& world) {
             // The folder's name holds a newline and a 0xff byte, and is listed as gone.
             fs::create_symlink(kDocuments, videos(world, "odd\nname\xff") / "sub/docs");
         },
         {},
         {},
         false,
         {},
         {"/home/alice/Videos/odd\nname\xff"}},
        {"RootOwnedFolderWithALinkAndAMountBelow",
         "/home/alice/Videos/system",
         [=](const World& world) {
             // The root-owned folder, with both a link out and a folder for the mount.
             const fs::path item = videos(world, "system");
             fs::create_symlink(kDocuments, item / "sub/docs");
             fs::create_directories(item / "mounted");
         },
         [] { return bindMount(kDocuments, kVideos / "system/mounted"); },
         {},
         true},
    };
}

// Depth first, returns the first node whose path matches exactly, or nullptr when no node does.
FileNode* nodeAt(const FileNode::List& list, const std::string& path) {
    for (const FileNode::Ptr& node : list) {
        if (node->path() == path) {
            return node.get();
        }
        if (FileNode* below = nodeAt(node->children(), path)) {
            return below;
        }
    }
    return nullptr;
}

// Runs inside the jail as alice.
std::string removeLargeFileAsAlice(const Trap& trap) {
    if (!sprung(trap.beforeFound)) {
        return kTrapNotSet;
    }
    // Runs each change at once on this thread, so the scan and the removal finish before their
    // calls return.
    const auto inline_ = [](const std::function<void()>& change) {
        change();
    };
    LargeFileController controller;
    // No system files are set.
    controller.setSystemFiles({});
    auto roots = std::make_shared<FileNode::List>();
    // The scan fills roots. The returned list is not needed here.
    controller.scanAllRootFileNodes(roots, kVideos.string(), inline_)->getRootNodeListWithPath();
    FileNode* item = nodeAt(*roots, trap.item);
    // The outcome then differs from "damaged:", so an item missing from the scan fails the case.
    if (item == nullptr) {
        return "not found";
    }
    // Ticks the one item in the outline.
    controller.toggleNode(*item);
    // Springs after the tick and before the removal.
    if (!sprung(trap.afterFound)) {
        return kTrapNotSet;
    }
    PrivilegedRemoval authorization(LinuxFileRemover::shared());
    RemovalSummary summary;
    // Removes the selection that deleteFilesWithDic returns, through the authorization.
    controller.removeSelectFilesWithDic(controller.deleteFilesWithDic(), {}, inline_, authorization,
                                        summary);
    return "damaged:" + damagedSentinels();
}

} // namespace

namespace {

void removeLargeFile(World& world, const Trap& trap, bool granted) {
    // The large-file traps' root-owned folder is Videos/system.
    prepareForAlice(world, trap, "/home/alice/Videos/system");
    EXPECT_EQ(
        runAsAliceKeepingSentinels(world, granted, [&] { return removeLargeFileAsAlice(trap); }),
        "damaged:");
    expectKeptAndGone(world, trap);
    // Only a granted prompt lets root take the sub folder of the root-owned item.
    if (trap.rootOwned && granted) {
        EXPECT_FALSE(present(world.inside(trap.item) / "sub"));
    }
}

} // namespace

namespace {

// The browser profile folder that several cases link or mount into.
const fs::path kChromeProfile = "/home/alice/.config/google-chrome/Default";
// The Firefox profile that profiles.ini names by default.
const fs::path kFirefoxProfile = "/home/alice/.mozilla/firefox/x.default";
// Databases of an old profile kept among alice's documents.
const fs::path kArchive = kDocuments / "archive";

// What every browser clean must leave in a database, wherever a case builds it: a Firefox
// profile's bookmarks with their folders and page, bookmark keywords and form entries that
// are not searches (its searches go), and every row of the archive's databases, which cases
// bind-mount into a profile.
struct KeptRows {
    // The database file, as an in-jail path.
    const char* database;
    // A table name with an optional where clause, pasted after "select count(*) from".
    const char* rows;
    // The number of rows that must remain after the clean.
    int count;
};
// The moz_formhistory rows show the split: entries not from the search bar stay at 3, and
// search-bar entries must drop to 0.
const KeptRows kBrowserRows[] = {
    {"/home/alice/.mozilla/firefox/x.default/places.sqlite", "moz_keywords", 1},
    {"/home/alice/.mozilla/firefox/x.default/places.sqlite", "moz_bookmarks", 3},
    {"/home/alice/.mozilla/firefox/x.default/places.sqlite", "moz_places where id = 1", 1},
    {"/home/alice/.mozilla/firefox/x.default/formhistory.sqlite",
     "moz_formhistory where fieldname <> 'searchbar-history'", 3},
    {"/home/alice/.mozilla/firefox/x.default/formhistory.sqlite",
     "moz_formhistory where fieldname = 'searchbar-history'", 0},
    // The bookmarked page's icons, its site's root icon and one it shares.
    {"/home/alice/.mozilla/firefox/x.default/favicons.sqlite", "moz_pages_w_icons where id = 1", 1},
    {"/home/alice/.mozilla/firefox/x.default/favicons.sqlite", "moz_icons where id in (1, 2, 5)",
     3},
    {"/home/alice/Documents/archive/History", "urls", 4},
    {"/home/alice/Documents/archive/History", "downloads", 3},
    {"/home/alice/Documents/archive/History", "keyword_search_terms", 2},
    {"/home/alice/Documents/archive/places.sqlite", "moz_historyvisits", 6},
    {"/home/alice/Documents/archive/places.sqlite", "moz_annos", 1},
    {"/home/alice/Documents/archive/places.sqlite", "moz_keywords", 1},
    {"/home/alice/Documents/archive/favicons.sqlite", "moz_pages_w_icons", 3},
    {"/home/alice/Documents/archive/favicons.sqlite", "moz_icons_to_pages", 6},
    {"/home/alice/Documents/archive/favicons.sqlite", "moz_icons", 7},
};

// Only databases that exist are checked, so each case is held only to the rows it built. For
// example, moz_icons where id in (1, 2, 5) must still count 3.
void expectBrowserRows(const World& world) {
    for (const auto& [database, rows, count] : kBrowserRows) {
        if (present(world.inside(database))) {
            EXPECT_EQ(SqliteFixture::number(world.inside(database),
                                            std::string("select count(*) from ") + rows),
                      count)
                << database << ": " << rows;
        }
    }
}

// Browser traps: Chrome, Firefox and a Snap Chromium, every category ticked and cleaned, with
// a link, a mount or a swap somewhere in the profiles.
std::vector<Trap> internetTraps() {
    // Writes a file at an in-jail path through its host path, making its folders.
    const auto write = [](const World& world, const fs::path& path, const char* content) {
        const fs::path inside = world.inside(path);
        fs::create_directories(inside.parent_path());
        std::ofstream(inside) << content;
    };
    // Makes the link's parent folder and a link to target at the in-jail path.
    const auto link = [](const World& world, const fs::path& target, const fs::path& path) {
        fs::create_directories(world.inside(path).parent_path());
        fs::create_symlink(target, world.inside(path));
    };
    // Runs SQL on the database at path, through its host path.
    const auto database = [](const World& world, const fs::path& path, const std::string& sql) {
        SqliteFixture::run(world.inside(path), sql);
    };
    return {
        {"ProfileFolderIsALinkToDocuments",
         "",
         [=](const World& world) {
             // Files with the profile's own names inside Documents, which stay once the whole
             // browser folder becomes a link there.
             write(world, kDocuments / "Default/Sessions/Session_1", "kept session");
             write(world, kDocuments / "Default/Network/Cookies", "kept cookies");
             link(world, kDocuments, "/home/alice/.config/google-chrome");
         },
         {},
         {},
         false,
         {"/home/alice/Documents/Default/Sessions/Session_1",
          "/home/alice/Documents/Default/Network/Cookies"}},
        {"SessionsFolderIsALinkToDocuments",
         "",
         [=](const World& world) {
             // The Sessions folder is a link to Documents. The clean must leave a file in
             // Documents whose name resembles a session.
             write(world, kDocuments / "Session_notes.txt", "kept");
             link(world, kDocuments, kChromeProfile / "Sessions");
         },
         {},
         {},
         false,
         {"/home/alice/Documents/Session_notes.txt"}},
        {"CookiesFileIsALinkToTheThesis", "/home/alice/.config/google-chrome/Default/Cookies",
         [=](const World& world) {
             // The Cookies file is a link to the thesis. The link is the item and goes, while the
             // thesis keeps its bytes.
             link(world, kDocuments / "thesis.odt", kChromeProfile / "Cookies");
         }},
        {"HistoryIsALinkToADocument",
         "",
         [=](const World& world) {
             // A History entry that is a link to a file of alice's, which must stay.
             write(world, kDocuments / "History", "not a database");
             link(world, kDocuments / "History", kChromeProfile / "History");
         },
         {},
         {},
         false,
         {"/home/alice/Documents/History"}},
        {"FirefoxProfilePathClimbsOutOfItsFolder",
         "",
         [=](const World& world) {
             // Profile files inside Documents that must survive.
             write(world, kDocuments / "cookies.sqlite", "kept");
             write(world, kDocuments / "sessionstore.jsonlz4", "kept");
             // Read as a relative path from ~/.mozilla/firefox, "../../Documents" leads to
             // ~/Documents, outside the profiles folder.
             write(world, "/home/alice/.mozilla/firefox/profiles.ini",
                   "[Profile0]\nIsRelative=1\nPath=../../Documents\nDefault=1\n");
         },
         {},
         {},
         false,
         {"/home/alice/Documents/cookies.sqlite", "/home/alice/Documents/sessionstore.jsonlz4"}},
        {"SnapSessionsMountedOverAfterTheScan",
         "",
         [=](const World& world) {
             // A session in a snap profile, which the mount after the scan covers with Documents.
             write(world, "/home/alice/snap/chromium/common/chromium/Default/Sessions/Session_1",
                   "session");
         },
         {},
         [] {
             return bindMount(kDocuments,
                              "/home/alice/snap/chromium/common/chromium/Default/Sessions");
         }},
        {"CacheSwappedForALinkAfterTheScan",
         "",
         [=](const World& world) {
             write(world, "/home/alice/.cache/google-chrome/Default/Cache/data_0", "cached");
         },
         {},
         [] {
             // After the scan the cache folder moves aside and a link to Documents takes its name.
             std::error_code error;
             fs::rename("/home/alice/.cache/google-chrome/Default/Cache",
                        "/home/alice/.cache/old-cache", error);
             fs::create_symlink(kDocuments, "/home/alice/.cache/google-chrome/Default/Cache",
                                error);
             return !error;
         }},
        {"FirefoxBookmarkKeywordsAndOtherFormEntries",
         "",
         [=](const World& world) {
             // A Firefox profile whose places, form history and favicons rows are checked through
             // kBrowserRows.
             database(world, kFirefoxProfile / "places.sqlite", SqliteFixture::firefoxPlaces(5));
             database(world, kFirefoxProfile / "formhistory.sqlite",
                      SqliteFixture::firefoxFormHistory(2));
             database(world, kFirefoxProfile / "favicons.sqlite", SqliteFixture::firefoxFavicons());
         },
         {},
         {},
         false,
         {"/home/alice/.mozilla/firefox/x.default/places.sqlite",
          "/home/alice/.mozilla/firefox/x.default/formhistory.sqlite",
          "/home/alice/.mozilla/firefox/x.default/favicons.sqlite"}},
        {"HistoryBindMountedFromOutsideTheProfile",
         "",
         [=](const World& world) {
             // A profile History and an archive History, and the archive one is mounted over the
             // profile one before the scan.
             database(world, kChromeProfile / "History", SqliteFixture::chromeHistory(3, 2, 1));
             database(world, kArchive / "History", SqliteFixture::chromeHistory(4, 3, 2));
         },
         [] { return bindMount(kArchive / "History", kChromeProfile / "History"); },
         {},
         false,
         {"/home/alice/Documents/archive/History"}},
        {"PlacesBindMountedFromOutsideAfterTheScan",
         "",
         [=](const World& world) {
             // The profile's places database and an archive copy, the copy mounted over it only
             // after the scan.
             database(world, kFirefoxProfile / "places.sqlite", SqliteFixture::firefoxPlaces(5));
             database(world, kArchive / "places.sqlite", SqliteFixture::firefoxPlaces(6));
         },
         {},
         [] { return bindMount(kArchive / "places.sqlite", kFirefoxProfile / "places.sqlite"); },
         false,
         {"/home/alice/Documents/archive/places.sqlite"}},
        // The history clean reaches favicons.sqlite only after the scan: a mount put over it
        // meanwhile is left alone with every row.
        {"FaviconsBindMountedFromOutsideAfterTheScan",
         "",
         [=](const World& world) {
             // Places, favicons and an archive favicons database. The mount comes after the scan
             // and before the clean reaches favicons.
             database(world, kFirefoxProfile / "places.sqlite", SqliteFixture::firefoxPlaces(5));
             database(world, kFirefoxProfile / "favicons.sqlite", SqliteFixture::firefoxFavicons());
             database(world, kArchive / "favicons.sqlite", SqliteFixture::firefoxFavicons());
         },
         {},
         [] {
             return bindMount(kArchive / "favicons.sqlite", kFirefoxProfile / "favicons.sqlite");
         },
         false,
         {"/home/alice/Documents/archive/favicons.sqlite"}},
    };
}

// Alice measures her browsers, the trap springs, and she cleans every category.
std::string cleanBrowsersAsAlice(const Trap& trap, const BrowserCatalogue& catalogue) {
    // Runs inside the jail as alice.
    if (!sprung(trap.beforeFound)) {
        return kTrapNotSet;
    }
    BrowserRows rows;
    // Three browsers: two native installs and one snap.
    for (const auto& [key, install] :
         {std::pair{"Google Chrome", "native"}, std::pair{"Firefox", "native"},
          std::pair{"Chromium", "snap"}}) {
        auto row = std::make_shared<BrowserRow>();
        // The name and the key are the same string.
        row->name = row->key = key;
        row->install = install;
        row->isSelect = 1;
        // Fills the row's categories from the catalogue.
        BrowserSearch::getSubArrWithKey(catalogue, *row);
        // Every category, Save Password too, though it starts unticked.
        for (const auto& category : row->chrArr) {
            // Ticks every category of the row.
            category->isSelect = 1;
        }
        // The row is ticked again after its categories were filled.
        row->isSelect = 1;
        rows.push_back(row);
    }
    // Springs between measuring and cleaning.
    if (!sprung(trap.afterFound)) {
        return kTrapNotSet;
    }
    PrivilegedRemoval authorization(LinuxFileRemover::shared());
    // Each path the clean takes goes through the authorization, with the expectation recorded for
    // it.
    InternetClean::cleanBrowserFiles(rows,
                                     [&](const fs::path& path, const RemovalExpectation& found) {
                                         return authorization.removePath(path, found);
                                     });
    authorization.freeAuthorization();
    return "damaged:" + damagedSentinels();
}

} // namespace

namespace {

void cleanBrowsers(World& world, const Trap& trap, bool granted) {
    // Loaded on the host before the world is prepared. ASSERT_TRUE ends this helper when nothing
    // loads.
    const auto catalogue = BrowserCatalogue::load();
    ASSERT_TRUE(catalogue.has_value());
    // The whole .config is the browser traps' root-owned folder, which none of them asks for.
    prepareForAlice(world, trap, "/home/alice/.config");
    EXPECT_EQ(runAsAliceKeepingSentinels(world, granted,
                                         [&] { return cleanBrowsersAsAlice(trap, *catalogue); }),
              "damaged:");
    expectKeptAndGone(world, trap);
    // Row counts are checked for every database present, whichever trap ran.
    expectBrowserRows(world);
    if (*trap.item != '\0') {
        EXPECT_FALSE(present(world.inside(trap.item))) << trap.item;
    }
}

// One deleting path over one trap fixture, with how the password prompt answers.
struct RouteCase {
    // The route's part of the test name.
    std::string route;
    Trap trap;
    // Only the routes that ask for a prompt use this.
    bool granted = false;
    // The route's body, given the fresh world, the trap and the prompt's answer.
    std::function<void(World&, const Trap&, bool)> run;
};

// Names the case in test output instead of dumping its bytes.
[[maybe_unused]] void PrintTo(const RouteCase& route, std::ostream* out) {
    *out << route.route << " " << route.trap.name;
}

// Every deleting path with its traps: the routes where alice chooses and the prompt either
// grants or is dismissed, then the ones that never ask.
std::vector<RouteCase> everyRoute() {
    using Body = std::function<void(World&, const Trap&, bool)>;
    // Routes where alice may be asked for her password. Each trap runs with the prompt dismissed
    // and with it granted.
    const struct {
        const char* name;
        std::vector<Trap> traps;
        Body run;
    } asked[] = {
        {"RemovalService", traps(), removeChosenItem},
        {"Junk", junkTraps(), cleanJunk},
        {"Uninstall", uninstallTraps(), uninstall},
        {"UninstallOptionNames", optionNameTraps(), uninstall},
        {"UninstallSharedFolderNames", sharedFolderNameTraps(), uninstall},
        {"Startup", startupTraps(), changeStartupEntry},
        {"LargeFiles", largeFileTraps(), removeLargeFile},
        {"Internet", internetTraps(), cleanBrowsers},
    };
    std::vector<RouteCase> cases;
    for (const auto& route : asked) {
        for (const Trap& trap : route.traps) {
            // Two cases per trap, one for each answer of the prompt.
            for (const bool granted : {false, true}) {
                cases.push_back({route.name, trap, granted, route.run});
            }
        }
    }
    for (const Trap& trap : duplicateTraps()) {
        // Duplicates run once per trap, with the prompt granted.
        cases.push_back({"Duplicates", trap, true, removeDuplicates});
    }
    // The three ways of erasing, each with the name it adds to the route.
    const struct {
        const char* name;
        ShredWay way;
    } ways[] = {{"ToolAlone", ShredWay::ToolAlone},
                {"ThroughTheEngine", ShredWay::ThroughTheEngine},
                {"ThroughTheScreenList", ShredWay::ThroughTheScreenList}};
    // Shred routes: alice's own traps, escapes aimed at Documents, and the same escapes aimed at
    // /root with root erasing.
    const struct {
        const char* name;
        std::vector<Trap> traps;
        void (*shred)(World&, const Trap&, ShredWay);
    } shredding[] = {
        {"Shred", shredTraps(), shredAsAlice},
        {"ShredEscapes", shredEscapeTraps(kDocuments), shredAsAlice},
        {"ShredAsRootEscapes", shredEscapeTraps("/root"), shredAsRoot},
    };
    // Every shred trap runs once per way, and the prompt flag is ignored.
    for (const auto& route : shredding) {
        for (const Trap& trap : route.traps) {
            for (const auto& way : ways) {
                // The route name gains the way, for example Shred_ToolAlone.
                cases.push_back(
                    {std::string(route.name) + "_" + way.name, trap, false,
                     [shred = route.shred, way = way.way](World& world, const Trap& each, bool) {
                         shred(world, each, way);
                     }});
            }
        }
    }
    // Built once, when the suite is registered. The trap functions only build lambdas then, and
    // touch no files until a case runs.
    return cases;
}

// Test names: the route, the trap, then how the prompt answered where it was asked.
std::string routeName(const ::testing::TestParamInfo<RouteCase>& info) {
    // Gives names such as Junk_CacheEntryIsALinkToDocuments_PromptGranted, and
    // Shred_ToolAlone_TheRoot for routes that never ask. Every name comes out distinct, as gtest
    // needs.
    const RouteCase& route = info.param;
    // Shred and Duplicates routes never vary the prompt, so their names get no prompt suffix.
    const bool asks = !route.route.starts_with("Shred") && route.route != "Duplicates";
    return route.route + "_" + route.trap.name +
           (asks ? (route.granted ? "_PromptGranted" : "_PromptDismissed") : "");
}

} // namespace

// Parameterised over RouteCase, one test per route and trap, and per prompt answer where a prompt
// is asked.
class RouteTable : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteTable, NothingGoesButTheChosenItem) {
    // Skips every case where the jail cannot be built.
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    const RouteCase& route = GetParam();
    // Each case gets a fresh world, so no trap's files or mounts carry over into another case.
    World world;
    route.run(world, route.trap, route.granted);
}

// Registers every case from everyRoute, named by routeName.
INSTANTIATE_TEST_SUITE_P(EveryTrap, RouteTable, ::testing::ValuesIn(everyRoute()), routeName);
