#include "memory/TaskManagerViewController.h"

#include "memory/TaskManagerModel.h"
#include "support/LiveProcesses.h"
#include "ui/ImageCheckBox.h"
#include "ui/MLCircularIndicator.h"

#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {

// The application's name carries the ".app" the list leaves out.
struct Fixture : LiveProcesses {
    Fixture() : LiveProcesses("Probe.app") {}
};

QList<int> pids(const TaskManagerViewController& screen) {
    QList<int> listed;
    for (const auto& row : screen.list().allApplications()) {
        listed << row.pID;
    }
    return listed;
}

QString cell(const TaskManagerViewController& screen, int row, int column) {
    return screen.listTableView()->model()->index(row, column).data().toString();
}

QString header(const TaskManagerViewController& screen) {
    return screen.selectAllButton()->image();
}

int rowOf(const TaskManagerViewController& screen, pid_t pid) {
    return static_cast<int>(pids(screen).indexOf(pid));
}

} // namespace

class TaskManagerViewControllerTest : public QObject {
    Q_OBJECT
private slots:
    void listsApplicationsAsTheyStartAndEnd() {
        Fixture fixture;
        auto first = fixture.start();
        auto second = fixture.start();
        TaskManagerViewController screen;
        QCOMPARE(screen.timer()->interval(), 5000);
        QVERIFY(screen.timer()->isActive());
        QTRY_COMPARE(pids(screen), (QList<int>{first->pid(), second->pid()}));
        QCOMPARE(cell(screen, 0, TaskManagerModel::Name), QStringLiteral("Probe"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d%$"))
                    .match(cell(screen, 0, TaskManagerModel::Cpu))
                    .hasMatch());
        QVERIFY(cell(screen, 0, TaskManagerModel::Size).endsWith(QStringLiteral("MB")) ||
                cell(screen, 0, TaskManagerModel::Size).endsWith(QStringLiteral("KB")));
        QVERIFY(!cell(screen, 0, TaskManagerModel::Time).isEmpty());
        QVERIFY(!cell(screen, 0, TaskManagerModel::Memroy).isEmpty());

        // A new application comes last; one that ends leaves at the next check.
        screen.selectListButton(1);
        auto third = fixture.start();
        first.reset();
        screen.changeCpuAndMemory();
        QTRY_COMPARE(pids(screen), (QList<int>{second->pid(), third->pid()}));
        QVERIFY(screen.list().allApplications()[0].bIsSelected);
        QVERIFY(!cell(screen, 1, TaskManagerModel::Cpu).isEmpty());
    }

    void ticksQuitAndRefresh() {
        Fixture fixture;
        auto a = fixture.start();
        auto b = fixture.start();
        auto c = fixture.start();
        TaskManagerViewController screen;
        QTRY_COMPARE(pids(screen).size(), 3);
        QCOMPARE(header(screen), QStringLiteral("unsel"));
        QVERIFY(!screen.mainButton()->isEnabled());

        screen.selectAllButton()->click();
        QCOMPARE(header(screen), QStringLiteral("sel"));
        QVERIFY(screen.mainButton()->isEnabled());
        screen.selectListButton(rowOf(screen, b->pid()));
        QCOMPARE(header(screen), QStringLiteral("halfsel"));

        screen.mainButton()->click();
        QCOMPARE(pids(screen), QList<int>{b->pid()});
        QCOMPARE(header(screen), QStringLiteral("unsel"));
        QVERIFY(!screen.mainButton()->isEnabled());
        QVERIFY(a->waitForExit(5000));
        QVERIFY(c->waitForExit(5000));
        QVERIFY(!b->waitForExit(100));

        screen.selectListButton(0);
        screen.refButton()->click();
        QTRY_COMPARE(pids(screen), QList<int>{b->pid()});
        QVERIFY(!screen.list().allApplications()[0].bIsSelected);
        QCOMPARE(header(screen), QStringLiteral("unsel"));
    }

    void keysTickAndQuit() {
        Fixture fixture;
        auto child = fixture.start();
        TaskManagerViewController screen;
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QTRY_COMPARE(pids(screen), QList<int>{child->pid()});
        screen.listTableView()->setFocus();
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Down);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Space);
        QCOMPARE(header(screen), QStringLiteral("sel"));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QVERIFY(child->waitForExit(5000));
        QVERIFY(pids(screen).isEmpty());
    }

    void sampleShowsFiguresInDecimalUnits() {
        TempTree tree;
        TaskManagerViewController screen;
        screen.screenshotPages().front().show();
        QCOMPARE(cell(screen, 2, TaskManagerModel::Name), QStringLiteral("LibreOffice Writer"));
        QCOMPARE(cell(screen, 2, TaskManagerModel::Memroy), QStringLiteral("4.29 GB"));
        QCOMPARE(cell(screen, 2, TaskManagerModel::Size), QStringLiteral("254.80 MB"));
        QCOMPARE(cell(screen, 2, TaskManagerModel::Cpu), QStringLiteral("2.1%"));
        QCOMPARE(cell(screen, 2, TaskManagerModel::Time), QStringLiteral("20:10"));
        QCOMPARE(header(screen), QStringLiteral("halfsel"));
    }
};

QTEST_MAIN(TaskManagerViewControllerTest)
#include "TaskManagerViewControllerTest.moc"
