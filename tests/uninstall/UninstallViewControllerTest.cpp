/*
 * Drives UninstallViewController through its widgets inside a temporary home. A scan fills the
 * table, clicks tick rows or open the related-files window, and that window's question and
 * progress view lead to real removals. Screen wraps the controller, waits for the scan and checks
 * each model change, while AppsHome writes an AppImage and a user application with leftovers. The
 * slots check files on disk, list rows, counters, check states and what a screen reader learns.
 * One slot starts a fake PackageKit on a private bus and skips itself when that cannot run.
 */
#include "uninstall/gui/UninstallViewController.h"

#include "support/FakeProgram.h"
#include "support/PrivateBus.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"
#include "support/TestRemoval.h"
#include "ui/CircularIndicator.h"
#include "ui/UiText.h"
#include "uninstall/gui/RelatedFilesDialog.h"
#include "uninstall/gui/RelatedFilesModel.h"
#include "uninstall/gui/UninstallListModel.h"
#include "uninstall/gui/UninstallProgressDialog.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>
#include <QtTest>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A home with an AppImage and a user-installed application, each with leftovers.
struct AppsHome {
    TempTree tree;

    // Tool's files total 4000 + 300 + 700 = 5000 bytes, the 5.00 KB reported when all three go.
    // Notes' settings are the leftovers that must survive Tool's removal.
    AppsHome() {
        tree.writeSized("home/Applications/Tool.AppImage", 4000);
        tree.writeSized("home/.config/Tool/settings.ini", 300);
        tree.writeSized("home/.cache/Tool/thumbs.db", 700);
        tree.write("home/.local/share/applications/notes.desktop",
                   "[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\n");
        tree.writeSized("home/.config/Notes/notes.conf", 50);
    }
    // Paths are relative to the temporary home.
    bool exists(const char* relative) const { return fs::exists(tree.home() / relative); }
};

// dpkg-query knowing the editor's package, on which a plug-in package depends.
constexpr const char* kEditorPackage = R"sh(
if [ "$1" = "-S" ]; then
  shift; status=1
  for p in "$@"; do case "$p" in
    /usr/share/applications/org.example.Editor.desktop) echo "editor: $p"; status=0 ;;
  esac; done
  exit $status
fi
printf 'editor\t2.0\t10\toptional\tno\n'
)sh";

// Declared ahead because Screen::uninstallAndConfirm calls it before its definition.
void answer(RelatedFilesDialog* window, QMessageBox::ButtonRole role);

struct Screen {
    // rules is declared after screen, so the model it watches already exists when the tester is
    // built.
    UninstallViewController screen{testRemoval()};
    // Every change the screen makes to its list is checked against the model rules.
    QAbstractItemModelTester rules{screen.tableView()->model(),
                                   QAbstractItemModelTester::FailureReportingMode::QtTest};

    Screen() {
        screen.show();
        // Polls until the scan has ended, so every slot starts from a filled list.
        QTRY_VERIFY(!screen.isScan());
    }
    // Returns the named item's row in the shown order, or -1 when it is not shown, which makes
    // clickCell's index invalid.
    int row(const char* name) const {
        const auto& rows = screen.list().shown();
        for (std::size_t index = 0; index < rows.size(); ++index) {
            if (rows[index]->name == name) {
                return static_cast<int>(index);
            }
        }
        return -1;
    }
    void clickCell(const char* name, int column) const {
        QTableView* table = screen.tableView();
        const QModelIndex cell = screen.model()->index(row(name), column);
        QVERIFY(cell.isValid());
        // Clicks the centre of the cell's rectangle in the viewport, so the tick goes through the
        // view as a user's click would.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    }
    std::vector<std::string> names() const {
        std::vector<std::string> shown;
        for (const auto& item : screen.list().shown()) {
            shown.push_back(item->name);
        }
        return shown;
    }
    void waitForWindow() const {
        // Polls, as the window may open only after the click has returned.
        QTRY_VERIFY(screen.relatedWindow() != nullptr && screen.relatedWindow()->isVisible());
    }
    // Uninstall in the window, Remove in its question, then OK on the end view, whose message
    // is kept.
    void uninstallAndConfirm(RelatedFilesDialog* window, QString* message) const {
        QTest::mouseClick(window->deleteButton(), Qt::LeftButton);
        answer(window, QMessageBox::DestructiveRole);
        // Polls for the end view, then copies its message before OK closes the progress window.
        QTRY_VERIFY(window->progressWindow() != nullptr &&
                    window->progressWindow()->endView()->isVisible());
        *message = window->progressWindow()->messageLabel()->text();
        QTest::mouseClick(window->progressWindow()->okButton(), Qt::LeftButton);
    }
};

// Waits for the window's question and presses its button of the given role.
void answer(RelatedFilesDialog* window, QMessageBox::ButtonRole role) {
    // The question may not exist yet, so this polls for it. The first button whose role matches is
    // clicked, and the helper returns.
    QTRY_VERIFY(window->question() != nullptr && window->question()->isVisible());
    for (QAbstractButton* button : window->question()->buttons()) {
        if (window->question()->buttonRole(button) == role) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    // Reached only when the question has no button of that role.
    QFAIL("no such button");
}

// The check cells of a view's rows as a screen reader learns them: "x" ticked, "-" not (or
// partly: not every Qt reports that state), "?" for a cell that does not say it can be ticked.
QString checkCells(QAbstractItemView* view, int rows, int column) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    // Without an accessible table interface the result is "no table", which fails any comparison
    // against tick strings.
    if (table == nullptr || table->tableInterface() == nullptr) {
        return QStringLiteral("no table");
    }
    QString states;
    for (int row = 0; row < rows; ++row) {
        QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column);
        // A missing cell, or one not marked checkable, gives "?", so a model that stops offering a
        // check state shows up in the string.
        if (cell == nullptr || !cell->state().checkable) {
            states += QLatin1Char('?');
        } else {
            states += cell->state().checked ? QLatin1Char('x') : QLatin1Char('-');
        }
    }
    return states;
}

