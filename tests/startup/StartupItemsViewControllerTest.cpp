#include "startup/StartupItemsViewController.h"

#include "startup/LoginItemPanel.h"
#include "startup/LoginItemsModel.h"
#include "support/TempTree.h"
#include "ui/UiText.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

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
        mine = tree.write("home/.config/autostart/mine.desktop",
                          "[Desktop Entry]\nType=Application\nName=Mine\nExec=sh\n");
        applet = tree.write("sysroot/etc/xdg/autostart/applet.desktop",
                            "[Desktop Entry]\nType=Application\nName=Applet\nExec=true\n");
    }
};

struct Screen {
    StartupItemsViewController screen;

    Screen() { screen.show(); }
    std::vector<std::string> names() const {
        std::vector<std::string> shown;
        for (const auto& item : screen.list().allItems()) {
            shown.push_back(item.name + (item.bIsSelected ? " (hidden)" : ""));
        }
        return shown;
    }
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
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    }
    QString cell(const std::string& name, int column, int role = Qt::DisplayRole) const {
        return screen.tableView()->model()->index(row(name), column).data(role).toString();
    }
};

using Names = std::vector<std::string>;

// A key to the focused widget, as the user types it.
void press(Qt::Key key) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), key);
}

} // namespace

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
};

void StartupItemsViewControllerTest::hideTwiceReturnsToTheFirstStateThroughTwoNotifications() {
    StartupHome home;
    Screen view;
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine"}));
    QCOMPARE(view.cell("Mine", LoginItemsModel::Hide, Qt::AccessibleTextRole),
             QStringLiteral("Mine: not hidden"));
    const std::string before = textOf(home.mine);

    view.clickCell("Mine", LoginItemsModel::Hide);
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine (hidden)"}));
    QVERIFY(textOf(home.mine).find("Hidden=true\nX-GNOME-Autostart-enabled=false\n") !=
            std::string::npos);
    view.clickCell("Mine", LoginItemsModel::Hide);
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine"}));
    QVERIFY(textOf(home.mine).find("Hidden=false") != std::string::npos);
    QVERIFY(textOf(home.mine).ends_with(before.substr(std::string("[Desktop Entry]\n").size())));
}

void StartupItemsViewControllerTest::aSystemItemIsHiddenByAUserCopyAndNeverRemoved() {
    StartupHome home;
    const std::string systemText = textOf(home.applet);
    Screen view;
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine"}));
    QCOMPARE(view.cell("Applet", LoginItemsModel::Name), QStringLiteral("Applet\nSystem item"));

    view.clickCell("Applet", LoginItemsModel::Remove);
    QTRY_COMPARE(view.screen.messageLabel()->text(),
                 QStringLiteral("Applet is started for every user of this computer, so it "
                                "cannot be removed; hide it instead."));
    QVERIFY(fs::exists(home.applet));

    view.clickCell("Applet", LoginItemsModel::Hide);
    QTRY_VERIFY(view.names() == (Names{"Applet (hidden)", "Mine"}));
    QCOMPARE(textOf(home.applet), systemText);
    QVERIFY(fs::exists(home.tree.home() / ".config/autostart/applet.desktop"));

    view.clickCell("Mine", LoginItemsModel::Remove);
    QTRY_VERIFY(view.names() == Names{"Applet (hidden)"});
    QVERIFY(!fs::exists(home.mine));
    QCOMPARE(view.screen.messageLabel()->text(), QString());
}

