/*
 * Drives a DiskViewController through scans, selection and the rename, format and eject flows
 * against a made-up machine, and checks what the tree, the detail rows, the usage bar and the
 * buttons show. DiskFixture seeds a mountinfo file in a temporary sysroot and replaces lsblk with
 * a shell command that prints a recorded JSON answer. It also installs a RecordingDiskUtility
 * through ScopedPlatform, so each action ends up as a string such as "rename sda1 [MY STICK]" and
 * changes nothing. Each test builds the fixture before the screen so the fake services are in
 * place when show() starts the first scan. The helpers address rows by disk index and optional
 * volume index, and waitForScan and isCanClick let tests wait for the scan and the actions, which
 * finish later.
 */
#include "disk/gui/DiskViewController.h"

#include "disk/gui/DiskSampleTree.h"
#include "disk/gui/UsageBarView.h"
#include "fakes/disks/RecordingDiskUtility.h"
#include "support/FakeProgram.h"
#include "support/ScopedPlatform.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <fstream>

namespace {

using Calls = std::vector<std::string>;

// A machine of recorded lsblk answers (the laptop: a USB stick, an NVMe disk with LUKS and
// LVM, a disk image), with eject, rename and format written down instead of done.
struct DiskFixture {
    // Members are initialised in declaration order, and this order relies on it: programs is built
    // from tree, and platform takes the address of utility, so neither may move above what it
    // uses.
    TempTree tree;
    FakePrograms programs{tree};
    RecordingDiskUtility utility;
    ScopedPlatform platform{withUtility(utility)};

    DiskFixture() {
        // Only the root mount is listed here; aMountRescansAndShowsTheFirstDisk rewrites this file
        // to add the stick's mount and so cause a rescan.
        tree.write("sysroot/proc/self/mountinfo", "25 1 254:0 / / rw - ext4 /dev/vda rw\n");
        // The answer is a JSON file from the test data folder, printed by cat; the path is quoted
        // so the shell reads it as one word. A test may add lsblk again before the screen exists
        // to switch to another recorded machine.
        programs.add("lsblk", "cat " + ShellCommand::quoted(std::string(TIDEWELL_TEST_DISK_DATA) +
                                                            "/lsblk-laptop.json"));
    }
    // Starts from the current services and swaps only the disk utility, pointing it at the
    // fixture's own recorder, which lives as long as the fixture.
    static PlatformServices withUtility(const DiskUtility& utility) {
        PlatformServices services = PlatformServices::current();
        services.diskUtility = &utility;
        return services;
    }
    // Only lsblk is faked, so each newline in the call log counts one run: two scans leave two
    // lines and give 2.
    int lsblkRuns() const {
        const std::string calls = programs.calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), '\n'));
    }
};

// With the default volume of -1 the disk's own row is returned, otherwise its child at that index;
// both indices must exist.
QTreeWidgetItem* row(const DiskViewController& screen, int disk, int volume = -1) {
    QTreeWidgetItem* item = screen.listOutlineView()->topLevelItem(disk);
    return volume < 0 ? item : item->child(volume);
}

// Selection goes through the tree's current item; while an action runs the controller may put the
// old row back, as clicksOnOtherRowsWaitWhileAnActionRuns shows.
void select(DiskViewController& screen, int disk, int volume = -1) {
    screen.listOutlineView()->setCurrentItem(row(screen, disk, volume));
}

void waitForScan(const DiskViewController& screen) {
    // Requiring disks as well as no scan in progress keeps this from passing before any scan has
    // produced results.
    QTRY_VERIFY_WITH_TIMEOUT(!screen.isScanning() && !screen.allDiskArr().empty(), 10000);
}

// The first scan starts when the screen is first shown.
void start(DiskViewController& screen) {
    screen.show();
    waitForScan(screen);
}

} // namespace

