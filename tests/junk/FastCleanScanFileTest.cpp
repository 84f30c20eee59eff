/*
 * Runs FastCleanScanFile over a TempTree that holds a home, a temporary folder and a system root,
 * and checks which junk items each of its five categories offers, in what order, and with what
 * tick. getAllList returns the category nodes first. beginScan then fills them one category at a
 * time, reports each index to a progress callback, and checks a stop token between categories.
 * JunkFolderLists and JunkCatalogue are also called directly for trash folders, backup folders,
 * running-app matching and rotated log names. The trap tests plant links, foreign owners, bind
 * mounts, sockets, open files and processes described under sysroot/proc, and expect each affected
 * folder to be skipped with its reason logged.
 */
#include "junk/FastCleanScanFile.h"

#include "junk/JunkFolderLists.h"
#include "support/Jail.h"
#include "support/LogCapture.h"
#include "support/OpenFileHolder.h"
#include "support/TempTree.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The name of the user running the tests. Fixture paths such as mozilla_<user>0 and media/<user>
// embed it because the expected items sit under these per-user names.
std::string user() {
    return ::getpwuid(::getuid())->pw_name;
}
// The numeric uid as text, used for the per-user trash names .Trash-<uid> and .Trash/<uid>.
std::string uid() {
    return std::to_string(::getuid());
}

// A home and a system root holding junk of every category, and things that must stay.
class JunkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Category 0
        m_tree.writeSized("home/.cache/loose.bin", 2000);
        // The two thumbnails add up to one 900-byte item titled thumbnails. It is expected between
        // dpkg.log.2.gz (800) and history.log.1.gz (900).
        m_tree.writeSized("home/.cache/thumbnails/large/a.png", 600);
        m_tree.writeSized("home/.cache/thumbnails/large/b.png", 300);
        m_tree.writeSized("home/.cache/obexd/received-photo.jpg", 5000); // excluded
        m_tree.writeSized("sysroot/var/cache/apt/archives/tool_1.0_amd64.deb", 5000000);
        // Neither the partial download nor the lock file is offered; only the finished .deb
        // counts.
        m_tree.writeSized("sysroot/var/cache/apt/archives/partial/half.deb", 10);
        m_tree.write("sysroot/var/cache/apt/archives/lock");
        // Live logs such as syslog and term.log, and the journal, are not offered. Only the
        // rotated syslog.1, dpkg.log.2.gz and history.log.1.gz are.
        m_tree.writeSized("sysroot/var/log/syslog", 100);
        m_tree.writeSized("sysroot/var/log/syslog.1", 700);
        m_tree.writeSized("sysroot/var/log/dpkg.log.2.gz", 800);
        m_tree.writeSized("sysroot/var/log/apt/history.log.1.gz", 900);
        m_tree.writeSized("sysroot/var/log/apt/term.log", 100);
        m_tree.writeSized("sysroot/var/log/journal/abc/system.journal", 100);
        m_tree.writeSized("sysroot/var/crash/app.crash", 1234);
        // Category 1
        m_tree.writeSized("home/.var/app/org.example.Viewer/cache/fontconfig/cache-1", 400);
        m_tree.writeSized("home/.var/app/org.example.Viewer/cache/tmp/in-use", 400);
        m_tree.writeSized("home/.var/app/org.example.Viewer/cache/loose-file", 400);
        m_tree.writeSized("home/snap/firefox/common/.cache/mozilla/firefox/x", 1500);
        // Category 2
        m_tree.setEnv("TMPDIR", m_tree.mkdir("tmp").string());
        m_tree.writeSized("tmp/mozilla_" + user() + "0/invoice.pdf", 3000);
        m_tree.writeSized("tmp/evolution-" + user() + "-A1B2C3/photo.jpg", 4000);
        m_tree.writeSized("tmp/evolution-someoneelse-XYZ/theirs.jpg", 4000);
        // Category 3
        m_tree.writeSized("home/.local/share/MobileSync/Backup/device/Manifest.db", 7000);
        // Category 4
        m_tree.writeSized("home/.local/share/Trash/files/old.txt", 50);
        // The trashinfo file is never listed. Category 4 holds only old.txt and the volume's
        // gone.doc.
        m_tree.write("home/.local/share/Trash/info/old.txt.trashinfo", "[Trash Info]\n");
        m_tree.writeSized("sysroot/media/" + user() + "/USB/.Trash-" + uid() + "/files/gone.doc",
                          60);
        // Evil's .Trash-<uid> is a link to precious, outside any volume, so keep.doc must never
        // appear.
        m_tree.mkdir("sysroot/media/" + user() + "/Evil");
        m_tree.symlink((m_tree.root() / "precious").string(),
                       "sysroot/media/" + user() + "/Evil/.Trash-" + uid());
        m_tree.writeSized("precious/files/keep.doc", 99);
        // mountinfo lists the root plus two vfat mounts, USB and Evil, under media/<user>.
        m_tree.write("sysroot/proc/self/mountinfo", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                                    "40 22 8:17 / /media/" +
                                                        user() +
                                                        "/USB rw - vfat /dev/sdb1 rw\n"
                                                        "41 22 8:18 / /media/" +
                                                        user() + "/Evil rw - vfat /dev/sdb2 rw\n");
    }

    // Titles of a category's items in the order the scanner left them. Tests compare the whole
    // list, so the order matters.
    static std::vector<std::string> titles(const JunkTreeNode& category) {
        std::vector<std::string> names;
        for (const auto& item : category.detailChildren) {
            names.push_back(item->title);
        }
        return names;
    }

    // Makes a fresh scanner for each call and takes the category nodes from getAllList before
    // beginScan, which fills those same nodes. Every progress index is recorded in m_progress,
    // cleared first, and then passed on.
    FastCleanScanFile::Categories scan(const std::function<void(int)>& onProgress = {},
                                       const std::stop_token& stop = {}) {
        FastCleanScanFile scanner;
        auto categories = scanner.getAllList();
        m_progress.clear();
        scanner.beginScan(
            [&](int index) {
                m_progress.push_back(index);
                if (onProgress) {
                    onProgress(index);
                }
            },
            stop);
        return categories;
    }

    TempTree m_tree;
    // Progress indices seen by the latest scan, in the order they were reported.
    std::vector<int> m_progress;
};

} // namespace

