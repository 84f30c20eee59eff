#include "app/ModuleTable.h"
#include "platform/LinuxPlatform.h"
#include "support/TestRemoval.h"

namespace {

// Every screen test program starts with the window's modules installed, as the app does.
const bool kInstalled = [] {
    LinuxPlatform::install();
    ModuleTable::install(testRemoval());
    return true;
}();

} // namespace
