#pragma once

#include "system/DiskAndVolume.h"

// A made-up machine for screenshots: a laptop SSD with its system volume, a USB stick and a
// disk image. Touches no device.
class DiskSampleTree {
public:
    static DiskNodes disks();
};