Qt::CheckState checkState(const QModelIndex& row) {
    // Reads the row's tick from its CheckBox column, whichever column the given index is in.
    return row.siblingAtColumn(RelatedFilesModel::CheckBox)
        .data(Qt::CheckStateRole)
        .value<Qt::CheckState>();
}

void clickBox(QTreeView* outline, const QModelIndex& row) {
    // Clicks the centre of the row's CheckBox cell, so the tick changes through the outline view.
    const QModelIndex box = row.siblingAtColumn(RelatedFilesModel::CheckBox);
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(box).center());
}

} // namespace

// Each slot builds its own AppsHome and Screen, so only process-wide settings such as
// accessibility can carry over between slots.
class UninstallViewControllerTest : public QObject {
    Q_OBJECT
private slots:
    void anAppImageAndItsLeftoversAreUninstalledThroughTheScreen();
    void cancelChangesNothing();
    void theTrashCellTakesOneItemAndAnUntickedEntryStays();
    void sizesAreMeasuredOnceShown();
    void aPackageRefusalIsAClearFailureWhileTheOtherItemGoes();
    void theUsersDataStaysUntickedAndTheQuestionNamesWhatGoes();
    void truncatedCellsShowTheirWholeTextInATip();
    void checkCellsTellScreenReadersTheirTick();
};

// Both lists draw their boxes as images; a screen reader learns each tick from the cell.
void UninstallViewControllerTest::checkCellsTellScreenReadersTheirTick() {
    // As with a screen reader running: the views report their changes.
    QAccessible::setActive(true);
    AppsHome home;
    Screen view;
    QTableView* table = view.screen.tableView();
    // The rows follow the shown order, Notes then Tool, and neither is ticked at first.
    QCOMPARE(checkCells(table, 2, UninstallListModel::CheckBox), QStringLiteral("--"));
    view.clickCell("Tool", UninstallListModel::CheckBox);
    QTRY_COMPARE(checkCells(table, 2, UninstallListModel::CheckBox), QStringLiteral("-x"));
    // The check cell also reads as a sentence made of the item's name and its tick.
    QCOMPARE(view.screen.model()
                 ->index(view.row("Tool"), UninstallListModel::CheckBox)
                 .data(Qt::AccessibleTextRole)
                 .toString(),
             QStringLiteral("Tool: ticked"));

    // Clicking the main button at point (40, 40) opens the related-files window for the ticked
    // Tool.
    QTest::mouseClick(view.screen.mainButton(), Qt::LeftButton, {}, QPoint(40, 40));
    view.waitForWindow();
    RelatedFilesDialog* window = view.screen.relatedWindow();
    QTreeView* outline = window->outlineView();
    // The item's row, then its three entries.
    QCOMPARE(checkCells(outline, 4, RelatedFilesModel::CheckBox), QStringLiteral("xxxx"));
    const QModelIndex tool = window->model()->index(0, 0);
    // Unticking Tool's second entry turns the item row partly ticked, which shows as "-" in first
    // place. The entry's own cell, third in the outline, also turns to "-".
    clickBox(outline, window->model()->index(1, 0, tool));
    QTRY_COMPARE(checkCells(outline, 4, RelatedFilesModel::CheckBox), QStringLiteral("-x-x"));
    QCOMPARE(checkState(tool), Qt::PartiallyChecked);
    QCOMPARE(
        tool.siblingAtColumn(RelatedFilesModel::CheckBox).data(Qt::AccessibleTextRole).toString(),
        QStringLiteral("Tool: partly ticked"));
    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    // setActive is process-wide, so it is turned off again before the other slots run.
    QAccessible::setActive(false);
}

