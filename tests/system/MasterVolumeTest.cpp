/*
 * Checks MasterVolume against a recording fake output, swapped in through ScopedPlatform, and
 * against a real PulseAudio null sink. The fake cases pin which writes setMasterVolume makes for
 * each volume, what getMasterVolume answers for each reported level, and which failures are
 * logged.
 */
#include "system/MasterVolume.h"

#include "fakes/devices/RecordingAudioOutput.h"
#include "platform/base/PlatformServices.h"
#include "platform/devices/PulseAudioOutput.h"
#include "support/LogCapture.h"
#include "support/NullSinkServer.h"
#include "support/ScopedPlatform.h"
#include "support/TempTree.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Copies the wired services and replaces only the audio output, so every other service stays as
// installed.
PlatformServices with(AudioOutput* output) {
    PlatformServices services = PlatformServices::current();
    services.audioOutput = output;
    return services;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(MasterVolume, SetMutesBelowTheMuteLevelAndIgnoresValuesOutsideTheRange) {
    struct Case {
        double volume;
        Lines writes;
    };
    // 0.0005 and below only mute, while 0.001 up to 1 set the volume and then unmute. Values
    // outside 0 to 1, and NaN, write nothing and log nothing.
    for (const Case& c : {
             Case{0.5, {"volume 0.5", "mute off"}},
             Case{1.0, {"volume 1", "mute off"}},
             Case{0.001, {"volume 0.001", "mute off"}},
             Case{0.0005, {"mute on"}},
             Case{0.0, {"mute on"}},
             Case{-0.1, {}},
             Case{1.01, {}},
             Case{std::nan(""), {}},
         }) {
        // Each case builds its own fake, platform and capture, so writes and lines never carry
        // across cases.
        RecordingAudioOutput output;
        ScopedPlatform platform(with(&output));
        LogCapture log;
        MasterVolume::setMasterVolume(c.volume);
        EXPECT_EQ(output.writes, c.writes) << c.volume;
        EXPECT_TRUE(log.lines().empty()) << c.volume;
    }
}

TEST(MasterVolume, FailuresAreLoggedAndTheUnmuteStillTried) {
    RecordingAudioOutput output;
    // Failing writes log one line per write with the device in hex, 0x2a, and the unmute is still
    // attempted after the volume write failed.
    output.writesSucceed = false;
    output.device = 0x2a;
    ScopedPlatform platform(with(&output));
    LogCapture log;
    MasterVolume::setMasterVolume(0.3);
    EXPECT_EQ(output.writes, (Lines{"volume 0.3", "mute off"}));
    EXPECT_EQ(log.lines(), (Lines{"Unable to set volume for device 0x2a",
                                  "Unable to set volume for device 0x2a"}));
}

TEST(MasterVolume, ReadsTheLevelAsTheSliderShouldShowIt) {
    struct Case {
        const char* name;
        std::uint32_t device;
        std::optional<AudioOutput::Level> answer;
        double volume;
        Lines log;
    };
    // A muted level reads as 0, and levels are clamped to 0..1 (1.5 gives 1, -0.2 gives 0). A
    // missing answer gives 0 with a log saying why: device 7 is logged as 0x7, device 0 as no
    // device found.
    for (const Case& c : {
             Case{"plain", 1, AudioOutput::Level{0.42, false}, 0.42, {}},
             Case{"muted", 1, AudioOutput::Level{0.42, true}, 0, {}},
             Case{"amplified", 1, AudioOutput::Level{1.5, false}, 1, {}},
             Case{"negative", 1, AudioOutput::Level{-0.2, false}, 0, {}},
             Case{"no answer", 7, std::nullopt, 0, {"No volume returned for device 0x7"}},
             Case{"no device", 0, std::nullopt, 0, {"Cannot find default output device!"}},
         }) {
        RecordingAudioOutput output;
        output.device = c.device;
        output.answer = c.answer;
        ScopedPlatform platform(with(&output));
        LogCapture log;
        EXPECT_DOUBLE_EQ(MasterVolume::getMasterVolume(), c.volume) << c.name;
        EXPECT_EQ(log.lines(), c.log) << c.name;
    }
}

TEST(MasterVolume, WithoutAnOutputSetChangesNothingAndSaysSo) {
    RecordingAudioOutput output;
    // With device 0 the set stops before any write and logs the missing device once.
    output.device = 0;
    ScopedPlatform platform(with(&output));
    LogCapture log;
    MasterVolume::setMasterVolume(0.5);
    EXPECT_TRUE(output.writes.empty());
    EXPECT_EQ(log.lines(), Lines{"Cannot find default output device!"});
}

TEST(MasterVolume, MutesAndRestoresARealNullSink) {
    TempTree tree;
    NullSinkServer server(tree);
    if (!server.running()) {
        GTEST_SKIP() << "pulseaudio is not installed or could not start";
    }
    PulseAudioOutput output;
    ScopedPlatform platform(with(&output));
    // 0.0005 mutes the sink, which then reads back as 0; 0.3 unmutes it and reads back within
    // 0.001.
    MasterVolume::setMasterVolume(0.0005);
    EXPECT_EQ(NullSinkServer::pactl("get-sink-mute @DEFAULT_SINK@"), "Mute: yes\n");
    EXPECT_EQ(MasterVolume::getMasterVolume(), 0);
    MasterVolume::setMasterVolume(0.3);
    EXPECT_EQ(NullSinkServer::pactl("get-sink-mute @DEFAULT_SINK@"), "Mute: no\n");
    EXPECT_NEAR(MasterVolume::getMasterVolume(), 0.3, 0.001);
}
