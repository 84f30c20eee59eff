/*
 * Drives the startup-items screen the way a user does and checks both the list it shows and the
 * autostart files it writes. Most tests build a temporary tree holding a home and a system root,
 * then a Screen wrapper that shows the controller with a model tester attached. Helpers on Screen
 * find a row by name, click a cell and answer the Remove question. Loading and edits finish
 * asynchronously, so checks poll with QTRY before they read the list or the files.
 */
#include "startup/gui/StartupItemsViewController.h"

#include "startup/gui/LoginItemPanel.h"
#include "startup/gui/LoginItemsModel.h"
#include "support/AccessibleTicks.h"
#include "support/TempTree.h"
#include "support/TestRemoval.h"
#include "ui/UiText.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Reads the whole file into a string, so a test can compare an entry byte for byte before and
// after an action.
std::string textOf(const fs::path& file) {
    std::ifstream stream(file);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// A home whose autostart folder starts a program of the user's and a system applet.
struct StartupHome {
    TempTree tree;
    fs::path mine;
    fs::path applet;

    StartupHome() {
        // The user's entry lives under the home, and the applet lives under the system root's xdg
        // folder; that placement is what makes the applet a system entry that can only be hidden.
        mine = tree.write("home/.config/autostart/mine.desktop",
                          "[Desktop Entry]\nType=Application\nName=Mine\nExec=sh\n");
        applet = tree.write("sysroot/etc/xdg/autostart/applet.desktop",
                            "[Desktop Entry]\nType=Application\nName=Applet\nExec=true\n");
    }
};

// Wraps one controller for a single test and shows it at construction, so clicks and key presses
// land on real widget geometry.
struct Screen {
    StartupItemsViewController screen{testRemoval()};
    // Every change the screen makes to its list is checked against the model rules.
    QAbstractItemModelTester rules{screen.tableView()->model(),
                                   QAbstractItemModelTester::FailureReportingMode::QtTest};

    Screen() { screen.show(); }
    // Lists rows in model order and appends " (hidden)" where bIsSelected is set, so one vector
    // comparison checks both the order and the hide state.
    std::vector<std::string> names() const {
        std::vector<std::string> shown;
        for (const auto& item : screen.list().allItems()) {
            shown.push_back(item.name + (item.bIsSelected ? " (hidden)" : ""));
        }
        return shown;
    }
    // Linear search by name that returns -1 when no row matches; that makes index() invalid and
    // trips the QVERIFY in clickCell.
    int row(const std::string& name) const {
        const auto& items = screen.list().allItems();
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (items[index].name == name) {
                return static_cast<int>(index);
            }
        }
        return -1;
    }
    void clickCell(const std::string& name, int column) const {
        QTableView* table = screen.tableView();
        const QModelIndex cell = table->model()->index(row(name), column);
        QVERIFY(cell.isValid());
        // Clicks the centre of the cell's rectangle inside the viewport, which is where the view
        // maps mouse positions.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    }
    QString cell(const std::string& name, int column, int role = Qt::DisplayRole) const {
        return screen.tableView()->model()->index(row(name), column).data(role).toString();
    }
    // Waits for the question of Remove and presses its button of the given role.
    void answer(QMessageBox::ButtonRole role) const {
        // The question can open after the click returns, so its existence and its visibility are
        // both polled before its buttons are read.
        QTRY_VERIFY(screen.removeQuestion() != nullptr && screen.removeQuestion()->isVisible());
        for (QAbstractButton* button : screen.removeQuestion()->buttons()) {
            if (screen.removeQuestion()->buttonRole(button) == role) {
                QTest::mouseClick(button, Qt::LeftButton);
                // Waits until the controller drops its pointer to the question, so the next step
                // sees no lingering dialog.
                QTRY_VERIFY(screen.removeQuestion() == nullptr);
                return;
            }
        }
        QFAIL("no such button");
    }
    // The screen's window active again (a question took it) with the keyboard in the list.
    void focusTable() {
        screen.activateWindow();
        // Keys reach the focused widget only once the window is active again; without this wait,
        // the presses in the keyboard test could go nowhere.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.tableView()->setFocus();
    }
    void remove(const std::string& name) const {
        // The Remove cell only asks; the entry is deleted only by the destructive answer.
        clickCell(name, LoginItemsModel::Remove);
        answer(QMessageBox::DestructiveRole);
    }
};

using Names = std::vector<std::string>;

// A key to the focused widget, as the user types it.
void press(Qt::Key key) {
    // Passing null instead of a target widget keeps focus movement itself, such as Tab, under
    // test.
    QTest::keyClick(static_cast<QWidget*>(nullptr), key);
}

} // namespace

