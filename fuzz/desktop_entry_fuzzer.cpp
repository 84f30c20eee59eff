#include "FuzzInput.h"
#include "platform/desktop/AutostartFolder.h"
#include "platform/desktop/DesktopEntryReader.h"

// The entry text, then (after a NUL) the user's locale; the entry also as an autostart entry
// whose start is switched.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = FuzzInput(data, size).parts(2);
    (void)DesktopEntryReader::parse(parts[0], parts[1]);
    (void)DesktopEntryReader::execArguments(parts[0]);
    (void)DesktopEntryReader::localeRank(parts[1], "de_DE.UTF-8@euro");
    (void)AutostartFolder::withHidden(parts[0], !parts[1].empty());
    return 0;
}