void UninstallViewControllerTest::theUsersDataStaysUntickedAndTheQuestionNamesWhatGoes() {
    AppsHome home;
    // A file under ~/.local/share/Tool makes that folder an entry marked as holding the user's
    // data.
    home.tree.writeSized("home/.local/share/Tool/library.sqlite", 2000);
    Screen view;
    // The Uninstall cell opens the window for Tool alone, without ticking Tool in the list.
    view.clickCell("Tool", UninstallListModel::Uninstall);
    view.waitForWindow();
    RelatedFilesDialog* window = view.screen.relatedWindow();
    RelatedFilesModel* model = window->model();
    const QModelIndex tool = model->index(0, 0);
    const QString data = UiText::fromStd((home.tree.home() / ".local/share/Tool").string());
    QModelIndex dataRow;
    for (int row = 0; row < model->rowCount(tool); ++row) {
        // The data entry's text is its path plus a note, so it is matched by prefix.
        if (model->index(row, 0, tool).data().toString().startsWith(data)) {
            dataRow = model->index(row, 0, tool);
        }
    }
    QVERIFY(dataRow.isValid());
    QCOMPARE(dataRow.data().toString(), data + QStringLiteral(" (holds your data)"));
    QCOMPARE(checkState(dataRow), Qt::Unchecked);

    // Unticked, it is not named; ticked, the question says whose it is.
    QTest::mouseClick(window->deleteButton(), Qt::LeftButton);
    QTRY_VERIFY(window->question() != nullptr && window->question()->isVisible());
    QVERIFY(!window->question()->text().contains(QStringLiteral("Holds your data")));
    // The question's default button is Cancel, so pressing Enter keeps everything.
    QVERIFY(window->question()->defaultButton() == window->question()->button(QMessageBox::Cancel));
    answer(window, QMessageBox::RejectRole);
    QTRY_VERIFY(window->question() == nullptr);
    // Declining the question leaves the window open for another try.
    QVERIFY(window->isVisible());

    clickBox(window->outlineView(), dataRow);
    QTest::mouseClick(window->deleteButton(), Qt::LeftButton);
    QTRY_VERIFY(window->question() != nullptr && window->question()->isVisible());
    // With the data folder ticked, the total is 4000 + 300 + 700 + 2000 = 7000 bytes over four
    // items. The AppImage is shown by its name, each leftover by its ~ path, and the data line
    // comes last.
    QCOMPARE(window->question()->text(),
             QStringLiteral("Remove 4 items (7.00 KB) for good?\nTool\n~/.config/Tool\n"
                            "~/.cache/Tool\n~/.local/share/Tool\n"
                            "Holds your data: ~/.local/share/Tool"));
    answer(window, QMessageBox::RejectRole);
    QTRY_VERIFY(window->question() == nullptr);
    // Declining a second time also removes nothing.
    QVERIFY(home.exists("Applications/Tool.AppImage"));
    QVERIFY(home.exists(".local/share/Tool/library.sqlite"));

    QString message;
    // This time the removal goes through, data folder included.
    view.uninstallAndConfirm(window, &message);
    QVERIFY(!home.exists(".local/share/Tool"));
    QVERIFY(!home.exists("Applications/Tool.AppImage"));
}

void UninstallViewControllerTest::truncatedCellsShowTheirWholeTextInATip() {
    AppsHome home;
    home.tree.write("home/.local/share/applications/chromium.desktop",
                    "[Desktop Entry]\nType=Application\nName=Chromium\nExec=chromium\n"
                    "X-AppImage-Version=156.0.7812.12u1~deb12u1\n");
    Screen view;
    const int row = view.row("Chromium");
    QVERIFY(row >= 0);
    // Reads the tip of one cell in the row built from the .desktop file written above.
    const auto tip = [&](int column) {
        return view.screen.model()->index(row, column).data(Qt::ToolTipRole).toString();
    };
    // The Version cell's tip gives the whole X-AppImage-Version value.
    QCOMPARE(tip(UninstallListModel::Version), QStringLiteral("156.0.7812.12u1~deb12u1"));
    QCOMPARE(tip(UninstallListModel::BundleID), QStringLiteral("chromium"));
    // The name cell's tip stacks the name, the bundle id and the .desktop file's path on separate
    // lines.
    QCOMPARE(tip(UninstallListModel::AppName),
             QStringLiteral("Chromium\nchromium\n") +
                 UiText::fromStd(
                     (home.tree.home() / ".local/share/applications/chromium.desktop").string()));
}