// Each slot builds its own tree and screen, so no state carries over from one slot to the next.
class StartupItemsViewControllerTest : public QObject {
    Q_OBJECT
private slots:
    void hideTwiceReturnsToTheFirstStateThroughTwoNotifications();
    void aSystemItemIsHiddenByAUserCopyAndNeverRemoved();
    void addingTakesAFolderButNothingListedAlready();
    void aChangeFromOutsideShowsWithinASecond();
    void thePanelStartsInTheApplicationsFolderAndTakesAFolder();
    void theKeyboardHidesAndRemoves();
    void aLinkedAutostartFolderIsListedAndLeftAsItIs();
    void anEntryWhoseProgramIsGoneIsListedAndRemovable();
    void cancelKeepsTheEntry();
};

void StartupItemsViewControllerTest::anEntryWhoseProgramIsGoneIsListedAndRemovable() {
    StartupHome home;
    // The Exec names a program that does not exist, so the row is marked as missing its program
    // but still offers Remove.
    const auto gone = home.tree.write(
        "home/.config/autostart/skysync.desktop",
        "[Desktop Entry]\nType=Application\nName=Sky Sync\nExec=/opt/skysync/run --tray\n");
    Screen view;
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine", "Sky Sync"}));
    // The Name cell holds two lines: the entry's name, then its status.
    QCOMPARE(view.cell("Sky Sync", LoginItemsModel::Name),
             QStringLiteral("Sky Sync\nProgram missing"));
    QCOMPARE(view.cell("Sky Sync", LoginItemsModel::Command),
             QStringLiteral("/opt/skysync/run --tray"));
    // The tooltip adds the entry file's own path after the command it runs.
    QCOMPARE(view.cell("Sky Sync", LoginItemsModel::Command, Qt::ToolTipRole),
             QStringLiteral("Runs: /opt/skysync/run --tray\nEntry: ") +
                 UiText::fromStd(gone.string()));
    QCOMPARE(view.cell("Mine", LoginItemsModel::Command), QStringLiteral("sh"));
    view.remove("Sky Sync");
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine"}));
    // The entry file itself is deleted, not just hidden.
    QVERIFY(!fs::exists(gone));
}

void StartupItemsViewControllerTest::cancelKeepsTheEntry() {
    StartupHome home;
    // A snapshot of the entry, so any write at all, not only a deletion, shows up as a failure.
    const std::string text = textOf(home.mine);
    Screen view;
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine"}));
    view.clickCell("Mine", LoginItemsModel::Remove);
    // Cancel is the default button, so an Enter press keeps the entry.
    QVERIFY(view.screen.removeQuestion()->defaultButton() ==
            view.screen.removeQuestion()->button(QMessageBox::Cancel));
    view.answer(QMessageBox::RejectRole);
    // Any removal work would run queued; waiting until idle and then flushing posted events lets a
    // late write happen before the file is compared.
    QTRY_VERIFY(!view.screen.isBusy());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(textOf(home.mine), text);
    QVERIFY(view.names() == (Names{"Applet", "Mine"}));
}

void StartupItemsViewControllerTest::hideTwiceReturnsToTheFirstStateThroughTwoNotifications() {
    StartupHome home;
    Screen view;
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine"}));
    // Before any click, the accessible text states the hide state in words.
    QCOMPARE(view.cell("Mine", LoginItemsModel::Hide, Qt::AccessibleTextRole),
             QStringLiteral("Mine: not hidden"));
    const std::string before = textOf(home.mine);

    view.clickCell("Mine", LoginItemsModel::Hide);
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine (hidden)"}));
    // Ticks for the two rows in order: Applet unticked, Mine ticked.
    QCOMPARE(accessibleTicks(*view.screen.tableView(), LoginItemsModel::Hide, 2),
             QStringLiteral("-x"));
    // Hiding writes both keys, each ending in a newline, into the user's own entry.
    QVERIFY(textOf(home.mine).find("Hidden=true\nX-GNOME-Autostart-enabled=false\n") !=
            std::string::npos);
    view.clickCell("Mine", LoginItemsModel::Hide);
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine"}));
    QVERIFY(textOf(home.mine).find("Hidden=false") != std::string::npos);
    // Every line after the header in the original file must still end the file, so the added keys
    // sit between the header and the old body and no user line is lost or reordered.
    QVERIFY(textOf(home.mine).ends_with(before.substr(std::string("[Desktop Entry]\n").size())));
}