class DiskViewControllerTest : public QObject {
    Q_OBJECT

private slots:
    void scanFillsTheTreeAndShowsTheFirstDisk() {
        DiskFixture fixture;
        DiskViewController screen;
        start(screen);
        QTreeWidget* tree = screen.listOutlineView();
        QCOMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(row(screen, 0)->text(0), QStringLiteral("SanDisk Cruzer Blade"));
        QCOMPARE(row(screen, 0, 0)->text(0), QStringLiteral("STICK"));
        QCOMPARE(row(screen, 1, 0)->text(0), QStringLiteral("vgubuntu-root"));
        QVERIFY(row(screen, 0)->isExpanded());
        // Column 1 holds the eject icon: present on the removable disk's row, absent on the
        // internal disk's.
        QVERIFY(!row(screen, 0)->icon(1).isNull());
        QVERIFY(row(screen, 1)->icon(1).isNull());

        QVERIFY(screen.nameLabel()->isVisibleTo(&screen));
        QCOMPARE(screen.nameLabel()->text(), QStringLiteral("SanDisk Cruzer Blade"));
        QCOMPARE(screen.subNameLabel()->text(),
                 QStringLiteral("8.00 GB USB External Physical Disk"));
        // A disk shows eight label and value rows, compared by index; the S.M.A.R.T. value is a
        // single space, not an empty string.
        const char* const labels[] = {
            "Location:", "Connection:",  "Partition Map:", "S.M.A.R.T. status:",
            "Capacity:", "Child count:", "Type:",          "Device:"};
        const char* const values[] = {"External", "USB", "Master Boot Record", " ", "8.00 GB", "1",
                                      "Disk",     "sda"};
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(screen.rowLabel(i), QString::fromUtf8(labels[i]));
            QCOMPARE(screen.rowValue(i), QString::fromUtf8(values[i]));
        }
        // A whole disk's bar is full: 100 percent.
        QCOMPARE(screen.usageBar()->percent(), 100u);
        // Only eject for a disk, in the first slot.
        QVERIFY(screen.renameButton()->isHidden());
        QVERIFY(screen.formatButton()->isHidden());
        QVERIFY(!screen.ejectButton()->isHidden());
        // 128 is the x of the first button slot; with three buttons the slots sit at 128, 217 and
        // 305.
        QCOMPARE(screen.ejectButton()->x(), 128);
    }

    void aStickVolumeOffersEverythingAndTheSystemVolumeNothing() {
        DiskFixture fixture;
        DiskViewController screen;
        start(screen);
        select(screen, 0, 0);
        QCOMPARE(screen.nameLabel()->text(), QStringLiteral("STICK"));
        // A volume's eight rows come in another order than a disk's: mount point, capacity, used,
        // device, kind, available, then Kept or Not kept, then the connection.
        const char* const values[] = {
            "/media/user/STICK", "8.00 GB",  "2.00 GB", "sda1", "USB External Physical Volume",
            "6.00 GB",           "Not kept", "USB"};
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(screen.rowValue(i), QString::fromUtf8(values[i]));
        }
        // 2.00 GB used of 8.00 GB: 2 / 8 = 25 percent.
        QCOMPARE(screen.usageBar()->percent(), 25u);
        QCOMPARE(screen.renameButton()->x(), 128);
        QCOMPARE(screen.formatButton()->x(), 217);
        QCOMPARE(screen.ejectButton()->x(), 305);

        // The system root volume on LUKS gets no buttons at all.
        select(screen, 1, 0);
        QCOMPARE(screen.rowValue(0), QStringLiteral("/"));
        QCOMPARE(screen.rowValue(4), QStringLiteral("LUKS Internal Virtual Volume"));
        QCOMPARE(screen.rowValue(6), QStringLiteral("Kept"));
        QVERIFY(screen.renameButton()->isHidden());
        QVERIFY(screen.formatButton()->isHidden());
        QVERIFY(screen.ejectButton()->isHidden());

        // A disk image renames but never formats; eject moves up to the second slot.
        select(screen, 2, 0);
        QVERIFY(!screen.renameButton()->isHidden());
        QVERIFY(screen.formatButton()->isHidden());
        // With format hidden, eject takes the second slot at 217 instead of the third at 305.
        QCOMPARE(screen.ejectButton()->x(), 217);
    }

    void renameTakesTheNameWholeOrNotAtAll() {
        DiskFixture fixture;
        DiskViewController screen;
        start(screen);
        select(screen, 0, 0);
        QTest::mouseClick(screen.renameButton(), Qt::LeftButton);
        QVERIFY(!screen.renameView()->isHidden());

        // A single space is ignored and the field stays open.
        screen.renameField()->setText(QStringLiteral(" "));
        QTest::mouseClick(screen.okButton(), Qt::LeftButton);
        QVERIFY(!screen.renameView()->isHidden());
        QVERIFY(fixture.utility.calls().empty());

        // Too long for FAT: refused whole, the name on screen stays.
        screen.renameField()->setText(QStringLiteral("HOLIDAY PHOTOS"));
        QTest::mouseClick(screen.okButton(), Qt::LeftButton);
        // Waiting on isCanClick lets the refused attempt finish; HOLIDAY PHOTOS is 14 bytes
        // against vfat's 11, so no rename reaches the utility.
        QTRY_VERIFY(screen.isCanClick());
        QTRY_VERIFY(screen.renameView()->isHidden());
        QVERIFY(fixture.utility.calls().empty());
        QCOMPARE(screen.nameLabel()->text(), QStringLiteral("STICK"));
        QCOMPARE(
            screen.messageLabel()->text(),
            QStringLiteral("The name is too long: on vfat, a volume name holds at most 11 bytes."));

        // Reopening the field shows the last text typed, not the current name.
        QTest::mouseClick(screen.renameButton(), Qt::LeftButton);
        QCOMPARE(screen.renameField()->text(), QStringLiteral("HOLIDAY PHOTOS"));
        screen.renameField()->setText(QStringLiteral("MY STICK"));
        // MY STICK is 8 bytes, within 11, so it goes through: one recorded call, the new name in
        // the label and the tree row, and the message cleared.
        QTest::mouseClick(screen.okButton(), Qt::LeftButton);
        QTRY_VERIFY(screen.renameView()->isHidden());
        QCOMPARE(fixture.utility.calls(), (Calls{"rename sda1 [MY STICK]"}));
        QCOMPARE(screen.nameLabel()->text(), QStringLiteral("MY STICK"));
        QCOMPARE(row(screen, 0, 0)->text(0), QStringLiteral("MY STICK"));
        QCOMPARE(screen.messageLabel()->text(), QString());

        // Esc in the field cancels and empties it.
        screen.activateWindow();
        // Waiting for an active window before typing lets the key presses below arrive as they
        // would from a user.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QTest::mouseClick(screen.renameButton(), Qt::LeftButton);
        QTest::keyClicks(screen.renameField(), QStringLiteral("X"));
        QTest::keyClick(screen.renameField(), Qt::Key_Escape);
        QVERIFY(screen.renameView()->isHidden());
        QCOMPARE(screen.renameField()->text(), QString());
        // Still only the MY STICK rename: cancelling sends nothing.
        QCOMPARE(fixture.utility.calls().size(), 1u);
    }

    void aRefusedRenameSaysWhyAndKeepsTheName() {
        DiskFixture fixture;
        // Every call the recorder sees now fails with this message, which the screen shows word
        // for word.
        fixture.utility.outcome = {false, "Could not rename /dev/sda1: not authorised"};
        DiskViewController screen;
        start(screen);
        select(screen, 0, 0);
        // The slots are called directly here instead of through clicks.
        screen.renamButtonAction();
        screen.renameField()->setText(QStringLiteral("NEW"));
        screen.okButtonAction();
        QTRY_VERIFY(screen.isCanClick());
        QCOMPARE(screen.nameLabel()->text(), QStringLiteral("STICK"));
        QCOMPARE(screen.messageLabel()->text(),
                 QStringLiteral("Could not rename /dev/sda1: not authorised"));
    }

    void formatAsksFirstAndCancelLeavesEverythingUsable() {
        DiskFixture fixture;
        DiskViewController screen;
        start(screen);
        select(screen, 0, 0);
        QTest::mouseClick(screen.formatButton(), Qt::LeftButton);
        QMessageBox* question = screen.formatQuestion();
        QVERIFY(question != nullptr);
        QCOMPARE(question->text(),
                 QStringLiteral("Do you want to format the hard drive? All the data on the hard "
                                "drive will be lost after format."));
        // Cancel is the default button, so pressing Enter on the question does not start a format.
        QCOMPARE(question->defaultButton()->text(), QStringLiteral("Cancel"));
        // While the question is open, eject and a second format are refused.
        screen.ejectButtonAction();
        screen.formatButtonAction();
        // The same box is still the open one: the second format opened no other, and no eject was
        // recorded.
        QCOMPARE(screen.formatQuestion(), question);
        question->defaultButton()->click();
        QVERIFY(!screen.isFormatting());
        QVERIFY(fixture.utility.calls().empty());

        screen.formatButtonAction();
        // Continue has no accessor, so it is found by its text among the box's buttons.
        for (QAbstractButton* button : screen.formatQuestion()->buttons()) {
            if (button->text() == QStringLiteral("Continue")) {
                button->click();
            }
        }
        QTRY_VERIFY(!screen.isFormatting());
        QVERIFY(screen.isCanClick());
        // One format of the selected volume, and the screen usable again afterwards.
        QCOMPARE(fixture.utility.calls(), (Calls{"format sda1"}));
    }

    void ejectingADiskEjectsEachVolumeAndTheEjectColumnActsToo() {
        DiskFixture fixture;
        DiskViewController screen;
        start(screen);
        // After the scan the first disk is selected, so eject applies to the stick, whose only
        // volume is sda1.
        QTest::mouseClick(screen.ejectButton(), Qt::LeftButton);
        QTRY_COMPARE(fixture.utility.calls(), (Calls{"eject sda1"}));
        // An eject rescans even when nothing was mounted, back to the first disk.
        QTRY_VERIFY(screen.isCanClick());
        waitForScan(screen);
        QCOMPARE(screen.nameLabel()->text(), QStringLiteral("SanDisk Cruzer Blade"));
        // The eject column acts on its own row's disk: clicking the image's icon ejects loop0.
        select(screen, 2);
        QTreeWidget* tree = screen.listOutlineView();
        const QRect cell = tree->visualItemRect(row(screen, 2));
        // visualItemRect and columnViewportPosition are both in viewport coordinates, so the click
        // goes to the viewport: 8 pixels into column 1, at the row's vertical centre.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          QPoint(tree->columnViewportPosition(1) + 8, cell.center().y()));
        QTRY_COMPARE(fixture.utility.calls(), (Calls{"eject sda1", "eject loop0"}));
    }

    void clicksOnOtherRowsWaitWhileAnActionRuns() {
        DiskFixture fixture;
        DiskViewController screen;
        start(screen);
        select(screen, 0, 0);
        screen.renamButtonAction();
        screen.renameField()->setText(QStringLiteral("NEW"));
        screen.okButtonAction();
        // okButtonAction starts the rename and returns at once; until it ends isCanClick is false
        // and the selection below is put back.
        QVERIFY(!screen.isCanClick());
        select(screen, 1);
        QCOMPARE(screen.nameLabel()->text(), QStringLiteral("STICK"));
        QCOMPARE(screen.listOutlineView()->currentItem(), row(screen, 0, 0));
        // Waiting here lets the rename finish before the screen and fixture go out of scope.
        QTRY_VERIFY(screen.isCanClick());
    }

    void aMountRescansAndShowsTheFirstDisk() {
        DiskFixture fixture;
        DiskViewController screen;
        start(screen);
        select(screen, 2, 0);
        // Runs so far, to tell the rescan from the first scan.
        const int runs = fixture.lsblkRuns();
        // The temporary ofstream truncates and rewrites the file, so the root line is repeated and
        // the stick's mount added; the screen notices the change and runs lsblk again.
        std::ofstream(fixture.tree.sysroot() / "proc/self/mountinfo")
            << "25 1 254:0 / / rw - ext4 /dev/vda rw\n"
               "90 25 8:1 / /media/user/STICK rw - vfat /dev/sda1 rw\n";
        QTRY_VERIFY_WITH_TIMEOUT(fixture.lsblkRuns() > runs, 10000);
        waitForScan(screen);
        // After the rescan the first disk is shown again, not the image volume selected before.
        QCOMPARE(screen.nameLabel()->text(), QStringLiteral("SanDisk Cruzer Blade"));
    }

    void usedIsWhatDfCountsNotWhatIsUnavailable() {
        DiskFixture fixture;
        // 245.11 GB of which 203.00 GB available and 28.70 GB used: 13.41 GB kept for root.
        fixture.programs.add("lsblk",
                             "cat " + ShellCommand::quoted(std::string(TIDEWELL_TEST_DISK_DATA) +
                                                           "/lsblk-desktop.json"));
        // The desktop answer has replaced the laptop one before the screen's first scan.
        DiskViewController screen;
        start(screen);
        select(screen, 0, 0);
        QCOMPARE(screen.nameLabel()->text(), QStringLiteral("DATA"));
        QCOMPARE(screen.rowLabel(2), QStringLiteral("Used:"));
        QCOMPARE(screen.rowValue(2), QStringLiteral("28.70 GB"));
        QCOMPARE(screen.rowLabel(5), QStringLiteral("Available:"));
        QCOMPARE(screen.rowValue(5), QStringLiteral("203.00 GB"));
        // Used is df's 28.70 GB, not capacity minus available (245.11 - 203.00 = 42.11 GB); 28.70
        // / 245.11 is about 11.7 percent, shown as 11, so the fraction is cut, not rounded.
        QCOMPARE(screen.usageBar()->percent(), 11u);
    }

    void aVolumeOfNoBytesShowsAnEmptyBar() {
        // The percent alone at its edges: a zero first argument gives 0 whatever the second, 100
        // with 200 gives 0, not a value outside 0 to 100, and a first argument near 8e18 with a
        // zero second gives exactly 100.
        QCOMPARE(UsageBarView::usedPercent(0, 0), 0u);
        QCOMPARE(UsageBarView::usedPercent(0, 5), 0u);
        QCOMPARE(UsageBarView::usedPercent(100, 200), 0u);
        QCOMPARE(UsageBarView::usedPercent(8000000000000000000u, 0), 100u);
    }

    void aFailedScanSaysWhyAndKeepsWorking() {
        DiskFixture fixture;
        fixture.programs.add("lsblk", "exit 1");
        DiskViewController screen;
        screen.show();
        // waitForScan would time out here, since a failed scan leaves the disk list empty; only
        // the end of scanning is awaited.
        QTRY_VERIFY(!screen.isScanning());
        QCOMPARE(screen.listOutlineView()->topLevelItemCount(), 0);
        QCOMPARE(screen.messageLabel()->text(), QStringLiteral("lsblk failed: exit status 1"));
        QVERIFY(screen.messageLabel()->isVisibleTo(&screen));
        // No details of nothing: no empty rows, no lone "Free:", no empty bar.
        QVERIFY(!screen.nameLabel()->isVisibleTo(&screen));
        QVERIFY(!screen.usageBar()->isVisibleTo(&screen));
        // The controls stay usable after the failure.
        QVERIFY(screen.isCanClick());
    }
};

// QTEST_MAIN supplies main, which creates the Qt application and runs each private slot as a test;
// the .moc include gives the Q_OBJECT code for a class defined in this source file.
QTEST_MAIN(DiskViewControllerTest)
#include "DiskViewControllerTest.moc"
