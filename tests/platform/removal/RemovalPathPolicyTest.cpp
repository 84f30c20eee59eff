/*
 * Checks RemovalPathPolicy::resolve against a small tree that the policy sees as "/". The first
 * test runs a table of requested paths, each with the exact verdict and reason string resolve must
 * give. The second checks that a recorded device and inode make resolve report Changed once the
 * name reaches another file. The third needs a private mount namespace and checks bind mounts,
 * which are refused for being mount points or for exposing a protected folder. PolicyFixture
 * builds the tree in SetUp and owns the root descriptor, and every policy() call hands that
 * descriptor on unless it is given another one.
 */
#include "platform/removal/RemovalPathPolicy.h"

#include "support/Jail.h"
#include "support/TempTree.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace fs = std::filesystem;
using Verdict = RemovalPathPolicy::Verdict;

namespace {

// A small system below a fixture folder, seen by the policy as "/": nothing the policy is
// asked about can lie outside the fixture.
class PolicyFixture : public ::testing::Test {
protected:
    // Builds the tree that every table case resolves against, then opens its top folder as the
    // policy's root.
    void SetUp() override {
        // Each file gives the table a folder to ask about as well as a file. For example,
        // var/lib/systemd/coredump/core.1 puts a removable file inside /var/lib/systemd/coredump,
        // which in turn sits inside /var/lib.
        for (const char* file : {"etc/passwd",
                                 "usr/lib/libc.so",
                                 "boot/vmlinuz",
                                 "dev/sda",
                                 "proc/1/status",
                                 "sys/kernel/x",
                                 "run/user/1000/bus",
                                 "snap/core/x",
                                 "var/lib/dpkg/status",
                                 "var/lib/systemd/coredump/core.1",
                                 "var/cache/apt/archives/a.deb",
                                 "var/log/syslog.1",
                                 "home/alice/.cache/thumbs/x",
                                 "home/bob/file",
                                 "root/secret",
                                 "srv/homes/carol/file",
                                 "tmp/x",
                                 "opt/app/x",
                                 "media/usb/x",
                                 "mnt/x"}) {
            // Everything goes below sys-root, so the TempTree's own top folder is never what the
            // policy calls "/".
            m_tree.write(std::string("sys-root/") + file, "x");
        }
        // A relative link standing in for /lib. The table expects /lib/libc.so to be refused for
        // the link in its path, not followed to usr/lib/libc.so.
        m_tree.symlink("usr/lib", "sys-root/lib");
        // An absolute link to "/" inside alice's home. A path that climbs through it, such as
        // /home/alice/to-root/etc, must be refused for the link, not resolved to /etc.
        m_tree.symlink("/", "sys-root/home/alice/to-root");
        // A link to /etc as the last component. The table expects Remove for it, so the final link
        // is judged as itself and /etc is not where it leads.
        m_tree.symlink("/etc", "sys-root/home/alice/etc-link");
        // An O_PATH descriptor of sys-root, which stands for "/" in every policy built below.
        // TearDown closes it.
        m_root = ::open((m_tree.root() / "sys-root").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    // Runs after each test, so each test gets a fresh descriptor from its own SetUp.
    void TearDown() override { ::close(m_root); }

    // A negative root selects the fixture's descriptor. The third test passes one opened inside
    // its mount namespace. The table's reasons show how the second argument is read: /home/alice
    // is the user's home and the list holds other users' homes. "/" is in that list, yet "/" is
    // refused as a protected folder and /tmp/x is still removable.
    RemovalPathPolicy policy(int root = -1) const {
        return RemovalPathPolicy(root >= 0 ? root : m_root,
                                 {"/home/alice", {"/home/bob", "/root", "/srv/homes/carol", "/"}});
    }

    // Owns the fixture folder for the length of one test.
    TempTree m_tree;
    // Stays -1 until SetUp opens the root.
    int m_root = -1;
};

// Builds a request with only its path set. Its device and inode stay at their defaults, which the
// second test fills in to ask for an identity check.
RemovalHelperProtocol::Request request(std::string path) {
    RemovalHelperProtocol::Request request;
    request.path = std::move(path);
    return request;
}

} // namespace

// Each case fixes both the verdict and the exact reason text, so a case that is refused on the
// wrong grounds still fails. Gone cases give an empty reason, whether the item or one of its
// parents is missing. A path that is not normalised is refused before any lookup, so
// /no/such/../usr fails on its form rather than coming back Gone.
TEST_F(PolicyFixture, DecidesOnWhatThePathReaches) {
    // One row of the table. An empty reason is expected for Remove and Gone.
    struct Case {
        const char* path;
        Verdict verdict;
        const char* reason;
    };
    // The /var/lib rows show nesting. /var/lib/systemd holds the protected coredump folder and is
    // refused for that, while core.1 inside coredump can be removed even though /var/lib itself is
    // protected.
    const Case cases[] = {
        {"/", Verdict::Refused, "refused: a protected folder: /"},
        {"/usr", Verdict::Refused, "refused: a protected folder: /usr"},
        {"/tmp", Verdict::Refused, "refused: a protected folder: /tmp"},
        {"/media", Verdict::Refused, "refused: a protected folder: /media"},
        {"/mnt", Verdict::Refused, "refused: a protected folder: /mnt"},
        {"/root", Verdict::Refused, "refused: a protected folder: /root"},
        {"/etc/passwd", Verdict::Refused, "refused: inside a protected folder: /etc/passwd"},
        {"/usr/lib/libc.so", Verdict::Refused,
         "refused: inside a protected folder: /usr/lib/libc.so"},
        {"/boot/vmlinuz", Verdict::Refused, "refused: inside a protected folder: /boot/vmlinuz"},
        {"/dev/sda", Verdict::Refused, "refused: inside a protected folder: /dev/sda"},
        {"/proc/1/status", Verdict::Refused, "refused: inside a protected folder: /proc/1/status"},
        {"/sys/kernel", Verdict::Refused, "refused: inside a protected folder: /sys/kernel"},
        {"/run/user/1000", Verdict::Refused, "refused: inside a protected folder: /run/user/1000"},
        {"/snap/core", Verdict::Refused, "refused: inside a protected folder: /snap/core"},
        {"/var/lib", Verdict::Refused, "refused: a protected folder: /var/lib"},
        {"/var/lib/dpkg/status", Verdict::Refused,
         "refused: inside a protected folder: /var/lib/dpkg/status"},
        {"/var/lib/systemd", Verdict::Refused,
         "refused: a folder holding protected folders: /var/lib/systemd"},
        {"/var/lib/systemd/coredump", Verdict::Refused,
         "refused: a protected folder: /var/lib/systemd/coredump"},
        {"/var/lib/systemd/coredump/core.1", Verdict::Remove, ""},
        {"/lib/libc.so", Verdict::Refused,
         "refused: a symbolic link or a file in the path: /lib/libc.so"},
        {"/home/alice", Verdict::Refused, "refused: the user's home folder: /home/alice"},
        {"/home/alice/.cache/thumbs", Verdict::Remove, ""},
        {"/home/alice/to-root/etc", Verdict::Refused,
         "refused: a symbolic link or a file in the path: /home/alice/to-root/etc"},
        {"/home/alice/etc-link", Verdict::Remove, ""}, // the link itself goes, not /etc
        {"/home/bob", Verdict::Refused, "refused: another user's home: /home/bob"},
        {"/home/bob/file", Verdict::Refused, "refused: inside another user's home: /home/bob/file"},
        {"/root/secret", Verdict::Refused, "refused: inside another user's home: /root/secret"},
        {"/srv/homes", Verdict::Refused, "refused: a folder holding protected folders: /srv/homes"},
        {"/srv/homes/carol/file", Verdict::Refused,
         "refused: inside another user's home: /srv/homes/carol/file"},
        {"/var/cache/apt/archives/a.deb", Verdict::Remove, ""},
        {"/var/log/syslog.1", Verdict::Remove, ""},
        {"/opt/app/x", Verdict::Remove, ""},
        {"/media/usb/x", Verdict::Remove, ""},
        {"/tmp/x", Verdict::Remove, ""},
        {"/no/such/parent/item", Verdict::Gone, ""},
        {"/var/cache/none", Verdict::Gone, ""},
        {"", Verdict::Refused, "refused: not an absolute, normalised path: "},
        {"relative/path", Verdict::Refused,
         "refused: not an absolute, normalised path: relative/path"},
        {"/var/cache/../../usr", Verdict::Refused,
         "refused: not an absolute, normalised path: /var/cache/../../usr"},
        {"/no/such/../usr", Verdict::Refused,
         "refused: not an absolute, normalised path: /no/such/../usr"},
        {"/var//cache", Verdict::Refused, "refused: not an absolute, normalised path: /var//cache"},
        {"/var/cache/", Verdict::Refused, "refused: not an absolute, normalised path: /var/cache/"},
        {"/var/cache/.", Verdict::Refused,
         "refused: not an absolute, normalised path: /var/cache/."},
    };
    // A single const policy answers every case, so resolve cannot carry anything from one case to
    // the next through the checker.
    const RemovalPathPolicy checker = policy();
    // The structured binding follows the order in which Case declares its members.
    for (const auto& [path, verdict, reason] : cases) {
        const auto resolution = checker.resolve(request(path));
        // Streaming the path names the failing row in the test output.
        EXPECT_EQ(resolution.verdict, verdict) << path;
        EXPECT_EQ(resolution.reason, reason) << path;
    }
}

// The first resolve records the identity that a scan would have found. The second request carries
// that identity back to resolve.
TEST_F(PolicyFixture, AnItemThatIsNoLongerTheOneFoundIsNotRemoved) {
    const RemovalPathPolicy checker = policy();
    // Remove is asserted first, because the device and inode copied below mean something only for
    // a path that resolved.
    auto found = checker.resolve(request("/tmp/x"));
    ASSERT_EQ(found.verdict, Verdict::Remove);
    RemovalHelperProtocol::Request same = request("/tmp/x");
    // Copying the device and inode into the request makes resolve compare them with what the name
    // reaches now.
    same.device = found.item.device;
    same.inode = found.item.inode;
    // While the file is unchanged, carrying its identity leaves the verdict at Remove.
    EXPECT_EQ(checker.resolve(same).verdict, Verdict::Remove);

    // Kept elsewhere, so the new file cannot reuse its inode.
    fs::rename(m_tree.root() / "sys-root/tmp/x", m_tree.root() / "sys-root/tmp/old");
    // A new file under the old name, created while the old file still exists, so it has a
    // different inode. The reason has the form "<path>: changed since it was found", without the
    // "refused:" prefix.
    m_tree.write("sys-root/tmp/x", "another file under the same name");
    const auto changed = checker.resolve(same);
    EXPECT_EQ(changed.verdict, Verdict::Changed);
    EXPECT_EQ(changed.reason, "/tmp/x: changed since it was found");
}

// Bind mounts need a private mount namespace, which needs root.
TEST_F(PolicyFixture, MountPointsAndBindMountedSystemFoldersAreRefused) {
    // Skips with the jail's own explanation wherever a private mount namespace cannot be made.
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    const fs::path root = m_tree.root() / "sys-root";
    // An empty folder for /usr to be bound over, so a protected folder shows up inside alice's
    // cache.
    m_tree.mkdir("sys-root/home/alice/.cache/usr-view");
    // An empty folder for alice's Documents to be bound over.
    m_tree.mkdir("sys-root/home/alice/.cache/large");
    // Gives the bound Documents something worth protecting.
    m_tree.write("sys-root/home/alice/Documents/thesis.odt", "precious");
    const auto verdicts = Jail::runWithPrivateMounts([&] {
        // Because of &&, the second mount is tried only if the first succeeded. Returning "no bind
        // mount" makes the final comparison fail rather than skip.
        const bool bound =
            ::mount((root / "usr").c_str(), (root / "home/alice/.cache/usr-view").c_str(), nullptr,
                    MS_BIND, nullptr) == 0 &&
            ::mount((root / "home/alice/Documents").c_str(),
                    (root / "home/alice/.cache/large").c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (!bound) {
            return std::string("no bind mount");
        }
        // A descriptor from before the mounts would still see the tree without them.
        const UniqueFd rootHere(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        // The policy gets the descriptor opened inside the namespace, not the fixture's.
        const RemovalPathPolicy checker = policy(rootHere.get());
        std::string answer;
        // The reasons differ. The Documents view is refused as a mount point. The /usr view is
        // refused as the protected folder it exposes, and the file below it as inside that folder.
        for (const char* path : {"/home/alice/.cache/large", "/home/alice/.cache/usr-view",
                                 "/home/alice/.cache/usr-view/lib/libc.so"}) {
            // Only the reasons are collected, one per line, in the same order as the expected
            // text.
            answer += checker.resolve(request(path)).reason + "\n";
        }
        return answer;
    });
    // An empty optional means the jailed run did not produce an answer.
    ASSERT_TRUE(verdicts);
    EXPECT_EQ(*verdicts, "refused: a mount point: /home/alice/.cache/large\n"
                         "refused: a protected folder: /home/alice/.cache/usr-view\n"
                         "refused: inside a protected folder: "
                         "/home/alice/.cache/usr-view/lib/libc.so\n");
}
