/*
 * Checks that the main window fits on the screen it opens on. It tests the placement rule
 * WindowFit::fit against hand-worked rectangles, then real windows launched through ShellFixture
 * on named test screens, then the refit when a screen's available area changes. The on-screen
 * checks need the listed test screens to be present. They compare global rectangles built by
 * globalRect with each screen's available geometry. The scrolling checks move the window's scroll
 * area to its ends and test that content corners land inside the viewport.
 */
#include "shell/MainWindow.h"

#include "ShellFixture.h"
#include "shell/MainContentView.h"
#include "shell/TitleBar.h"
#include "shell/TitleBarButton.h"
#include "shell/WindowFit.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>
#include <optional>

// Lets the optional top-left travel as a data column; an empty optional asks fit to centre the
// window.
Q_DECLARE_METATYPE(std::optional<QPoint>)

namespace {
// Linear search over the screens the application knows; null when no screen has that name, which
// the test turns into a failure with a hint.
QScreen* screenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) {
            return screen;
        }
    }
    return nullptr;
}

// Maps the widget's origin to global coordinates and keeps its size, so the result compares
// directly with a screen's available geometry, which is also global.
QRect globalRect(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint()), widget->size()};
}

// Whether the content's point shows in the scroll area's viewport after scrolling both bars
// to value (minimum or maximum).
bool showsAfterScrolling(QScrollArea* area, QPoint point, bool toEnd) {
    // Both bars are set before the mapping, so the check covers the corner reached by scrolling
    // horizontally and vertically together.
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        bar->setValue(toEnd ? bar->maximum() : bar->minimum());
    }
    QWidget* viewport = area->viewport();
    // mapTo takes the point from content coordinates into the viewport's, where the visible part
    // is exactly viewport->rect().
    return viewport->rect().contains(area->widget()->mapTo(viewport, point));
}
} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void fitKeepsTheWindowOnTheAvailableArea_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<std::optional<QPoint>>("topLeft");
        QTest::addColumn<QRect>("frame");
        // Empty optional: no previous position, so the window is centred.
        const std::optional<QPoint> centred;
        // The preferred 1090x642 on 1920x1080 leaves 830 and 438 spare, halved to 415 and 219.
        QTest::newRow("room to spare: centred")
            << QRect(0, 0, 1920, 1080) << centred << QRect(415, 219, 1090, 642);
        // Centring is relative to the area's own origin: 1920 + (1280 - 1090) / 2 = 2015 and 32 +
        // (688 - 642) / 2 = 55.
        QTest::newRow("second screen under a panel: centred on it")
            << QRect(1920, 32, 1280, 688) << centred << QRect(2015, 55, 1090, 642);
        // Height 642 exceeds 587 and is cut to it; width 1090 fits in 1093, and the 3 spare points
        // leave x at 2.
        QTest::newRow("1366x768 at 125% under a panel: shorter")
            << QRect(0, 27, 1093, 587) << centred << QRect(2, 27, 1090, 587);
        QTest::newRow("1400x900 at scale 2: the whole area")
            << QRect(3200, 0, 700, 450) << centred << QRect(3200, 0, 700, 450);
        QTest::newRow("kept where it stands")
            << QRect(0, 0, 1920, 1080) << std::optional(QPoint(100, 100))
            << QRect(100, 100, 1090, 642);
        // The kept position would overrun, so the frame is pushed back until its far edges meet
        // the area: 1920 - 1090 = 830 and 1080 - 642 = 438.
        QTest::newRow("past the right and bottom edges: pulled back")
            << QRect(0, 0, 1920, 1080) << std::optional(QPoint(1500, 900))
            << QRect(830, 438, 1090, 642);
        QTest::newRow("past the left and top edges: pulled back")
            << QRect(0, 0, 1920, 1080) << std::optional(QPoint(-300, -50))
            << QRect(0, 0, 1090, 642);
        // The size is clamped to 800x500; a frame that large only fits at the area's origin, so
        // the old position is dropped.
        QTest::newRow("area shrank under the window")
            << QRect(0, 0, 800, 500) << std::optional(QPoint(400, 300)) << QRect(0, 0, 800, 500);
        // An empty area sets no bound: the result is the preferred size at the origin.
        QTest::newRow("no screen known: preferred size")
            << QRect() << centred << QRect(0, 0, 1090, 642);
    }
    void fitKeepsTheWindowOnTheAvailableArea() {
        QFETCH(QRect, available);
        QFETCH(std::optional<QPoint>, topLeft);
        QFETCH(QRect, frame);
        // fit is called directly with no window, so these rows test the placement arithmetic
        // alone.
        QCOMPARE(WindowFit::fit(available, MainWindow::kPreferredSize, topLeft), frame);
    }

    // Screens of tests/shell/screens.json.
    void windowIsReachableOnEveryScreen_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QSize>("available");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<bool>("scrollsSideways");
        QTest::newRow("1920x1080") << "desktop" << QSize(1920, 1080) << false << false;
        QTest::newRow("1280x720") << "laptop" << QSize(1280, 720) << false << false;
        // Preferred height 642 exceeds 614, so the content scrolls vertically, while width 1090
        // still fits in 1093.
        QTest::newRow("1366x768 at 125%") << "small" << QSize(1093, 614) << true << false;
        // 700x450 here and 960x540 below are both smaller than 1090x642 in each direction, so both
        // bars show.
        QTest::newRow("1400x900 at scale 2") << "hidpi" << QSize(700, 450) << true << true;
        QTest::newRow("1920x1080 at scale 2") << "fullhd-scale2" << QSize(960, 540) << true << true;
    }
    void windowIsReachableOnEveryScreen() {
        QFETCH(QString, screen);
        QFETCH(QSize, available);
        QFETCH(bool, scrolls);
        QFETCH(bool, scrollsSideways);
        QScreen* target = screenNamed(screen);
        QVERIFY2(target != nullptr, "run with the screens of tests/shell/screens.json");
        const QRect area = target->availableGeometry();
        // Guards the screen setup itself, because a wrong available size would make every later
        // check meaningless.
        QCOMPARE(area.size(), available);
        ShellFixture shell;
        MainWindow* window = shell.delegate.window;
        // The screen is set before launching so that the first fit uses this screen's area.
        window->setScreen(target);

        shell.delegate.applicationDidFinishLaunching();
        // Window geometry is read only after the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // Each dimension is clamped on its own, e.g. 1090x642 bounded to 1093x614 gives 1090x614.
        QCOMPARE(window->size(), MainWindow::kPreferredSize.boundedTo(available));
        QVERIFY(area.contains(window->frameGeometry()));
        // The close button must stay reachable even when the window is clamped.
        QVERIFY(area.contains(globalRect(window->findChild<TitleBar*>()->closeButton())));
        QScrollArea* scrollArea = window->scrollArea();
        QVERIFY(area.contains(globalRect(scrollArea->viewport())));
        QCOMPARE(scrollArea->verticalScrollBar()->isVisible(), scrolls);
        QCOMPARE(scrollArea->horizontalScrollBar()->isVisible(), scrollsSideways);
        // The module area's bottom, where the round action button sits, its right side short
        // of the margin a vertical bar may cover, and its top.
        const QSize content = window->moduleView()->size();
        // Width that a vertical scroll bar covers at the right edge; the right-side point below is
        // kept left of it.
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        QVERIFY(showsAfterScrolling(scrollArea, {content.width() / 2, content.height() - 1}, true));
        QVERIFY(showsAfterScrolling(scrollArea, {content.width() - 1 - bar, content.height() - 1},
                                    true));
        // Scrolling back to the start must bring the top-left corner into view.
        QVERIFY(showsAfterScrolling(scrollArea, {0, 0}, false));
        // The sidebar never scrolls: every entry is in view.
        for (const auto& entry : shell.sidebar()->cellObjs) {
            // The entry name becomes the failure message, naming which entry fell off-screen.
            QVERIFY2(area.contains(globalRect(entry->CellCtl->view())),
                     qPrintable(entry->CellName));
        }
    }

    // Drives a refit by emitting the screen's signal by hand with a made-up area, leaving the real
    // screen unchanged.
    void windowRefitsWhenTheAvailableAreaChanges() {
        ShellFixture shell;
        shell.delegate.applicationDidFinishLaunching();
        MainWindow* window = shell.delegate.window;
        QCOMPARE(window->size(), MainWindow::kPreferredSize);

        const QRect smaller(0, 40, 800, 500);
        emit window->screen()->availableGeometryChanged(smaller);
        // The whole frame, position included, now equals the smaller area, as in the clamp rows of
        // fit.
        QCOMPARE(window->frameGeometry(), smaller);

        // Emitting the real area again must restore the preferred size, so the earlier shrink is
        // not kept.
        emit window->screen()->availableGeometryChanged(window->screen()->availableGeometry());
        QCOMPARE(window->size(), MainWindow::kPreferredSize);
        QVERIFY(window->screen()->availableGeometry().contains(window->frameGeometry()));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
