// isopen: reads the states of the quick switches and keeps them in the cache the tray panel
// shows while it reads them itself. Sleep prevention belongs to the running application and
// is not read here.
#include "platform/LinuxPlatform.h"
#include "tray/QuickActions.h"
#include "tray/QuickSwitchCache.h"

int main() {
    LinuxPlatform::install();
    return QuickSwitchCache::store(QuickActions().readAll()) ? 0 : 1;
}