void UninstallViewControllerTest::anAppImageAndItsLeftoversAreUninstalledThroughTheScreen() {
    AppsHome home;
    Screen view;
    // The AppImage and the user .desktop file are both found, with Notes listed before Tool.
    QVERIFY(view.names() == (std::vector<std::string>{"Notes", "Tool"}));
    view.clickCell("Tool", UninstallListModel::CheckBox);
    QCOMPARE(view.screen.countLabel()->text(), QStringLiteral("Selected: 1 Item"));
    QTest::mouseClick(view.screen.mainButton(), Qt::LeftButton, {}, QPoint(40, 40));

    view.waitForWindow();
    RelatedFilesDialog* window = view.screen.relatedWindow();
    RelatedFilesModel* model = window->model();
    // Only the ticked item comes into the window. Its three entries are all ticked, and its row
    // starts expanded.
    QCOMPARE(model->rowCount(), 1);
    const QModelIndex tool = model->index(0, 0);
    QCOMPARE(model->rowCount(tool), 3);
    QCOMPARE(checkState(tool), Qt::Checked);
    QVERIFY(window->outlineView()->isExpanded(tool));

    QString message;
    view.uninstallAndConfirm(window, &message);
    // The three Tool entries free 5000 bytes, shown as 5.00 KB.
    QCOMPARE(message, QStringLiteral("Tidewell has removed 1 application and the files you "
                                     "ticked. Freed 5.00 KB of disk space."));
    QVERIFY(!home.exists("Applications/Tool.AppImage"));
    QVERIFY(!home.exists(".config/Tool"));
    QVERIFY(!home.exists(".cache/Tool"));
    QVERIFY(home.exists(".config/Notes/notes.conf"));
    // Tool leaves the list. With nothing ticked, the counter shows the total and the main button
    // is disabled.
    QVERIFY(view.names() == std::vector<std::string>{"Notes"});
    QCOMPARE(view.screen.countLabel()->text(), QStringLiteral("Total: 1 Item"));
    QVERIFY(!view.screen.mainButton()->isEnabled());
}

void UninstallViewControllerTest::cancelChangesNothing() {
    AppsHome home;
    Screen view;
    view.clickCell("Tool", UninstallListModel::CheckBox);
    view.clickCell("Notes", UninstallListModel::CheckBox);
    QTest::mouseClick(view.screen.mainButton(), Qt::LeftButton, {}, QPoint(40, 40));
    view.waitForWindow();
    RelatedFilesDialog* window = view.screen.relatedWindow();
    // Both ticked items come into the window as top-level rows.
    QCOMPARE(window->model()->rowCount(), 2);
    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    // Cancel closes the window before any progress window is made, and the list keeps both ticks.
    QVERIFY(window->progressWindow() == nullptr);
    QVERIFY(home.exists("Applications/Tool.AppImage"));
    QVERIFY(home.exists(".config/Tool/settings.ini"));
    QVERIFY(view.names() == (std::vector<std::string>{"Notes", "Tool"}));
    QCOMPARE(view.screen.countLabel()->text(), QStringLiteral("Selected: 2 Items"));
}

void UninstallViewControllerTest::theTrashCellTakesOneItemAndAnUntickedEntryStays() {
    AppsHome home;
    Screen view;
    view.clickCell("Notes", UninstallListModel::CheckBox);
    view.clickCell("Tool", UninstallListModel::Uninstall);
    view.waitForWindow();
    RelatedFilesDialog* window = view.screen.relatedWindow();
    RelatedFilesModel* model = window->model();
    // Notes is ticked in the list, yet the trash cell brings only Tool into the window.
    QCOMPARE(model->rowCount(), 1);
    const QModelIndex tool = model->index(0, 0);
    QModelIndex settings;
    for (int row = 0; row < model->rowCount(tool); ++row) {
        const QModelIndex entry = model->index(row, 0, tool);
        // The settings entry holds no user data, so its text is its plain path.
        if (entry.data().toString() ==
            UiText::fromStd((home.tree.home() / ".config/Tool").string())) {
            settings = entry;
        }
    }
    QVERIFY(settings.isValid());
    clickBox(window->outlineView(), settings);
    // One unticked entry leaves the item partly ticked, and the item still goes.
    QCOMPARE(checkState(tool), Qt::PartiallyChecked);

    QString message;
    view.uninstallAndConfirm(window, &message);
    QVERIFY(!home.exists("Applications/Tool.AppImage"));
    // The unticked folder stays on disk together with its file.
    QVERIFY(home.exists(".config/Tool/settings.ini"));
    QVERIFY(view.names() == std::vector<std::string>{"Notes"});
    // Notes keeps its tick after Tool's removal, so the counter still shows one selection.
    QCOMPARE(view.screen.countLabel()->text(), QStringLiteral("Selected: 1 Item"));
}