TEST_F(JunkFixture, EveryCategoryListsExactlyItsItemsSmallestFirst) {
    const auto categories = scan();
    ASSERT_EQ(categories.size(), 5u);
    // One progress call per category, in index order.
    EXPECT_EQ(m_progress, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(
        titles(*categories[0]),
        (std::vector<std::string>{"syslog.1", "dpkg.log.2.gz", "thumbnails", "history.log.1.gz",
                                  "app.crash", "loose.bin", "tool_1.0_amd64.deb"}));
    EXPECT_EQ(titles(*categories[1]), (std::vector<std::string>{"cache-1", "firefox"}));
    EXPECT_EQ(titles(*categories[2]), (std::vector<std::string>{"invoice.pdf", "photo.jpg"}));
    EXPECT_EQ(titles(*categories[3]), (std::vector<std::string>{"device"}));
    EXPECT_EQ(titles(*categories[4]), (std::vector<std::string>{"old.txt", "gone.doc"}));

    const JunkTreeNode& system = *categories[0];
    EXPECT_EQ(system.title, "System Junk");
    EXPECT_EQ(system.image, "ic_systema");
    // Device backups are named for what they hold; scripts keep reading the old key.
    EXPECT_EQ(categories[3]->title, "Device Backups");
    EXPECT_EQ(categories[3]->key, "iTunes Junk");
    // The category total is the sum of its items: 700+800+900+900+1234+2000+5000000 = 5006534
    // bytes. It reads 5.01 MB, and the 900-byte thumbnails read 0.90 KB, so sizes are shown in
    // powers of 1000 with two decimals.
    EXPECT_EQ(system.bytes, 700u + 800 + 900 + 900 + 1234 + 2000 + 5000000);
    EXPECT_EQ(system.size, "5.01 MB");
    // A folder item such as thumbnails keeps the folder's own path, not the path of a file inside
    // it.
    EXPECT_EQ(system.detailChildren[2]->path, (m_tree.home() / ".cache/thumbnails").string());
    EXPECT_EQ(system.detailChildren[2]->size, "0.90 KB");
    // Items in categories 0 to 2 start ticked (selectState 1); backup and trash items start
    // unticked.
    for (int index = 0; index < 5; ++index) {
        for (const auto& item : categories[static_cast<std::size_t>(index)]->detailChildren) {
            EXPECT_EQ(item->selectState, index < 3 ? 1 : 0) << item->path;
        }
    }
}

TEST_F(JunkFixture, ApplicationCacheRootsAreLogged) {
    LogCapture log;
    scan();
    // The log line is seven dashes followed by an application cache path. fontconfig is logged and
    // tmp is not.
    EXPECT_TRUE(log.contains(
        "-------" + (m_tree.home() / ".var/app/org.example.Viewer/cache/fontconfig").string()));
    EXPECT_FALSE(log.contains("-------" +
                              (m_tree.home() / ".var/app/org.example.Viewer/cache/tmp").string()));
}

TEST_F(JunkFixture, SocketsAndPipesInTheCacheAreNeverOffered) {
    // A FIFO and a bound Unix socket in the user cache must not become items. The socket stays
    // bound until the scan returns.
    ASSERT_EQ(::mkfifo((m_tree.home() / ".cache/fifo").c_str(), 0600), 0);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (m_tree.home() / ".cache/control.sock").string();
    // sun_path has a fixed size. The path must fit with room for a terminating zero, which the
    // zeroed address supplies.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const auto categories = scan();
    ::close(fd);
    for (const auto& item : categories[0]->detailChildren) {
        EXPECT_NE(item->title, "fifo");
        EXPECT_NE(item->title, "control.sock");
    }
}

TEST_F(JunkFixture, StopTakesEffectWhenTheNextCategoryBegins) {
    // For each stopAfter, the stop is requested from the progress report of that category.
    // Progress still reaches all five indices, and the categories after stopAfter stay empty at
    // 0.00 KB. Category stopAfter itself keeps its items, so a stop made while it is being
    // reported does not empty it.
    for (int stopAfter = 0; stopAfter < 5; ++stopAfter) {
        std::stop_source stop;
        const auto categories = scan(
            [&](int index) {
                if (index == stopAfter) {
                    stop.request_stop();
                }
            },
            stop.get_token());
        EXPECT_EQ(m_progress, (std::vector<int>{0, 1, 2, 3, 4}));
        for (int index = 0; index < 5; ++index) {
            const JunkTreeNode& category = *categories[static_cast<std::size_t>(index)];
            EXPECT_EQ(category.detailChildren.empty(), index > stopAfter)
                << "stop after " << stopAfter << ", category " << index;
            if (index > stopAfter) {
                EXPECT_EQ(category.size, "0.00 KB");
            }
        }
    }
}

TEST_F(JunkFixture, FolderListsAsText) {
    // A cgroup line naming an application scope makes isBelongRunningApp match org.gnome.Maps.
    // Only part of that name (org.gnome) or a home path does not match.
    m_tree.write("sysroot/proc/100/cgroup",
                 "0::/user.slice/app.slice/app-gnome-org.gnome.Maps-1.scope\n");
    std::vector<std::string> trash;
    // Only the home trash and USB's per-uid trash are listed. Evil's linked .Trash-<uid> is left
    // out.
    JunkFolderLists::trashPaths(trash);
    EXPECT_EQ(trash,
              (std::vector<std::string>{
                  (m_tree.home() / ".local/share/Trash/files").string(),
                  (m_tree.sysroot() / "media" / user() / "USB" / (".Trash-" + uid()) / "files")
                      .string()}));
    std::vector<std::string> backups;
    JunkFolderLists::folderPath(3, backups);
    EXPECT_EQ(backups, std::vector<std::string>{
                           (m_tree.home() / ".local/share/MobileSync/Backup").string()});
    const std::pair<std::string, bool> running[] = {
        {"org.gnome.Maps", true}, {"org.gnome", false}, {m_tree.home().string(), false}};
    for (const auto& [text, expected] : running) {
        EXPECT_EQ(JunkFolderLists::isBelongRunningApp(text), expected) << text;
    }
}

TEST(JunkScan, EmptyHomeReportsEveryCategoryEmpty) {
    TempTree tree;
    tree.setEnv("TMPDIR", tree.mkdir("tmp").string());
    FastCleanScanFile scanner;
    const auto categories = scanner.getAllList();
    int calls = 0;
    // With nothing to find, the progress callback still fires once per category, and each category
    // reads 0.00 KB with no items.
    scanner.beginScan([&](int) { ++calls; });
    EXPECT_EQ(calls, 5);
    for (const auto& category : categories) {
        EXPECT_EQ(category->size, "0.00 KB") << category->title;
        EXPECT_TRUE(category->detailChildren.empty());
    }
}

namespace {

// Uses the shared instance from shareInstall, not a fresh scanner. getAllList is still taken
// before beginScan, which runs with its default arguments.
FastCleanScanFile::Categories scanAll() {
    FastCleanScanFile& scanner = FastCleanScanFile::shareInstall();
    auto categories = scanner.getAllList();
    scanner.beginScan();
    return categories;
}

std::vector<std::string> allPaths(const FastCleanScanFile::Categories& categories) {
    std::vector<std::string> paths;
    for (const auto& category : categories) {
        for (const auto& item : category->detailChildren) {
            paths.push_back(item->path);
        }
    }
    return paths;
}

// Matches only the last path component, so a folder named letters counts as well as a file.
bool offersAnything(const FastCleanScanFile::Categories& categories, const std::string& name) {
    const auto paths = allPaths(categories);
    return std::any_of(paths.begin(), paths.end(),
                       [&](const std::string& path) { return fs::path(path).filename() == name; });
}

// The user's documents, which no trap may bring into a scan.
void writeDocuments(TempTree& tree) {
    tree.write("home/Documents/precious.txt", "thesis");
    tree.write("home/Documents/letters/mum.txt", "dear");
}

// Names of every entry writeDocuments creates; no trap may bring any of them into a scan.
const char* const kPrecious[] = {"precious.txt", "letters", "mum.txt"};

} // namespace

// Each trap puts a link where a junk folder is expected; the link is never followed and the
// log says why the folder was skipped.
TEST(JunkScanTraps, LinkedScanFoldersAreNeverFollowed) {
    struct Trap {
        const char* link;    // below the fixture root, pointing at the documents
        const char* skipped; // the folder the log names, below the fixture root
    };
    const std::string volume = "sysroot/media/" + user() + "/USB";
    const std::string volumeTrash = volume + "/.Trash-" + uid() + "/files";
    const std::string mailTemp = "tmp/mozilla_" + user() + "0";
    // Each link takes the place of a folder the scanner would enter: an entry in an application
    // cache, that whole cache, a snap cache, the user cache, the home trash, the volume trash, the
    // mail temporary folder and the crash folder.
    const Trap traps[] = {
        {"home/.var/app/org.example.App/cache/fontconfig",
         "home/.var/app/org.example.App/cache/fontconfig"},
        {"home/.var/app/org.example.App/cache", "home/.var/app/org.example.App/cache"},
        {"home/snap/editor/common/.cache/thumbs", "home/snap/editor/common/.cache/thumbs"},
        {"home/.cache", "home/.cache"},
        {"home/.local/share/Trash/files", "home/.local/share/Trash/files"},
        {volumeTrash.c_str(), volumeTrash.c_str()},
        {mailTemp.c_str(), mailTemp.c_str()},
        {"sysroot/var/crash", "sysroot/var/crash"},
    };
    for (const Trap& trap : traps) {
        TempTree tree;
        tree.setEnv("TMPDIR", tree.mkdir("tmp").string());
        writeDocuments(tree);
        // The volume's .Trash-<uid> exists, so for the volume trap the link replaces only its
        // files entry.
        tree.mkdir(volume + "/.Trash-" + uid());
        tree.write("sysroot/proc/self/mountinfo",
                   "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n40 22 8:17 / /media/" + user() +
                       "/USB rw - vfat /dev/sdb1 rw\n");
        // Parents are created and any existing entry is removed, so the link to Documents can be
        // made at exactly that path.
        fs::create_directories((tree.root() / trap.link).parent_path());
        fs::remove(tree.root() / trap.link);
        tree.symlink((tree.home() / "Documents").string(), trap.link);
        LogCapture log;
        const auto categories = scanAll();
        for (const char* name : kPrecious) {
            EXPECT_FALSE(offersAnything(categories, name)) << trap.link;
        }
        // The log must name the folder the link replaced and give the reason as a symbolic link.
        EXPECT_TRUE(log.contains("Junk folder skipped: " + (tree.root() / trap.skipped).string() +
                                 ": a symbolic link"))
            << trap.link;
    }
}

// Folders that are real but not the user's: planted by someone else in a shared place, or
// handed over by a system that does not own its logs.
TEST(JunkScanTraps, ForeignFoldersAreNeverScanned) {
    // Changing a folder's owner to another user needs root, so unprivileged runs skip this test.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "changing owners needs root";
    }
    // The owner given to each trap folder. The log must name it by this number.
    constexpr uid_t kStranger = 65534;
    struct Trap {
        std::string folder; // below the fixture root, owned by the stranger
        std::string junk;   // a file inside that would otherwise be offered
    };
    const Trap traps[] = {
        {"tmp/mozilla_" + user() + "0", "invoice.pdf"},
        {"home/.cache", "loose.bin"},
        {"home/.var/app/org.example.App/cache", "fontconfig/x"},
        {"sysroot/var/crash", "app.crash"},
    };
    for (const Trap& trap : traps) {
        TempTree tree;
        tree.setEnv("TMPDIR", tree.mkdir("tmp").string());
        // The junk file is written first, which creates the folder. chown then changes only the
        // folder's owner, not the file's.
        tree.write(trap.folder + "/" + trap.junk, "junk");
        ASSERT_EQ(::chown((tree.root() / trap.folder).c_str(), kStranger, kStranger), 0);
        LogCapture log;
        const auto categories = scanAll();
        // Nothing at all may be offered, because each tree holds only the one foreign folder.
        EXPECT_TRUE(allPaths(categories).empty()) << trap.folder;
        EXPECT_TRUE(log.contains("Junk folder skipped: " + (tree.root() / trap.folder).string() +
                                 ": owned by user 65534"))
            << trap.folder;
    }
}

