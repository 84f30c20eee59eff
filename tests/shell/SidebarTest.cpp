/*
 * Exercises the sidebar and the screen registry through ShellFixture. It covers the ten entries'
 * content, their layout in points, and selection by mouse, keys and accessibility. It also checks
 * how a screen that refuses clicks freezes selection. Every click or key should end with the
 * registry showing exactly one screen, so most tests check both selectedEntry and visibleScreen.
 * The last tests reach ModuleList directly, comparing its table of titles and screen classes, and
 * check how the registry handles null and empty input.
 */
#include "ShellFixture.h"
#include "shell/MainContentView.h"

#include <QAccessible>
#include <QLabel>
#include <QtTest>
#include <algorithm>

namespace {
// Selected entries draw their name in this blue and all others in this grey; the tests compare the
// label's WindowText colour.
const QColor kBlue(57, 184, 251);
const QColor kGrey(187, 193, 200);

// geometry() is in the sidebar's coordinates, so tops and gaps compare across entries.
QRect cellRect(const ShellFixture& shell, int id) {
    return shell.entry(id).CellCtl->view()->geometry();
}

// The innermost widget the window shows at the centre of the module area.
QWidget* shownInModuleArea(const ShellFixture& shell) {
    // 860x620 is the module area's size checked in screensFillTheModuleArea. childAt returns the
    // deepest widget at its centre, so a label covering a screen is found in place of the screen.
    return shell.delegate.window->moduleView()->childAt(QPoint(860 / 2, 620 / 2));
}
} // namespace

class SidebarTest : public QObject {
    Q_OBJECT
private slots:
    // The sidebar shows the modules the composition root installed, in their order.
    void startsWithTenEntriesAndSystemStatusSelected() {
        ShellFixture shell;
        const std::vector<ModuleList::Row>& rows = ModuleList::rows();
        QCOMPARE(rows.size(), size_t(10));
        QCOMPARE(shell.sidebar()->cellObjs.size(), rows.size());
        for (int i = 0; i < 10; ++i) {
            const SidebarEntry& entry = shell.entry(i);
            const ModuleInfo& module = rows.at(static_cast<size_t>(i)).info;
            const SidebarEntryController* cell = entry.CellCtl;
            // In launch state only the first entry is selected.
            const bool selected = i == 0;
            QCOMPARE(entry.CellID, i);
            const QString title = QString::fromLatin1(module.title);
            QCOMPARE(entry.CellName, title);
            QCOMPARE(cell->nameLabel->text(), title);
            QCOMPARE(entry.CellIcon, QString::fromLatin1(module.icon));
            QCOMPARE(entry.CellSelIcon, QString::fromLatin1(module.activeIcon));
            QCOMPARE(entry.CellSelected, selected);
            // Selection swaps the entry's icon for its active one.
            QCOMPARE(cell->iconName(), selected ? entry.CellSelIcon : entry.CellIcon);
            QCOMPARE(cell->nameLabel->palette().color(QPalette::WindowText),
                     selected ? kBlue : kGrey);
            QCOMPARE(cell->selectBgImageView->isVisibleTo(cell->view()), selected);
        }
        QCOMPARE(shell.entry(0).CellSelIcon, QStringLiteral("ic_status_active@2x"));
        QCOMPARE(shell.entry(1).CellIcon, QStringLiteral("ic_system@2x.png"));
        QCOMPARE(shell.visibleScreen(), 0);
    }

