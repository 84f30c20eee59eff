#include "platform/LinuxPlatform.h"

namespace {

// Test programs start wired to the Linux adapters, as the app does; each test points them
// at its fixture through the environment or swaps in fakes with ScopedPlatform.
const bool kWired = (LinuxPlatform::install(), true);

} // namespace