void StartupItemsViewControllerTest::aSystemItemIsHiddenByAUserCopyAndNeverRemoved() {
    StartupHome home;
    const std::string systemText = textOf(home.applet);
    Screen view;
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine"}));
    // A system entry is marked as such in the second line of its Name cell.
    QCOMPARE(view.cell("Applet", LoginItemsModel::Name), QStringLiteral("Applet\nSystem entry"));
    // No remove button: the cell says why instead.
    const QString why = QStringLiteral("A system entry: it can be turned off for you, not removed");
    // Applet's Remove cell has no icon, while Mine's has one.
    QVERIFY(view.screen.tableView()
                ->model()
                ->index(view.row("Applet"), LoginItemsModel::Remove)
                .data(Qt::DecorationRole)
                .isNull());
    QCOMPARE(view.cell("Applet", LoginItemsModel::Remove, Qt::ToolTipRole), why);
    QVERIFY(!view.screen.tableView()
                 ->model()
                 ->index(view.row("Mine"), LoginItemsModel::Remove)
                 .data(Qt::DecorationRole)
                 .isNull());

    // Clicking the iconless cell puts the reason in the message label, prefixed by the name and
    // closed with a full stop, and opens no question.
    view.clickCell("Applet", LoginItemsModel::Remove);
    QCOMPARE(view.screen.messageLabel()->text(),
             QStringLiteral("Applet: ") + why + QLatin1Char('.'));
    QVERIFY(view.screen.removeQuestion() == nullptr);
    QVERIFY(fs::exists(home.applet));

    // Hiding a system entry leaves the system file untouched and writes a file of the same name in
    // the user's autostart folder, which overrides it.
    view.clickCell("Applet", LoginItemsModel::Hide);
    QTRY_VERIFY(view.names() == (Names{"Applet (hidden)", "Mine"}));
    QCOMPARE(textOf(home.applet), systemText);
    QVERIFY(fs::exists(home.tree.home() / ".config/autostart/applet.desktop"));

    // Removing a user entry deletes its file and clears the earlier message.
    view.remove("Mine");
    QTRY_VERIFY(view.names() == Names{"Applet (hidden)"});
    QVERIFY(!fs::exists(home.mine));
    QCOMPARE(view.screen.messageLabel()->text(), QString());
}

void StartupItemsViewControllerTest::addingTakesAFolderButNothingListedAlready() {
    StartupHome home;
    const auto projects = home.tree.mkdir("home/Projects");
    Screen view;
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine"}));
    // Row 1 is Mine, so this path belongs to an item that is already listed, and adding it again
    // changes nothing.
    const std::string sh = view.screen.list().allItems()[1].path;

    view.screen.addChosenPath(UiText::fromStd(sh));
    // A folder becomes a new item named after its last path component.
    view.screen.addChosenPath(UiText::fromStd(projects.string()));
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine", "Projects"}));
    // A folder item has no Kind text, uses the folder image and stores its path with a trailing
    // slash.
    QCOMPARE(view.cell("Projects", LoginItemsModel::Kind), QString());
    QCOMPARE(view.screen.list().allItems()[2].image, std::string("folder"));
    QCOMPARE(view.screen.list().allItems()[2].path, projects.string() + "/");
    // Only the folder's entry was written.
    int entries = 0;
    for ([[maybe_unused]] const auto& each :
         fs::directory_iterator(home.tree.home() / ".config/autostart")) {
        ++entries;
    }
    // The two files are mine.desktop and the one new entry for Projects; the repeated path wrote
    // nothing.
    QCOMPARE(entries, 2);
}

void StartupItemsViewControllerTest::aChangeFromOutsideShowsWithinASecond() {
    TempTree tree;
    Screen view;
    // Waits for the first scan to finish and be delivered, so the empty list is the loaded state
    // and not the state before loading.
    QTRY_VERIFY(!view.screen.isBusy());
    QCoreApplication::sendPostedEvents();
    QVERIFY(view.names().empty());
    // The autostart folder does not exist yet: its creation is noticed too.
    tree.write("home/.config/autostart/late.desktop",
               "[Desktop Entry]\nType=Application\nName=Late\nExec=sh\n");
    // Each direction gets at most one second, so both creation and deletion must be picked up by
    // watching, with no reload asked for.
    QTRY_VERIFY_WITH_TIMEOUT(view.names() == Names{"Late"}, 1000);
    fs::remove(tree.home() / ".config/autostart/late.desktop");
    QTRY_VERIFY_WITH_TIMEOUT(view.names().empty(), 1000);
}

