/*
 * Tests the task manager screen. It lists applications started through LiveProcesses and runs a
 * 5000 ms timer and changeCpuAndMemory() to refresh. It shows overall CPU and memory from proc
 * files under a TempTree, and closes ticked applications through a QuestionDialog and a settable
 * Quitter. Measuring and quitting end asynchronously, so tests poll with QTRY until the list
 * changes or isMeasuring() or isQuitting() clears. Tests that need no live processes use the first
 * screenshot page, whose four rows carry fixed figures.
 */
#include "memory/gui/TaskManagerViewController.h"

#include "memory/gui/TaskManagerModel.h"
#include "support/AccessibleTicks.h"
#include "support/LiveProcesses.h"
#include "support/TempTree.h"
#include "ui/CircularIndicator.h"
#include "ui/ImageCheckBox.h"
#include "ui/QuestionDialog.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <mutex>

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
    // Reads a cell's display text through the table's model, so it sees what the view shows.
    return screen.listTableView()->model()->index(row, column).data().toString();
}

QString header(const TaskManagerViewController& screen) {
    return screen.selectAllButton()->image();
}

QString headerText(const TaskManagerViewController& screen, int column) {
    return screen.listTableView()->model()->headerData(column, Qt::Horizontal).toString();
}

// Writes down the applications a quit would end, from whichever thread asks.
struct RecordingQuitter {
    // The mutex and the names sit behind shared pointers, so every copy of the quitter and the
    // recorder itself share one list for as long as any copy lives.
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    std::shared_ptr<QStringList> names = std::make_shared<QStringList>();
    TaskManagerViewController::Quitter quitter() const {
        return [mutex = mutex, names = names](const RunningApplications::Application& app) {
            const std::lock_guard lock(*mutex);
            *names << QString::fromStdString(app.name);
            // Returning true reports each quit as done.
            return true;
        };
    }
    QStringList quit() const {
        const std::lock_guard lock(*mutex);
        return *names;
    }
};