void StartupItemsViewControllerTest::addingTakesAFolderButNothingListedAlready() {
    StartupHome home;
    const auto projects = home.tree.mkdir("home/Projects");
    Screen view;
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine"}));
    const std::string sh = view.screen.list().allItems()[1].path;

    view.screen.addChosenPath(UiText::fromStd(sh));
    view.screen.addChosenPath(UiText::fromStd(projects.string()));
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine", "Projects"}));
    QCOMPARE(view.cell("Projects", LoginItemsModel::Kind), QString());
    QCOMPARE(view.screen.list().allItems()[2].image, std::string("folder"));
    QCOMPARE(view.screen.list().allItems()[2].path, projects.string() + "/");
    // Only the folder's entry was written.
    int entries = 0;
    for ([[maybe_unused]] const auto& each :
         fs::directory_iterator(home.tree.home() / ".config/autostart")) {
        ++entries;
    }
    QCOMPARE(entries, 2);
}

void StartupItemsViewControllerTest::aChangeFromOutsideShowsWithinASecond() {
    TempTree tree;
    Screen view;
    QTest::qWait(100);
    QVERIFY(view.names().empty());
    // The autostart folder does not exist yet: its creation is noticed too.
    tree.write("home/.config/autostart/late.desktop",
               "[Desktop Entry]\nType=Application\nName=Late\nExec=sh\n");
    QTRY_VERIFY_WITH_TIMEOUT(view.names() == Names{"Late"}, 1000);
    fs::remove(tree.home() / ".config/autostart/late.desktop");
    QTRY_VERIFY_WITH_TIMEOUT(view.names().empty(), 1000);
}

void StartupItemsViewControllerTest::thePanelStartsInTheApplicationsFolderAndTakesAFolder() {
    StartupHome home;
    const auto applications = home.tree.mkdir("sysroot/usr/share/applications");
    const auto music = home.tree.mkdir("home/Music");
    Screen view;
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine"}));
    QTest::mouseClick(view.screen.addButton(), Qt::LeftButton);
    LoginItemPanel* panel = view.screen.panel();
    QVERIFY(panel != nullptr);
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(panel->directory().absolutePath(), UiText::fromStd(applications.string()));
    QCOMPARE(panel->labelText(QFileDialog::Accept), QStringLiteral("add"));
    panel->setDirectory(UiText::fromStd(home.tree.home().string()));
    panel->selectFile(UiText::fromStd(music.string()));
    panel->accept();
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine", "Music"}));
    QVERIFY(view.screen.panel() == nullptr);
}

void StartupItemsViewControllerTest::theKeyboardHidesAndRemoves() {
    StartupHome home;
    Screen view;
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine"}));
    view.screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view.screen));
    view.screen.tableView()->setFocus();
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QCOMPARE(view.screen.tableView()->currentIndex().row(), 1);
    press(Qt::Key_Space);
    QTRY_VERIFY(view.names() == (Names{"Applet", "Mine (hidden)"}));
    press(Qt::Key_Delete);
    QTRY_VERIFY(view.names() == Names{"Applet"});
    QVERIFY(!fs::exists(home.mine));
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view.screen.addButton());
}

void StartupItemsViewControllerTest::aLinkedAutostartFolderIsListedAndLeftAsItIs() {
    TempTree tree;
    const std::string text = "[Desktop Entry]\nType=Application\nName=Mine\nExec=sh\n";
    const auto mine = tree.write("home/dotfiles/autostart/mine.desktop", text);
    tree.symlink(mine.parent_path().string(), "home/.config/autostart");
    Screen view;
    QTRY_VERIFY(view.names() == Names{"Mine"});
    const QString refusal = QStringLiteral("The autostart folder is a link to ") +
                            UiText::fromStd(mine.parent_path().string()) +
                            QStringLiteral("; Tidewell changes only a real folder");
    for (const int column : {LoginItemsModel::Hide, LoginItemsModel::Remove}) {
        view.screen.messageLabel()->clear();
        view.clickCell("Mine", column);
        QTRY_COMPARE(view.screen.messageLabel()->text(), refusal);
    }
    QCOMPARE(textOf(mine), text);
    QVERIFY(view.names() == Names{"Mine"});
}

QTEST_MAIN(StartupItemsViewControllerTest)
#include "StartupItemsViewControllerTest.moc"