// A mount below a cache item is neither entered by the size walk nor offered; a cache that is
// itself the top of a mount is not scanned at all.
TEST(JunkScanTraps, MountsBelowTheCacheCountNothing) {
    // Jail gives a reason when private mounts cannot be made here, and the test skips with that
    // reason.
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    TempTree tree;
    tree.setEnv("TMPDIR", tree.mkdir("tmp").string());
    tree.writeSized("home/Documents/video.mkv", 900000);
    tree.writeSized("home/.cache/thumbnails/normal/a.png", 100);
    tree.mkdir("home/.cache/thumbnails/large");
    tree.mkdir("home/.cache/bound");
    tree.writeSized("home/mirror/.cache/x.bin", 10);
    const fs::path documents = tree.home() / "Documents";
    // The bind mounts are made inside runWithPrivateMounts. The lambda returns a string that the
    // outer test compares, or "no bind mount" when a mount fails.
    const auto outcome = Jail::runWithPrivateMounts([&] {
        // Documents (900000 bytes) is bound over thumbnails/large and over bound. If the walk
        // entered them, thumbnails would exceed 100 bytes and bound would appear as an item.
        for (const auto* target : {".cache/thumbnails/large", ".cache/bound"}) {
            if (::mount(documents.c_str(), (tree.home() / target).c_str(), nullptr, MS_BIND,
                        nullptr) != 0) {
                return std::string("no bind mount");
            }
        }
        std::string answer;
        for (const auto& item : scanAll()[0]->detailChildren) {
            answer += item->title + " " + std::to_string(item->bytes) + "\n";
        }
        // The cache as the top of a mount.
        const fs::path mirror = tree.home() / "mirror/.cache";
        if (::mount(mirror.c_str(), mirror.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return std::string("no bind mount");
        }
        tree.setEnv("XDG_CACHE_HOME", mirror.string());
        return answer + std::to_string(scanAll()[0]->detailChildren.size());
    });
    ASSERT_TRUE(outcome);
    // The expected text holds the one thumbnails line with 100 bytes, then the 0 items from the
    // mounted cache.
    EXPECT_EQ(*outcome, "thumbnails 100\n0");
}

// A category whose items add up to less than the smallest size it can show reads as empty
// and cannot be opened: none of its items may stay ticked.
TEST(JunkScan, CategoryThatReadsEmptyKeepsNothingTicked) {
    TempTree tree;
    tree.setEnv("TMPDIR", tree.mkdir("tmp").string());
    // 4 bytes is less than 0.01 KB (10 bytes), so the total reads 0.00 KB. The lone item must be
    // unticked even though category 0 items are otherwise ticked.
    tree.write("home/.cache/tiny", "4444");
    const auto categories = scanAll();
    const JunkTreeNode& system = *categories[0];
    ASSERT_EQ(system.detailChildren.size(), 1u);
    EXPECT_EQ(system.size, "0.00 KB");
    EXPECT_EQ(system.detailChildren[0]->selectState, 0);
}

TEST(JunkCatalogue, RotatedLogNames) {
    const JunkCatalogue::Root logs{"/var/log", JunkCatalogue::Kind::RotatedLog, {}};
    // Names that look rotated are paired with names that only share a pattern. syslog.1,
    // auth.log.old and secure-20240101.gz are offered, while vmlinuz.1, backup.2024, cron-2024,
    // mysql-bin.000001 and log.10.0.0.5 are not.
    const std::pair<const char*, bool> cases[] = {
        {"syslog.1", true},
        {"syslog.2.gz", true},
        {"dpkg.log.3.xz", true},
        {"kern.log.4.bz2", true},
        {"auth.log.5.zst", true},
        {"auth.log.old", true},
        {"syslog", false},
        {"dpkg.log", false},
        {".1", false},
        {"vmlinuz.1", false},
        {"backup.2024", false},
        {"mysql-bin.000001", false},
        {"log.10.0.0.5", false},
        {"notes.txt.gz", false},
        {"messages-20240101", true},
        {"secure-20240101.gz", true},
        {"cron-2024", false},
        {"Xorg.0.log.old", true},
    };
    for (const auto& [name, offered] : cases) {
        EXPECT_EQ(JunkCatalogue::offer(logs, name, S_IFREG) != JunkCatalogue::Offer::No, offered)
            << name;
    }
    // A directory named syslog.1 is refused even though a regular file with that name is offered.
    EXPECT_EQ(JunkCatalogue::offer(logs, "syslog.1", S_IFDIR), JunkCatalogue::Offer::No);
}

TEST(JunkCatalogue, SharedVolumeTrashNeedsTheStickyBit) {
    for (const bool sticky : {true, false}) {
        TempTree tree;
        const std::string volume = "sysroot/media/" + user() + "/USB";
        // A shared .Trash/<uid>/files on a volume is listed only when .Trash has the sticky bit.
        // With all permissions but no sticky bit it is left out.
        tree.mkdir(volume + "/.Trash/" + uid() + "/files");
        fs::permissions(tree.root() / volume / ".Trash",
                        sticky ? fs::perms::all | fs::perms::sticky_bit : fs::perms::all);
        tree.write("sysroot/proc/self/mountinfo",
                   "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n40 22 8:17 / /media/" + user() +
                       "/USB rw - vfat /dev/sdb1 rw\n");
        std::vector<std::string> trash;
        JunkFolderLists::trashPaths(trash);
        const std::string shared = (tree.root() / volume / ".Trash" / uid() / "files").string();
        EXPECT_EQ(std::find(trash.begin(), trash.end(), shared) != trash.end(), sticky);
    }
}

namespace {

// Every offered item after a scan, by its path below the fixture root, with its tick.
std::map<std::string, int> offeredItems(const TempTree& tree) {
    std::map<std::string, int> items;
    for (const auto& category : scanAll()) {
        for (const auto& item : category->detailChildren) {
            items[fs::path(item->path).lexically_relative(tree.root()).string()] =
                item->selectState;
        }
    }
    return items;
}

void bindSocket(const fs::path& path, int& fd) {
    // fd receives the socket; the caller keeps it open while the socket should exist and closes it
    // afterwards.
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    path.string().copy(address.sun_path, path.string().size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
}

// The tick value used for an item the scan did not offer at all.
constexpr int kNotOffered = -1;

struct Row {
    std::string file; // written below the fixture root
    std::string item; // the item it belongs to, below the fixture root
    int tick;         // 1, 0, or kNotOffered
};

// Looks up each row's item among the offered ones. A missing item reads kNotOffered, so one list
// can check offered and refused items alike, and failures name the written file.
void expectRows(const TempTree& tree, const std::vector<Row>& rows) {
    const auto items = offeredItems(tree);
    for (const Row& row : rows) {
        const auto found = items.find(row.item);
        EXPECT_EQ(found == items.end() ? kNotOffered : found->second, row.tick) << row.file;
    }
}

void writeRows(TempTree& tree, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        // Each file is 6000 bytes, well above the 10 bytes below which a total reads 0.00 KB and
        // leaves nothing ticked.
        tree.writeSized(row.file, 6000);
    }
}

} // namespace

// One table for every cache: the user's and each sandboxed application's alike.
TEST(JunkScanCatalogue, EveryCacheFollowsTheSameTable) {
    TempTree tree;
    tree.setEnv("TMPDIR", tree.mkdir("tmp").string());
    const std::string app = "home/.var/app/org.gnome.Evolution/cache/";
    // Ticks show three outcomes: offered and ticked (fontconfig, deno deps), offered but unticked
    // (model hubs, shader and build caches), and not offered (huggingface tokens, ibus, evolution,
    // deno location_data). An item may be a whole folder or a single entry inside one. The same
    // names inside an application's cache get the same answers as in the user cache.
    const std::vector<Row> rows = {
        {"home/.cache/fontconfig/a.cache-8", "home/.cache/fontconfig", 1},
        {"home/.cache/ibus/dictionary", "home/.cache/ibus", kNotOffered},
        {"home/.cache/rclone/vfs/x", "home/.cache/rclone", kNotOffered},
        {"home/.cache/JetBrains/IdeaIC/index", "home/.cache/JetBrains", kNotOffered},
        {"home/.cache/tracker3/files/meta.db", "home/.cache/tracker3", kNotOffered},
        {"home/.cache/evolution/mail/x", "home/.cache/evolution", kNotOffered},
        {"home/.cache/huggingface/token", "home/.cache/huggingface/token", kNotOffered},
        {"home/.cache/huggingface/stored_tokens", "home/.cache/huggingface/stored_tokens",
         kNotOffered},
        {"home/.cache/huggingface/hub/model.bin", "home/.cache/huggingface/hub", 0},
        {"home/.cache/Google/AndroidStudio2024.1/index", "home/.cache/Google/AndroidStudio2024.1",
         kNotOffered},
        {"home/.cache/Google/Chrome/Default/x", "home/.cache/Google/Chrome", 1},
        {"home/.cache/deno/location_data/x", "home/.cache/deno/location_data", kNotOffered},
        {"home/.cache/deno/deps/x", "home/.cache/deno/deps", 1},
        {"home/.cache/nvidia/GLCache/x", "home/.cache/nvidia/GLCache", 0},
        {"home/.cache/mesa_shader_cache_db/index", "home/.cache/mesa_shader_cache_db", 0},
        {"home/.cache/spotify/Data/x", "home/.cache/spotify", 0},
        {"home/.cache/torch/hub/x", "home/.cache/torch", 0},
        {"home/.cache/whisper/base.pt", "home/.cache/whisper", 0},
        {"home/.cache/bazel/x", "home/.cache/bazel", 0},
        {"home/.cache/ccache/0/x", "home/.cache/ccache", 0},
        {"home/.cache/go-build/00/x", "home/.cache/go-build", 0},
        {"home/.cache/plasmashell/qmlcache/x", "home/.cache/plasmashell", 1},
        {"home/.cache/ksycoca6_en_abc", "home/.cache/ksycoca6_en_abc", 1},
        {app + "evolution/mail/x", app + "evolution", kNotOffered},
        {app + "tmp/x", app + "tmp/x", kNotOffered},
        {app + "fontconfig/x", app + "fontconfig/x", 1},
        {app + "huggingface/token", app + "huggingface/token", kNotOffered},
        {app + "huggingface/hub/x", app + "huggingface/hub", 0},
        {app + "mesa_shader_cache/index", app + "mesa_shader_cache/index", 0},
        {"home/.local/share/Steam/steamapps/shadercache/620/x",
         "home/.local/share/Steam/steamapps/shadercache/620", 0},
    };
    writeRows(tree, rows);
    expectRows(tree, rows);

    // While a Plasma session runs, its shell's caches are in use.
    tree.write("sysroot/proc/77/comm", "plasmashell\n");
    expectRows(tree, {{"", "home/.cache/plasmashell", kNotOffered},
                      {"", "home/.cache/ksycoca6_en_abc", kNotOffered},
                      {"", "home/.cache/fontconfig", 1}});
}

TEST(JunkScanCatalogue, SystemFoldersAndPackageCaches) {
    TempTree tree;
    tree.setEnv("TMPDIR", tree.mkdir("tmp").string());
    // Rotated system logs and finished packages are offered ticked, and core dumps unticked.
    // Audit, database and journal logs, folders that only look rotated, partial or locked
    // downloads and the .# core dump are not offered. In the home, the npm, cargo and gradle
    // caches are offered unticked, while their logs, sources, binaries and the m2 repository are
    // not.
    const std::vector<Row> rows = {
        {"sysroot/var/log/syslog.2.gz", "sysroot/var/log/syslog.2.gz", 1},
        {"sysroot/var/log/apt/history.log.1.gz", "sysroot/var/log/apt/history.log.1.gz", 1},
        {"sysroot/var/log/samba/log.10.0.0.5", "sysroot/var/log/samba/log.10.0.0.5", kNotOffered},
        {"sysroot/var/log/samba/log.smbd.old", "sysroot/var/log/samba/log.smbd.old", 1},
        {"sysroot/var/log/audit/audit.log.1", "sysroot/var/log/audit/audit.log.1", kNotOffered},
        {"sysroot/var/log/mysql/mysql-bin.000001", "sysroot/var/log/mysql/mysql-bin.000001",
         kNotOffered},
        {"sysroot/var/log/mysql/error.log.1", "sysroot/var/log/mysql/error.log.1", kNotOffered},
        {"sysroot/var/log/postgresql/pg.log.1", "sysroot/var/log/postgresql/pg.log.1", kNotOffered},
        {"sysroot/var/log/journal/abc/system@1.journal~", "sysroot/var/log/journal/abc",
         kNotOffered},
        {"sysroot/var/log/old.1/x", "sysroot/var/log/old.1", kNotOffered},
        {"sysroot/var/cache/apt/archives/tool_1_amd64.deb",
         "sysroot/var/cache/apt/archives/tool_1_amd64.deb", 1},
        {"sysroot/var/cache/apt/archives/partial/half.deb",
         "sysroot/var/cache/apt/archives/partial", kNotOffered},
        {"sysroot/var/cache/apt/archives/lock", "sysroot/var/cache/apt/archives/lock", kNotOffered},
        {"sysroot/var/cache/dnf/fedora-1a2b/packages/tool-1.rpm",
         "sysroot/var/cache/dnf/fedora-1a2b/packages/tool-1.rpm", 1},
        {"sysroot/var/cache/dnf/fedora-1a2b/packages/tool-2.rpm.part",
         "sysroot/var/cache/dnf/fedora-1a2b/packages/tool-2.rpm.part", kNotOffered},
        {"sysroot/var/cache/dnf/metadata_lock.pid", "sysroot/var/cache/dnf/metadata_lock.pid",
         kNotOffered},
        {"sysroot/var/cache/zypp/packages/repo-oss/x86_64/tool-1.rpm",
         "sysroot/var/cache/zypp/packages/repo-oss/x86_64/tool-1.rpm", 1},
        {"sysroot/var/lib/systemd/coredump/core.app.1000.zst",
         "sysroot/var/lib/systemd/coredump/core.app.1000.zst", 0},
        {"sysroot/var/lib/systemd/coredump/.#core.app.1001.zst",
         "sysroot/var/lib/systemd/coredump/.#core.app.1001.zst", kNotOffered},
        {"home/.npm/_cacache/index-v5/x", "home/.npm/_cacache", 0},
        {"home/.npm/_logs/debug.log", "home/.npm/_logs", kNotOffered},
        {"home/.cargo/registry/cache/index/x.crate", "home/.cargo/registry/cache", 0},
        {"home/.cargo/registry/src/x/lib.rs", "home/.cargo/registry/src", kNotOffered},
        {"home/.cargo/bin/tool", "home/.cargo/bin", kNotOffered},
        {"home/.gradle/caches/modules/x", "home/.gradle/caches", 0},
        {"home/.m2/repository/org/x.jar", "home/.m2/repository", kNotOffered},
    };
    writeRows(tree, rows);
    expectRows(tree, rows);
}

TEST(JunkScanCatalogue, SocketsAndOpenFilesKeepTheirEntry) {
    TempTree tree;
    tree.setEnv("TMPDIR", tree.mkdir("tmp").string());
    tree.write("home/.cache/ibus/dictionary", "words");
    tree.write("home/.cache/chat/history.db", "messages");
    const fs::path held = tree.write("home/.cache/foo/bar", "open");
    tree.write("home/.cache/free/x", "x");
    int ibus = -1;
    int chat = -1;
    // ibus and chat hold bound sockets, so their whole entries, ibus/dictionary included, are
    // withheld.
    bindSocket(tree.home() / ".cache/ibus/dbus-X", ibus);
    bindSocket(tree.home() / ".cache/chat/ipc", chat);

    OpenFileHolder holder(held);
    const pid_t child = holder.pid();
    ASSERT_GT(child, 0);
    // foo/bar is held open by a child process. Linking its real proc folder into sysroot/proc lets
    // the scanner find the holder and log its pid.
    tree.symlink("/proc/" + std::to_string(child), "sysroot/proc/" + std::to_string(child));

    LogCapture log;
    auto items = offeredItems(tree);
    for (const char* entry : {"ibus", "ibus/dictionary", "chat", "foo"}) {
        EXPECT_EQ(items.count("home/.cache/" + std::string(entry)), 0u) << entry;
    }
    EXPECT_EQ(items.count("home/.cache/free"), 1u);
    // A socket is reported against the top cache entry that holds it, here chat, not the socket
    // file.
    EXPECT_TRUE(log.contains("Junk item in use, not offered: " +
                             (tree.home() / ".cache/chat").string() + ": holds a socket"));
    const auto lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.starts_with("Junk item in use, not offered: " +
                                (tree.home() / ".cache/foo").string() + ": held by ") &&
               line.ends_with("(process " + std::to_string(child) + ")");
    }));

    // Once the holder ends and the sockets are closed, foo is offered again.
    holder.end();
    ::close(ibus);
    ::close(chat);
    EXPECT_EQ(offeredItems(tree).count("home/.cache/foo"), 1u);
}

