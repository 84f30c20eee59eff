// nshift PERCENT: sets the desktop's night light to a strength from 0 (off) to 100 (the
// warmest colour the desktop's own settings offer).
#include "platform/base/ChildProcess.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr const char* kSchema = "org.gnome.settings-daemon.plugins.color";
// Daylight, and the warmest temperature GNOME Settings offers.
constexpr int kNeutralKelvin = 6500;
constexpr int kWarmestKelvin = 1700;

bool gsettingsSet(const char* key, const std::string& value) {
    const ChildProcess::Result run = ChildProcess::run({"gsettings", "set", kSchema, key, value});
    if (!run.succeeded()) {
        std::fprintf(stderr, "nshift: %s", run.started ? run.err.c_str() : "no gsettings\n");
    }
    return run.succeeded();
}

} // namespace

int main(int argc, char** argv) {
    int percent = -1;
    if (argc == 2) {
        const std::string_view text(argv[1]);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
        if (error != std::errc() || end != text.data() + text.size()) {
            percent = -1;
        }
    }
    if (percent < 0 || percent > 100) {
        std::fprintf(stderr, "usage: nshift PERCENT (0 to 100, 0 switches night light off)\n");
        return 2;
    }
    if (percent == 0) {
        return gsettingsSet("night-light-enabled", "false") ? 0 : 1;
    }
    const int kelvin = kNeutralKelvin - (kNeutralKelvin - kWarmestKelvin) * percent / 100;
    const bool done = gsettingsSet("night-light-temperature", std::to_string(kelvin)) &&
                      gsettingsSet("night-light-enabled", "true");
    return done ? 0 : 1;
}
