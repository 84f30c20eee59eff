#pragma once

#include "platform/base/PlatformServices.h"

// The composition root of the Linux adapters: the one place that decides which concrete
// classes the shared code works with. The app, the command-line tool and the test programs
// call install() first thing; it also lets deep folder walks hold as many descriptors as the
// system allows.
class LinuxPlatform {
public:
    static PlatformServices services();
    // Wires the services and answers the one safe remover, for the caller to build its removal
    // handle on and hand to every module that deletes.
    static FileRemover& install();
};