void StartupItemsViewControllerTest::thePanelStartsInTheApplicationsFolderAndTakesAFolder() {
    StartupHome home;
    // The applications folder is made under the system root, where the panel is expected to open.
    const auto applications = home.tree.mkdir("sysroot/usr/share/applications");
    const auto music = home.tree.mkdir("home/Music");
    Screen view;
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine"}));
    QTest::mouseClick(view.screen.addButton(), Qt::LeftButton);
    LoginItemPanel* panel = view.screen.panel();
    QVERIFY(panel != nullptr);
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(panel->directory().absolutePath(), UiText::fromStd(applications.string()));
    // The panel's accept button reads add instead of the dialog's default label.
    QCOMPARE(panel->labelText(QFileDialog::Accept), QStringLiteral("add"));
    // Moves to the home, selects a folder and accepts it, as a user would.
    panel->setDirectory(UiText::fromStd(home.tree.home().string()));
    panel->selectFile(UiText::fromStd(music.string()));
    panel->accept();
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine", "Music"}));
    // Accepting the panel both adds the item and drops the controller's pointer to the panel.
    QVERIFY(view.screen.panel() == nullptr);
}

void StartupItemsViewControllerTest::theKeyboardHidesAndRemoves() {
    StartupHome home;
    Screen view;
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine"}));
    view.focusTable();
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    // Two presses are expected to reach row 1, which is Mine.
    QCOMPARE(view.screen.tableView()->currentIndex().row(), 1);
    // Space toggles Hide on the current row.
    press(Qt::Key_Space);
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine (hidden)"}));
    // Delete asks first; Enter keeps the entry.
    press(Qt::Key_Delete);
    QTRY_VERIFY(view.screen.removeQuestion() != nullptr &&
                view.screen.removeQuestion()->isVisible());
    // The question names the entry inside curly quotes.
    QVERIFY(view.screen.removeQuestion()->text().contains(QStringLiteral("\u201cMine\u201d")));
    // Return takes the default button, Cancel, so the entry stays.
    QTest::keyClick(view.screen.removeQuestion(), Qt::Key_Return);
    QTRY_VERIFY(view.screen.removeQuestion() == nullptr);
    QVERIFY(fs::exists(home.mine));
    // The question had taken the window, so focus goes back to the table before the next key.
    view.focusTable();
    press(Qt::Key_Delete);
    view.answer(QMessageBox::DestructiveRole);
    QTRY_VERIFY(view.names() == Names{"Applet"});
    QVERIFY(!fs::exists(home.mine));
    view.focusTable();
    // Tab leaves the table for the Add button, the next widget in focus order.
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view.screen.addButton());
}

void StartupItemsViewControllerTest::aLinkedAutostartFolderIsListedAndLeftAsItIs() {
    TempTree tree;
    const std::string text = "[Desktop Entry]\nType=Application\nName=Mine\nExec=sh\n";
    const auto mine = tree.write("home/dotfiles/autostart/mine.desktop", text);
    // The home's autostart folder becomes a symlink to a folder elsewhere; the entries behind it
    // are listed but never written.
    tree.symlink(mine.parent_path().string(), "home/.config/autostart");
    Screen view;
    QTRY_VERIFY(view.names() == Names{"Mine"});
    const QString refusal = QStringLiteral("The autostart folder is a link to ") +
                            UiText::fromStd(mine.parent_path().string()) +
                            QStringLiteral("; Tidewell changes only a real folder.");
    view.clickCell("Mine", LoginItemsModel::Hide);
    QTRY_COMPARE(view.screen.messageLabel()->text(), refusal);
    // Clearing the label first lets the second comparison prove that Remove set the refusal again.
    view.screen.messageLabel()->clear();
    view.remove("Mine");
    QTRY_COMPARE(view.screen.messageLabel()->text(), refusal);
    // Neither Hide nor Remove changed the linked file.
    QCOMPARE(textOf(mine), text);
    QVERIFY(view.names() == Names{"Mine"});
}

QTEST_MAIN(StartupItemsViewControllerTest)
#include "StartupItemsViewControllerTest.moc"
