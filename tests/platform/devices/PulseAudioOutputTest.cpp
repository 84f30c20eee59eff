/*
 * Tests PulseAudioOutput against a pulseaudio server with a null sink started by NullSinkServer,
 * reading results back through pactl, and skips when the server cannot start. The second test also
 * checks that one adapter object outlives the server and finds a new one when it returns.
 */
#include "platform/devices/PulseAudioOutput.h"

#include "support/NullSinkServer.h"
#include "support/TempTree.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>

TEST(PulseAudioOutput, SetsAndReadsTheDefaultSinksVolumeAndMute) {
    TempTree tree;
    NullSinkServer server(tree);
    if (!server.running()) {
        GTEST_SKIP() << "pulseaudio is not installed or could not start";
    }
    PulseAudioOutput output;
    // 0 means no default device, so a nonzero id is required before anything else is tried.
    const std::uint32_t device = output.defaultDevice();
    ASSERT_NE(device, 0u);
    ASSERT_TRUE(output.setVolume(device, 0.42));
    // A volume of 0.42 shows in pactl's output as 42 percent.
    EXPECT_NE(NullSinkServer::pactl("get-sink-volume @DEFAULT_SINK@").find("/  42% /"),
              std::string::npos)
        << NullSinkServer::pactl("get-sink-volume @DEFAULT_SINK@");
    ASSERT_TRUE(output.setMute(device, true));
    EXPECT_EQ(NullSinkServer::pactl("get-sink-mute @DEFAULT_SINK@"), "Mute: yes\n");
    const auto level = output.level(device);
    ASSERT_TRUE(level);
    EXPECT_NEAR(level->volume, 0.42, 0.001);
    EXPECT_TRUE(level->muted);
    // An id 100 above the default names no sink, so level answers empty for it.
    EXPECT_FALSE(output.level(device + 100)) << "a sink that is not there";
}

// The adapter lives as long as the program; the sound server may not.
TEST(PulseAudioOutput, NoServerReadsAsNoDeviceAndAServerThatComesBackIsFound) {
    TempTree tree;
    PulseAudioOutput output;
    std::optional<NullSinkServer> server;
    server.emplace(tree);
    if (!server->running()) {
        GTEST_SKIP() << "pulseaudio is not installed or could not start";
    }
    EXPECT_NE(output.defaultDevice(), 0u);
    // Resetting the optional stops the server; from here every call must fail, and quickly.
    server.reset();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(output.defaultDevice(), 0u);
    EXPECT_FALSE(output.setVolume(1, 0.5));
    EXPECT_FALSE(output.setMute(1, true));
    EXPECT_FALSE(output.level(1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // Same adapter object, new server: defaultDevice must find it without a new adapter being
    // made.
    server.emplace(tree);
    ASSERT_TRUE(server->running());
    EXPECT_NE(output.defaultDevice(), 0u);
}