int rowOf(const TaskManagerViewController& screen, pid_t pid) {
    // Gives -1 when the PID is not listed.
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
        QAbstractItemModelTester rules{screen.listTableView()->model(),
                                       QAbstractItemModelTester::FailureReportingMode::QtTest};
        QCOMPARE(screen.timer()->interval(), 5000);
        QVERIFY(screen.timer()->isActive());
        // Rows appear in the order the processes started.
        QTRY_COMPARE(pids(screen), (QList<int>{first->pid(), second->pid()}));
        QCOMPARE(cell(screen, 0, TaskManagerModel::Name), QStringLiteral("Probe"));
        // CPU shows one decimal and a percent sign, such as 2.1%.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d%$"))
                    .match(cell(screen, 0, TaskManagerModel::Cpu))
                    .hasMatch());
        QVERIFY(cell(screen, 0, TaskManagerModel::Size).endsWith(QStringLiteral("MB")) ||
                cell(screen, 0, TaskManagerModel::Size).endsWith(QStringLiteral("KB")));
        QVERIFY(!cell(screen, 0, TaskManagerModel::Time).isEmpty());
        QVERIFY(!cell(screen, 0, TaskManagerModel::Memroy).isEmpty());

        // A new application comes last; one that ends leaves at the next check.
        screen.selectListButton(1);
        // Row 1, the second process, is ticked before the first ends, so after the check its tick
        // moves with it to row 0.
        auto third = fixture.start();
        first.reset();
        screen.changeCpuAndMemory();
        QTRY_COMPARE(pids(screen), (QList<int>{second->pid(), third->pid()}));
        QVERIFY(screen.list().allApplications()[0].bIsSelected);
        QVERIFY(!cell(screen, 1, TaskManagerModel::Cpu).isEmpty());
    }

    void overallFiguresFollowTheMachine() {
        TempTree tree;
        // Each write gives cpu0 and cpu1 the same four counters and leaves the aggregate cpu line
        // at zero, so the figure comes from the per-processor lines.
        const auto writeStat = [&tree](const std::string& columns) {
            tree.write("sysroot/proc/stat",
                       "cpu  0 0 0 0\ncpu0 " + columns + "\ncpu1 " + columns + "\nbtime 1\n");
        };
        writeStat("100 0 100 800");
        tree.write("sysroot/proc/meminfo",
                   "MemTotal: 8388608 kB\nMemFree: 2097152 kB\nMemAvailable: 6291456 kB\n");
        tree.write("sysroot/proc/vmstat", "pgpgin 0\n");
        TaskManagerViewController screen;
        // From 100 0 100 800 to 150 0 150 900 each processor adds 100 busy ticks and 100 idle, so
        // 50 %. The memory figure of 25 % is 2097152 of 8388608 kB.
        writeStat("150 0 150 900");
        screen.changeCpuAndMemory();
        QTRY_COMPARE(screen.cpuLabel()->text(), QStringLiteral("50.0%"));
        QCOMPARE(screen.memoryLabel()->text(), QStringLiteral("25.0%"));
        QCOMPARE(screen.cpuLabel()->palette().color(QPalette::WindowText), QColor(63, 218, 128));

        // Busier than half: the warning colour. A CPU line that cannot be read keeps the label.
        writeStat("300 0 300 900");
        // From 150 0 150 900 to 300 0 300 900 each processor adds 300 busy ticks and no idle, so
        // 100 %; above half the label turns to the warning colour.
        screen.changeCpuAndMemory();
        QTRY_COMPARE(screen.cpuLabel()->text(), QStringLiteral("100.0%"));
        QCOMPARE(screen.cpuLabel()->palette().color(QPalette::WindowText), QColor(255, 106, 93));
        tree.write("sysroot/proc/stat", "intr 0\n");
        screen.changeCpuAndMemory();
        // Waits for the failed measurement to end and delivers any posted update, so the check
        // sees the final label.
        QTRY_VERIFY(!screen.isMeasuring());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(screen.cpuLabel()->text(), QStringLiteral("100.0%"));
    }

    void ticksQuitAndRefresh() {
        Fixture fixture;
        auto a = fixture.start();
        auto b = fixture.start();
        auto c = fixture.start();
        TaskManagerViewController screen;
        QAbstractItemModelTester rules{screen.listTableView()->model(),
                                       QAbstractItemModelTester::FailureReportingMode::QtTest};
        QTRY_COMPARE(pids(screen).size(), 3);
        QCOMPARE(header(screen), QStringLiteral("unsel"));
        QVERIFY(!screen.mainButton()->isEnabled());

        // Ticking every row enables the main button.
        screen.selectAllButton()->click();
        QCOMPARE(header(screen), QStringLiteral("sel"));
        QVERIFY(screen.mainButton()->isEnabled());
        screen.selectListButton(rowOf(screen, b->pid()));
        QCOMPARE(header(screen), QStringLiteral("halfsel"));
        // Expects x for each ticked row and - at b's row, wherever b sits.
        QString ticks = QStringLiteral("xxx");
        ticks[rowOf(screen, b->pid())] = QLatin1Char('-');
        QCOMPARE(accessibleTicks(*screen.listTableView(), TaskManagerModel::ChcekBox, 3), ticks);

        screen.mainButton()->click();
        QVERIFY(screen.openQuestion() != nullptr);
        screen.openQuestion()->actButton()->click();
        // Acting removes a's and c's rows at once, before the processes have exited.
        QCOMPARE(pids(screen), QList<int>{b->pid()});
        QCOMPARE(header(screen), QStringLiteral("unsel"));
        QVERIFY(!screen.mainButton()->isEnabled());
        QVERIFY(a->waitForExit(5000));
        QVERIFY(c->waitForExit(5000));
        QVERIFY(!b->waitForExit(100));

        screen.selectListButton(0);
        // Refresh keeps b's row but drops its tick.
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
        // A null widget sends each key to the focused widget: Down moves onto the one row and
        // Space ticks it.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Down);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Space);
        QCOMPARE(header(screen), QStringLiteral("sel"));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        // Enter asks; a second Enter keeps the application.
        QPointer<QuestionDialog> question = screen.openQuestion();
        QVERIFY(question);
        QVERIFY(QTest::qWaitForWindowActive(question));
        // With the question active, Return keeps the application: the dialog closes and the child
        // still runs 200 ms later.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QTRY_VERIFY(question.isNull());
        QVERIFY(!child->waitForExit(200));
        QCOMPARE(pids(screen), QList<int>{child->pid()});
        screen.mainButton()->click();
        screen.openQuestion()->actButton()->click();
        QVERIFY(child->waitForExit(5000));
        QVERIFY(pids(screen).isEmpty());
    }

    void sampleShowsFiguresInDecimalUnits() {
        TempTree tree;
        TaskManagerViewController screen;
        // The sample page fills the rows without live processes; sizes use 1000-based units with
        // two decimals, and the sample starts half-ticked.
        screen.screenshotPages().front().show();
        QCOMPARE(cell(screen, 2, TaskManagerModel::Name), QStringLiteral("LibreOffice Writer"));
        // What the application holds is "Memory"; its virtual size is only reserved.
        QCOMPARE(headerText(screen, TaskManagerModel::Size), QStringLiteral("Memory"));
        QCOMPARE(cell(screen, 2, TaskManagerModel::Size), QStringLiteral("254.80 MB"));
        QCOMPARE(headerText(screen, TaskManagerModel::Memroy), QStringLiteral("Virtual Size"));
        QCOMPARE(cell(screen, 2, TaskManagerModel::Memroy), QStringLiteral("4.29 GB"));
        QCOMPARE(cell(screen, 2, TaskManagerModel::Cpu), QStringLiteral("2.1%"));
        QCOMPARE(cell(screen, 2, TaskManagerModel::Time), QStringLiteral("20:10"));
        QCOMPARE(header(screen), QStringLiteral("halfsel"));
    }

    void closeAsksNamingTheApplicationsFirst() {
        const struct {
            QList<int> ticked; // rows of the sample: Firefox, Files, LibreOffice Writer, Terminal
            const char* question;
        } cases[] = {
            {{2}, "Close 1 application?\nLibreOffice Writer"},
            {{0, 1, 2, 3}, "Close 4 applications?\nFirefox\nFiles\nLibreOffice Writer\nTerminal"},
        };
        for (const auto& c : cases) {
            TempTree tree;
            TaskManagerViewController screen;
            RecordingQuitter quitter;
            screen.setQuitter(quitter.quitter());
            screen.screenshotPages().front().show();
            // Toggles each of the four sample rows whose tick differs from the wanted set.
            for (int row = 0; row < 4; ++row) {
                if (screen.list().allApplications()[static_cast<std::size_t>(row)].bIsSelected !=
                    c.ticked.contains(row)) {
                    screen.selectListButton(row);
                }
            }
            screen.mainButton()->click();
            QPointer<QuestionDialog> question = screen.openQuestion();
            QVERIFY(question);
            QCOMPARE(question->questionLabel()->text(), QString::fromLatin1(c.question));
            QCOMPARE(question->warningLabel()->text(),
                     QStringLiteral("Work not saved in these applications may be lost."));
            QCOMPARE(question->actButton()->text(), QStringLiteral("Close"));

            // Cancel ends nothing and keeps every row and tick.
            question->cancelButton()->click();
            QTRY_VERIFY(question.isNull());
            QTRY_VERIFY(!screen.isQuitting());
            QVERIFY(quitter.quit().isEmpty());
            QCOMPARE(screen.list().allApplications().size(), 4u);
            QVERIFY(screen.mainButton()->isEnabled());

            // Until the second answer nothing is quit. After it, the ticked rows leave the list at
            // once, while the recorder's calls may come later, hence the QTRY.
            screen.mainButton()->click();
            QVERIFY(quitter.quit().isEmpty());
            screen.openQuestion()->actButton()->click();
            QCOMPARE(screen.list().allApplications().size(),
                     static_cast<std::size_t>(4 - c.ticked.size()));
            QTRY_COMPARE(quitter.quit().size(), c.ticked.size());
        }
    }

    void aLongListNamesFiveAndCountsTheRest() {
        Fixture fixture;
        std::vector<std::unique_ptr<SpawnedChild>> children;
        children.reserve(7);
        for (int i = 0; i < 7; ++i) {
            children.push_back(fixture.start());
        }
        TaskManagerViewController screen;
        QTRY_COMPARE(pids(screen).size(), 7);
        screen.setAllSelectOrNoSelect();
        // quitQuestion(nullptr) returns the dialog for seven ticked rows, which names five and
        // counts the other two; the unique_ptr deletes it.
        std::unique_ptr<QuestionDialog> question(screen.quitQuestion(nullptr));
        QCOMPARE(question->questionLabel()->text(),
                 QStringLiteral("Close 7 applications?\nProbe\nProbe\nProbe\nProbe\nProbe\n"
                                "and 2 more"));
    }
};

// QTEST_MAIN creates the application object the widgets need; the moc include builds the Q_OBJECT
// slots declared in this source file.
QTEST_MAIN(TaskManagerViewControllerTest)
#include "TaskManagerViewControllerTest.moc"
