/*
 * Checks the validators for values handed to outside commands. Each case pairs a check with a
 * value, many of them shaped like options, URLs of other schemes or strings with whitespace that
 * must fail, and isProcessId must accept 1 and refuse zero and negatives.
 */
#include "platform/base/CommandValues.h"

#include <gtest/gtest.h>

TEST(CommandValues, OnlyWellFormedValuesPass) {
    struct Case {
        bool (*check)(std::string_view);
        const char* value;
        bool passes;
    };
    // Flatpak IDs need at least three dot-separated elements, with none empty, none after a final
    // dot and none starting with a digit ("_7zip" passes, "7App" fails); hyphens are allowed. Snap
    // names are lowercase and may start with a digit, but must not end in '_'. Web addresses must
    // be http or https, with no space or newline.
    const Case cases[] = {
        {&CommandValues::isFlatpakAppId, "org.gnome.Fonts", true},
        {&CommandValues::isFlatpakAppId, "com.valvesoftware.Steam", true},
        {&CommandValues::isFlatpakAppId, "org._7zip.Seven-Zip", true},
        {&CommandValues::isFlatpakAppId, "--all", false},
        {&CommandValues::isFlatpakAppId, "--unused", false},
        {&CommandValues::isFlatpakAppId, "-org.example.App", false},
        {&CommandValues::isFlatpakAppId, "org.example", false},
        {&CommandValues::isFlatpakAppId, "org..example.App", false},
        {&CommandValues::isFlatpakAppId, "org.example.App.", false},
        {&CommandValues::isFlatpakAppId, "org.example.7App", false},
        {&CommandValues::isFlatpakAppId, "org.example/../../App", false},
        {&CommandValues::isFlatpakAppId, "org.example.App two", false},
        {&CommandValues::isFlatpakAppId, "", false},
        {&CommandValues::isSnapName, "spotify", true},
        {&CommandValues::isSnapName, "7zip", true},
        {&CommandValues::isSnapName, "firefox_beta2", true},
        {&CommandValues::isSnapName, "-h", false},
        {&CommandValues::isSnapName, "--help", false},
        {&CommandValues::isSnapName, "Spotify", false},
        {&CommandValues::isSnapName, "spotify_", false},
        {&CommandValues::isSnapName, "spotify_-h", false},
        {&CommandValues::isSnapName, "spot ify", false},
        {&CommandValues::isSnapName, "", false},
        {&CommandValues::isSessionId, "2", true},
        {&CommandValues::isSessionId, "c1", true},
        {&CommandValues::isSessionId, "--help", false},
        {&CommandValues::isSessionId, "1 2", false},
        {&CommandValues::isSessionId, "", false},
        {&CommandValues::isWebAddress, "https://example.org/latest.plist", true},
        {&CommandValues::isWebAddress, "http://127.0.0.1:8080/x", true},
        {&CommandValues::isWebAddress, "--config=/etc/passwd", false},
        {&CommandValues::isWebAddress, "file:///etc/passwd", false},
        {&CommandValues::isWebAddress, "https://example.org/a b", false},
        {&CommandValues::isWebAddress, "https://example.org/\n-K", false},
    };
    for (const Case& c : cases) {
        // Quoting the value in the message tells an empty value apart from one with spaces or a
        // newline.
        EXPECT_EQ(c.check(c.value), c.passes) << '"' << c.value << '"';
    }
    EXPECT_TRUE(CommandValues::isProcessId(1));
    for (const long long pid : {0LL, -1LL, -4242LL}) {
        EXPECT_FALSE(CommandValues::isProcessId(pid)) << pid;
    }
}
