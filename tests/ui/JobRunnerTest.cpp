/*
 * Tests JobRunner, which runs a job away from the calling thread and passes it a stop token and a
 * Post callback. The tests check three things. Work the job posts runs on the thread the test runs
 * on. Destroying the runner and its owner while the job is blocked neither waits nor delivers
 * later posts. A second start asks the running job to stop.
 */
#include "ui/JobRunner.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <future>
#include <memory>

class JobRunnerTest : public QObject {
    Q_OBJECT
private slots:
    void postsRunOnTheOwnersThread() {
        QObject owner;
        JobRunner runner(&owner);
        QThread* ranOn = nullptr;
        int reports = 0;
        runner.start([&](std::stop_token, const JobRunner::Post& post) {
            for (int i = 0; i < 3; ++i) {
                post([&] {
                    ++reports;
                    ranOn = QThread::currentThread();
                });
            }
        });
        // Posts are queued rather than run at once, so QTRY_COMPARE spins the event loop until all
        // three have arrived.
        QTRY_COMPARE(reports, 3);
        QCOMPARE(ranOn, QThread::currentThread());
    }

    // The owner goes while its job is held up (as by a password prompt): its destruction
    // does not wait, and what the job posts afterwards reaches nothing.
    void anOwnerThatWentHearsNothingAndNeverWaits() {
        std::promise<void> release;
        std::promise<void> posted;
        // Held in a shared_ptr so that the posted lambda would still write to live memory if it
        // ever ran after this scope.
        auto reached = std::make_shared<std::atomic<bool>>(false);
        {
            auto owner = std::make_unique<QObject>();
            auto runner = std::make_unique<JobRunner>(owner.get());
            runner->start([released = release.get_future().share(), &posted,
                           reached](std::stop_token stop, const JobRunner::Post& post) {
                released.wait();
                post([reached] { *reached = true; });
                posted.set_value();
                (void)stop;
            });
            // Both resets happen while the job is still blocked on release, so returning from them
            // shows that destruction did not wait for the job.
            runner.reset();
            owner.reset();
        }
        release.set_value();
        // The test first waits until the job has posted, then processes events, so a queued post
        // would have had its chance to run before reached is checked.
        posted.get_future().wait();
        QCoreApplication::processEvents();
        QTest::qWait(0);
        QVERIFY(!*reached);
    }

    void aNewStartAsksTheRunningJobToStop() {
        QObject owner;
        JobRunner runner(&owner);
        std::promise<bool> sawStop;
        runner.start([&](std::stop_token stop, const JobRunner::Post&) {
            while (!stop.stop_requested()) {
                QThread::msleep(1);
            }
            sawStop.set_value(true);
        });
        // The second job is empty. sawStop's get blocks until the first job has seen its stop
        // request and left its loop.
        runner.start([](std::stop_token, const JobRunner::Post&) {});
        QVERIFY(sawStop.get_future().get());
        runner.wait();
        QVERIFY(!runner.isRunning());
    }
};

QTEST_MAIN(JobRunnerTest)
#include "JobRunnerTest.moc"
