#pragma once

#include "common/PrivilegedRemoval.h"
#include "platform/base/PlatformServices.h"

// The removal handle a test program gives its screens and engines, as main() does: one for
// the program, on the remover wired when it is first asked for.
inline PrivilegedRemoval& testRemoval() {
    static PrivilegedRemoval removal(*PlatformServices::current().fileRemover);
    return removal;
}
