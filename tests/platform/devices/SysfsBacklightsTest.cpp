/*
 * Tests SysfsBacklights reading backlight folders under the tree's sysroot and writing through a
 * fake logind. Displays are expected in type order (firmware, then platform, then raw), brightness
 * as brightness divided by max_brightness, and writes as raw device steps sent to logind.
 */
#include "platform/devices/SysfsBacklights.h"

#include "fakes/devices/FakeLogind.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace {

// Writes the three sysfs files a backlight folder needs; brightness and max carry their own
// newlines as given.
void addBacklight(TempTree& tree, const std::string& name, const char* type, const char* brightness,
                  const char* max) {
    const std::string folder = "sysroot/sys/class/backlight/" + name + "/";
    tree.write(folder + "type", std::string(type) + "\n");
    tree.write(folder + "brightness", brightness);
    tree.write(folder + "max_brightness", max);
}

} // namespace

TEST(SysfsBacklights, ListsFirmwareThenPlatformThenRawAndReadsFractions) {
    TempTree tree;
    addBacklight(tree, "acpi_video0", "raw", "5\n", "10\n");
    addBacklight(tree, "intel_backlight", "firmware", "19200\n", "96000\n");
    addBacklight(tree, "dell_backlight", "platform", "15\n", "15\n");
    // Listed like any raw backlight, even though its fraction cannot be read.
    addBacklight(tree, "broken", "raw", "7\n", "0\n");
    SysfsBacklights backlights;
    EXPECT_EQ(backlights.displays(), (std::vector<std::string>{"intel_backlight", "dell_backlight",
                                                               "acpi_video0", "broken"}));
    // 19200 / 96000 = 0.2.
    EXPECT_DOUBLE_EQ(*backlights.brightness("intel_backlight"), 0.2);
    EXPECT_DOUBLE_EQ(*backlights.brightness("dell_backlight"), 1.0);
    EXPECT_FALSE(backlights.brightness("broken")) << "a maximum of 0 answers nothing";
    EXPECT_FALSE(backlights.brightness("absent"));
}

TEST(SysfsBacklights, NoBacklightFolderMeansNoDisplays) {
    TempTree tree;
    EXPECT_TRUE(SysfsBacklights().displays().empty());
}

TEST(SysfsBacklights, WritesThroughLogindInTheDevicesOwnSteps) {
    TempTree tree;
    addBacklight(tree, "intel_backlight", "firmware", "19200\n", "96000\n");
    FakeLogind logind(tree, "--sysfs " + (tree.sysroot() / "sys/class").string());
    if (!logind.running()) {
        GTEST_SKIP() << "the fake logind needs dbus-daemon and python3-dbus";
    }
    SysfsBacklights backlights;
    EXPECT_EQ(backlights.setBrightness("intel_backlight", 0.5), "");
    // 0.5 of a maximum of 96000 is 48000 steps, the value that reaches logind.
    EXPECT_EQ(logind.calls(), "SetBrightness backlight intel_backlight 48000\n");
    // Reading back 0.5 shows the write reached the brightness file the reader uses.
    EXPECT_DOUBLE_EQ(*backlights.brightness("intel_backlight"), 0.5);
    // With no max_brightness file no step count can be worked out, and that reason is returned as
    // text.
    EXPECT_EQ(backlights.setBrightness("absent", 0.5), "no maximum brightness");
}