    void entriesAreSpacedByOneAndGroupsBySevenPoints() {
        ShellFixture shell;
        // The first entry's bottom-left y of 569 in a 620-point sidebar.
        QCOMPARE(cellRect(shell, 0).top(), 620 - (569 + 42));
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(cellRect(shell, i).size(), QSize(230, 42));
            QCOMPARE(cellRect(shell, i).x(), 0);
        }
        // Entries 1, 5 and 8 start groups, each with a header widget above it.
        const std::map<int, QWidget*> headers = {{1, shell.sidebar()->cleanupView},
                                                 {5, shell.sidebar()->viewTools},
                                                 {8, shell.sidebar()->privacyView}};
        for (int i = 1; i < 10; ++i) {
            const int top = cellRect(shell, i).y();
            if (auto header = headers.find(i); header != headers.end()) {
                const QRect headerRect = header->second->geometry();
                // The header lies wholly below the previous entry's bottom, which is its top plus
                // 42.
                QVERIFY(headerRect.y() >= cellRect(shell, i - 1).y() + 42);
                QCOMPARE(top - (headerRect.y() + headerRect.height()), 7);
            } else {
                // Within a group, entry i starts one point below entry i - 1's bottom; e.g. entry
                // 2's top is entry 1's top + 43.
                QCOMPARE(top - (cellRect(shell, i - 1).y() + 42), 1);
            }
        }
        // QRect::bottom is top + height - 1, so this keeps the last entry inside the sidebar's
        // height.
        QVERIFY(cellRect(shell, 9).bottom() < shell.sidebar()->height());
        QCOMPARE(shell.sidebar()->cleanupLabel->text(), QStringLiteral("Cleanup"));
        QCOMPARE(shell.sidebar()->toolLabel->text(), QStringLiteral("Tools"));
        QCOMPARE(shell.sidebar()->privacyLabel->text(), QStringLiteral("Privacy"));
    }

    void clickSelectsEntryAndShowsItsScreen() {
        ShellFixture shell;
        // click presses at (100, 20), inside the 230x42 entry.
        shell.click(3);
        QCOMPARE(shell.selectedEntry(), 3);
        QCOMPARE(shell.visibleScreen(), 3);
        const Sidebar* sidebar = shell.sidebar();
        for (const auto& entry : sidebar->cellObjs) {
            const bool selected = entry->CellID == 3;
            QCOMPARE(entry->CellCtl->selectBgImageView->isVisibleTo(entry->CellCtl->view()),
                     selected);
            QCOMPARE(entry->CellCtl->nameLabel->palette().color(QPalette::WindowText),
                     selected ? kBlue : kGrey);
        }
        // Clicking the selected entry again keeps it selected and its screen shown.
        shell.click(3);
        QCOMPARE(shell.selectedEntry(), 3);
        QCOMPARE(shell.visibleScreen(), 3);
    }

    void busyScreenBlocksEveryClick_data() {
        QTest::addColumn<int>("busy");
        QTest::addColumn<int>("clicked");
        QTest::newRow("own entry") << 8 << 8;
        QTest::newRow("other entry") << 8 << 5;
        QTest::newRow("first entry") << 8 << 0;
        // Busy screen 5 is not the shown one (1 is), yet it still blocks the click on entry 3.
        QTest::newRow("hidden busy screen") << 5 << 3;
    }
    void busyScreenBlocksEveryClick() {
        QFETCH(int, busy);
        QFETCH(int, clicked);
        ShellFixture shell;
        shell.click(1);
        // A screen refusing clicks freezes the whole sidebar, not only its own entry.
        shell.screen(busy)->setCanClick(false);

        shell.click(clicked);
        QCOMPARE(shell.selectedEntry(), 1);
        QCOMPARE(shell.visibleScreen(), 1);

        // Once freed, the same click goes through, showing that the first click was refused only
        // because of the busy screen.
        shell.screen(busy)->setCanClick(true);
        shell.click(clicked);
        QCOMPARE(shell.selectedEntry(), clicked);
        QCOMPARE(shell.visibleScreen(), clicked);
    }

    void keysMoveThroughTheSidebar_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("busy");
        QTest::addColumn<int>("selected");
        using K = QList<int>;
        // Each row starts from entry 0 selected; keys step one entry at a time and stop at both
        // ends.
        QTest::newRow("down twice") << K{Qt::Key_Down, Qt::Key_Down} << -1 << 2;
        QTest::newRow("down and up") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << -1 << 1;
        QTest::newRow("up at the top stays") << K{Qt::Key_Up} << -1 << 0;
        QTest::newRow("end") << K{Qt::Key_End} << -1 << 9;
        QTest::newRow("down at the bottom stays") << K{Qt::Key_End, Qt::Key_Down} << -1 << 9;
        QTest::newRow("home") << K{Qt::Key_End, Qt::Key_Home} << -1 << 0;
        // With screen 8 busy, Down cannot leave entry 0.
        QTest::newRow("a busy screen holds the keys too") << K{Qt::Key_Down} << 8 << 0;
    }
    void keysMoveThroughTheSidebar() {
        QFETCH(QList<int>, keys);
        QFETCH(int, busy);
        QFETCH(int, selected);
        ShellFixture shell;
        if (busy >= 0) {
            shell.screen(busy)->setCanClick(false);
        }
        for (const int key : keys) {
            // Keys are sent to the sidebar widget itself.
            QTest::keyClick(shell.sidebar(), Qt::Key(key));
        }
        QCOMPARE(shell.selectedEntry(), selected);
        QCOMPARE(shell.visibleScreen(), selected);
    }

    // Screen readers hear each entry's name and which one is chosen, and can pick one.
    void entriesAreNamedChosenAndPressable() {
        ShellFixture shell;
        QAccessibleInterface* sidebar = QAccessible::queryAccessibleInterface(shell.sidebar());
        // The sidebar reports as a tab list and each entry as a tab, so screen readers can
        // announce position and selection.
        QCOMPARE(sidebar->role(), QAccessible::PageTabList);
        QAccessibleInterface* entry =
            QAccessible::queryAccessibleInterface(shell.entry(3).CellCtl->view());
        QCOMPARE(entry->role(), QAccessible::PageTab);
        // The accessible name is entry 3's module title.
        QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("Duplicate File Cleaner"));
        QVERIFY(!entry->state().selected);
        // The accessibility press must act like a click: it selects the entry and shows its
        // screen.
        entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(shell.visibleScreen(), 3);
        QVERIFY(entry->state().selected);
    }

    void switchingBackShowsTheScreenAsItWasLeft() {
        ShellFixture shell;
        shell.click(5);
        // Keeps screen 5's widget so that its identity can be checked across the switch away and
        // back.
        QWidget* disks = shell.viewMan.viewObjs().at(5)->getView();
        // What only this instance shows, as a finished scan would.
        QWidget* result = new QLabel(QStringLiteral("4 volumes"), disks);
        result->setGeometry(disks->rect());
        // Counts widgets under the window that are also ViewDelegate objects, that is, the module
        // screens.
        const auto screens = [&shell] {
            const auto widgets = shell.delegate.window->findChildren<QWidget*>();
            return std::count_if(widgets.begin(), widgets.end(), [](QWidget* widget) {
                return dynamic_cast<ViewDelegate*>(widget) != nullptr;
            });
        };
        const auto screensBefore = screens();
        QCOMPARE(shownInModuleArea(shell), result);

        shell.click(6);
        // Screen 6's own content now occupies the centre, in place of screen 5's label.
        QVERIFY(shell.screen(6)->isAncestorOf(shownInModuleArea(shell)));
        shell.click(5);

        // The same label is back, so the very same screen 5 widget is shown again.
        QCOMPARE(shownInModuleArea(shell), result);
        // The same count shows that switching neither made nor destroyed screens.
        QCOMPARE(screens(), screensBefore);
    }

    void showViewPlacesTheShownScreenAndMovesOthersOut_data() {
        QTest::addColumn<int>("id");
        QTest::newRow("first") << 0;
        QTest::newRow("middle") << 5;
        QTest::newRow("last") << 9;
        // Id 42 matches no screen, so every screen is hidden and moved out.
        QTest::newRow("unknown id hides all") << 42;
    }
    void showViewPlacesTheShownScreenAndMovesOthersOut() {
        QFETCH(int, id);
        ShellFixture shell;
        shell.viewMan.showView(id);
        for (ViewDelegate* screen : shell.viewMan.viewObjs()) {
            const bool shown = screen->getViewID() == id;
            QCOMPARE(screen->getView()->isHidden(), !shown);
            // Hidden screens are also moved to (1000, 1000), outside the 860x620 module area.
            QCOMPARE(screen->getView()->pos(), shown ? QPoint(0, 0) : QPoint(1000, 1000));
        }
    }

    void screensFillTheModuleArea() {
        ShellFixture shell;
        // The registry holds ten screens, each stored at the index equal to its id.
        QCOMPARE(shell.viewMan.viewObjs().size(), size_t(10));
        for (int id = 0; id < 10; ++id) {
            QCOMPARE(shell.viewMan.viewObjs().at(static_cast<size_t>(id))->getViewID(), id);
        }
        QCOMPARE(shell.screen(0)->parentWidget(), shell.delegate.window->moduleView());
        QCOMPARE(shell.screen(0)->geometry(), QRect(0, 0, 860, 620));
        // Mapping into window coordinates is checked only after the window is shown and exposed.
        shell.delegate.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.delegate.window));
        // 230 is the sidebar entries' width, so screens start right of the sidebar.
        QCOMPARE(shell.screen(0)->mapTo(shell.delegate.window, QPoint(0, 0)), QPoint(230, 22));
        // A placeholder shows its module's title as a label.
        QCOMPARE(shell.screen(0)->findChild<QLabel*>()->text(), QStringLiteral("System Status"));
    }

    void registryIgnoresNullAndAllowsClicksWhenEmpty() {
        ScreenRegistry viewMan;
        // Null is dropped rather than stored.
        viewMan.addView(nullptr);
        QVERIFY(viewMan.viewObjs().empty());
        // With no screens, none can be busy, so clicks are allowed.
        QVERIFY(viewMan.checkCanClick(0));
    }

    // The module table: each row's title and the screen it makes.
    void factoryMakesEachModuleScreen_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("alwaysFree");
        // Row index is the module id. alwaysFree marks modules whose placeholder stays clickable
        // even when told it is busy.
        const struct {
            const char* title;
            const char* className;
            bool alwaysFree;
        } modules[] = {
            {"System Status", "SystemStartViewController", false},
            {"Junk Cleaner", "FastCleanViewController", false},
            {"Uninstaller", "UninstallViewController", true},
            {"Duplicate File Cleaner", "DuplicateViewController", false},
            {"Large/Old File Cleaner", "LargeFileViewController", true},
            {"Disk Manager", "DiskViewController", false},
            {"Memory Manager", "TaskManagerViewController", true},
            {"Startup Items Manager", "StartupItemsViewController", true},
            {"Internet Cleaner", "InternetViewController", false},
            {"File Shredder", "ShredderViewController", false},
        };
        int id = 0;
        for (const auto& module : modules) {
            QTest::newRow(module.title)
                << id++ << QString::fromLatin1(module.title)
                << QString::fromLatin1(module.className) << module.alwaysFree;
        }
    }
    void factoryMakesEachModuleScreen() {
        QFETCH(int, id);
        QFETCH(QString, title);
        QFETCH(QString, className);
        QFETCH(bool, alwaysFree);
        QCOMPARE(QString::fromLatin1(ModuleList::rows().at(static_cast<size_t>(id)).info.title),
                 title);
        std::unique_ptr<ViewDelegate> screen = ModuleList::makeScreen(id);
        QVERIFY(screen);
        QCOMPARE(screen->getViewID(), id);
        QCOMPARE(QLatin1String(screen->getView()->metaObject()->className()), className);
        // Fresh screens start out clickable.
        QVERIFY(screen->isCanClick());
        // Real module screens decide for themselves when they are busy; their own tests say.
        if (auto* placeholder = dynamic_cast<PlaceholderScreen*>(screen.get())) {
            // Asking a placeholder to be busy only takes effect for modules not marked alwaysFree.
            placeholder->setCanClick(false);
            QCOMPARE(screen->isCanClick(), alwaysFree);
        }
    }

    void factoryMakesNothingForOtherIds() {
        // One below and one past the ten valid ids, 0 to 9.
        QVERIFY(!ModuleList::makeScreen(-1));
        QVERIFY(!ModuleList::makeScreen(10));
    }
};

QTEST_MAIN(SidebarTest)
#include "SidebarTest.moc"