TEST(JunkScanCatalogue, RunningMailClientKeepsItsAttachments) {
    TempTree tree;
    tree.setEnv("TMPDIR", tree.mkdir("tmp").string());
    const std::string attachment = "tmp/mozilla_" + user() + "0/invoice.pdf";
    tree.writeSized(attachment, 3000);
    // The attachment is offered until a process whose comm reads thunderbird appears. Then the
    // whole mozilla_<user>0 folder is skipped, and the log names the process and its pid 88.
    EXPECT_EQ(offeredItems(tree).count(attachment), 1u);
    tree.write("sysroot/proc/88/comm", "thunderbird\n");
    LogCapture log;
    EXPECT_EQ(offeredItems(tree).count(attachment), 0u);
    EXPECT_TRUE(log.contains(
        "Junk folder skipped: " + (tree.root() / ("tmp/mozilla_" + user() + "0")).string() +
        ": in use by thunderbird (process 88)"));
}

// A cache setting that names the home, a folder above it, a temporary folder or the root
// offers nothing from there.
TEST(JunkScanCatalogue, CacheThatIsNotACacheOffersNothing) {
    // XDG_CACHE_HOME points at the home, the tree root itself, the temporary folder and the system
    // root's tmp. For the root case HOME is set to home so the root lies above it.
    for (const std::string cache : {"home", "", "tmp", "sysroot/tmp"}) {
        TempTree tree;
        tree.setEnv("TMPDIR", tree.mkdir("tmp").string());
        tree.mkdir("sysroot/tmp");
        tree.writeSized("home/Documents/thesis.odt", 5000);
        tree.writeSized("home/Google/notes.txt", 5000);
        tree.writeSized("tmp/session.lock", 5000);
        tree.writeSized("sysroot/tmp/x", 5000);
        const fs::path folder = cache.empty() ? tree.root() : tree.root() / cache;
        tree.setEnv("XDG_CACHE_HOME", folder.string());
        if (cache.empty()) {
            tree.setEnv("HOME", (tree.root() / "home").string());
        }
        LogCapture log;
        const auto items = offeredItems(tree);
        // items.begin() names the first stray item when the expectation fails.
        EXPECT_TRUE(items.empty()) << cache << ": " << (items.empty() ? "" : items.begin()->first);
        EXPECT_TRUE(log.contains("Junk folder skipped: " + folder.string() +
                                 ": not a cache folder: it is " + folder.string()))
            << cache;
    }
}