void UninstallViewControllerTest::sizesAreMeasuredOnceShown() {
    AppsHome home;
    Screen view;
    const QModelIndex size = view.screen.model()->index(view.row("Tool"), UninstallListModel::Size);
    // Sizes may arrive after the list is shown, so this polls. Tool's size is the 4000-byte
    // AppImage alone, without its leftovers.
    QTRY_COMPARE(size.data().toString(), QStringLiteral("4.00 KB"));
}

void UninstallViewControllerTest::aPackageRefusalIsAClearFailureWhileTheOtherItemGoes() {
    AppsHome home;
    // The fake dpkg-query answers -S only for the editor's .desktop file, naming package editor,
    // and otherwise prints one line for that package.
    FakePrograms programs(home.tree);
    programs.add("dpkg-query", kEditorPackage);
    const auto editor =
        home.tree.write("sysroot/usr/share/applications/org.example.Editor.desktop",
                        "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n");
    home.tree.writeSized("home/.config/Editor/editor.conf", 80);
    // The fake PackageKit's state lists both packages and makes editor-plugins depend on editor,
    // so removing editor is refused.
    const auto state =
        home.tree.write("pk/state.json", R"({"installed": {"editor": "editor;2.0;all;fixture",
                                           "editor-plugins": "editor-plugins;2.0;all;fixture"},
                             "dependants": {"editor": ["editor-plugins"]}})");
    const auto removed = home.tree.root() / "pk/removed";
    PrivateBus bus(home.tree);
    // The fake service needs a private session bus. Where the bus or the service cannot start, the
    // test is skipped rather than failed.
    if (!bus.running() || !bus.startService(ShellCommand::quoted(TIDEWELL_TEST_FAKE_PACKAGEKIT) +
                                                " " + ShellCommand::quoted(state.string()) + " " +
                                                ShellCommand::quoted(removed.string()),
                                            "org.freedesktop.PackageKit")) {
        QSKIP("no private bus with the fake PackageKit here");
    }
    Screen view;
    // Editor is found through its system .desktop file, next to the home's two items.
    QVERIFY(view.names() == (std::vector<std::string>{"Notes", "Tool", "Editor"}));
    view.clickCell("Editor", UninstallListModel::CheckBox);
    view.clickCell("Tool", UninstallListModel::CheckBox);
    QTest::mouseClick(view.screen.mainButton(), Qt::LeftButton, {}, QPoint(40, 40));
    view.waitForWindow();

    QString message;
    view.uninstallAndConfirm(view.screen.relatedWindow(), &message);
    // The two failures are the refused package and its leftover, which is kept because the package
    // stays.
    QVERIFY2(message.startsWith(QStringLiteral("Tidewell could not remove 2 entries.")),
             qPrintable(message));
    QVERIFY2(message.contains(UiText::fromStd(
                 editor.string() +
                 ": Removing editor would also remove editor-plugins; nothing was removed")),
             qPrintable(message));
    QVERIFY(fs::exists(editor));
    // The file handed to the fake service as its removal record stays missing or empty.
    QVERIFY(!fs::exists(removed) || fs::file_size(removed) == 0);
    // The settings of an application that is still installed stay with it.
    QVERIFY(home.exists(".config/Editor/editor.conf"));
    QVERIFY(!home.exists("Applications/Tool.AppImage"));
    QVERIFY(!home.exists(".config/Tool"));
    // Still installed, so still listed, and ticked for another try.
    QVERIFY(view.names() == (std::vector<std::string>{"Notes", "Editor"}));
    // The counter counts Editor's kept tick.
    QCOMPARE(view.screen.countLabel()->text(), QStringLiteral("Selected: 1 Item"));
}

// Creates the application object and runs every private slot. The .moc include after it is needed
// because the test class is declared in this file.
QTEST_MAIN(UninstallViewControllerTest)
#include "UninstallViewControllerTest.moc"
