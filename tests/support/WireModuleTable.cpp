#include "app/ModuleTable.h"

namespace {

// Every screen test program starts with the window's modules, as the app does.
const bool kInstalled = [] {
    ModuleTable::install();
    return true;
}();

} // namespace
