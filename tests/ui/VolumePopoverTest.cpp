/*
 * Tests VolumePopover against a RecordingAudioOutput installed through ScopedPlatform. Opening
 * reads the level without writing it. Slider moves become volume and mute writes. The mute button
 * drops the output to its lowest level, and leaving the popover notifies the delegate. The rows
 * show the slider counts ticks where 0.5 is 5000 and 4200 writes 0.42. shows compares a button's
 * icon with ModuleStyle's fixed icon of a given name.
 */
#include "ui/VolumePopover.h"

#include "fakes/devices/RecordingAudioOutput.h"
#include "platform/base/PlatformServices.h"
#include "support/ScopedPlatform.h"
#include "ui/ModuleStyle.h"
#include "ui/VolumePopoverDelegate.h"

#include <QPushButton>
#include <QSlider>
#include <QtTest>

namespace {

// Counts how often the popover reports that the mouse left it.
struct CountingHost : VolumePopoverDelegate {
    int exits = 0;
    void mouseExitForPopVC() override { ++exits; }
};

// Copies the current services and swaps only the audio output, so every other service stays as it
// was.
PlatformServices with(AudioOutput* output) {
    PlatformServices services = PlatformServices::current();
    services.audioOutput = output;
    return services;
}

// Compares rendered images at the button's icon size rather than icon objects, so an icon built
// separately from the same name still matches.
bool shows(QPushButton* button, const char* image) {
    const QSize size = button->iconSize();
    return button->icon().pixmap(size).toImage() ==
           ModuleStyle::fixedIcon(QString::fromLatin1(image), size).pixmap(size).toImage();
}

} // namespace

class VolumePopoverTest : public QObject {
    Q_OBJECT
private slots:
    void openingShowsTheVolumeWithoutWritingIt_data() {
        QTest::addColumn<double>("volume");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("image");
        QTest::newRow("half") << 0.5 << false << 5000 << QStringLiteral("ic_volume");
        // 0.005 would be 50 ticks, but a level below one percent shows 0 ticks and the disabled
        // icon.
        QTest::newRow("below one percent")
            << 0.005 << false << 0 << QStringLiteral("ic_volume_disable");
        // Muted output shows 0 ticks even though its level is 0.8.
        QTest::newRow("muted") << 0.8 << true << 0 << QStringLiteral("ic_volume_disable");
    }
    void openingShowsTheVolumeWithoutWritingIt() {
        QFETCH(double, volume);
        QFETCH(bool, muted);
        QFETCH(int, ticks);
        QFETCH(QString, image);
        RecordingAudioOutput output;
        output.answer = AudioOutput::Level{volume, muted};
        ScopedPlatform platform(with(&output));
        VolumePopover popover;
        // changeSondValue reads the level from the output; each test calls it before looking at
        // the slider.
        popover.changeSondValue();
        QCOMPARE(popover.findChild<QSlider*>(QStringLiteral("mySoundSlider"))->value(), ticks);
        QVERIFY(shows(popover.findChild<QPushButton*>(QStringLiteral("closeSoundButton")),
                      qPrintable(image)));
        // Opening must only read: no volume or mute write is recorded.
        QVERIFY(output.writes.empty());
    }

    void movingTheSliderSetsTheVolume_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("writes");
        QTest::addColumn<QString>("image");
        QTest::newRow("42") << 4200 << QStringLiteral("volume 0.42, mute off")
                            << QStringLiteral("ic_volume");
        // Moving to 0 does not mute. It writes the lowest level 0.001 and keeps mute off, yet the
        // icon still shows as disabled.
        QTest::newRow("0 keeps the output unmuted at the lowest level")
            << 0 << QStringLiteral("volume 0.001, mute off") << QStringLiteral("ic_volume_disable");
        // 5 ticks is 0.0005, which writes only "mute on" and no volume.
        QTest::newRow("0.05 mutes")
            << 5 << QStringLiteral("mute on") << QStringLiteral("ic_volume_disable");
    }
    void movingTheSliderSetsTheVolume() {
        QFETCH(int, ticks);
        QFETCH(QString, writes);
        QFETCH(QString, image);
        RecordingAudioOutput output;
        ScopedPlatform platform(with(&output));
        VolumePopover popover;
        popover.changeSondValue();
        popover.findChild<QSlider*>(QStringLiteral("mySoundSlider"))->setValue(ticks);
        QStringList written;
        // The recorded writes are joined with ", " so that a whole sequence compares as one
        // string.
        for (const auto& line : output.writes) {
            written << QString::fromStdString(line);
        }
        QCOMPARE(written.join(QStringLiteral(", ")), writes);
        QVERIFY(shows(popover.findChild<QPushButton*>(QStringLiteral("closeSoundButton")),
                      qPrintable(image)));
    }

    void theMuteButtonTurnsTheVolumeAllTheWayDown() {
        RecordingAudioOutput output;
        ScopedPlatform platform(with(&output));
        VolumePopover popover;
        popover.changeSondValue();
        auto* button = popover.findChild<QPushButton*>(QStringLiteral("closeSoundButton"));
        button->click();
        // The button produces the same writes as moving the slider to 0: lowest level first, then
        // mute off.
        QCOMPARE(output.writes, (std::vector<std::string>{"volume 0.001", "mute off"}));
        QCOMPARE(popover.findChild<QSlider*>(QStringLiteral("mySoundSlider"))->value(), 0);
        QVERIFY(shows(button, "ic_volume_disable"));
    }

    void leavingThePopoverTellsTheHost() {
        CountingHost host;
        VolumePopover popover;
        popover.setVolumePopoverDelegate(&host);
        // The Leave event is sent directly, so no pointer movement or shown window is needed.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&popover, &leave);
        QCOMPARE(host.exits, 1);
    }
};

QTEST_MAIN(VolumePopoverTest)
#include "VolumePopoverTest.moc"
