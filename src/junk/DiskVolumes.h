#pragma once

#include "system/VolumeDetail.h"

#include <vector>

// The mounted volumes that hold files, enumerated on creation: each storage mount (and "/")
// whose capacity can be read and is above zero, its root folder below the system root.
class DiskVolumes {
public:
    DiskVolumes();
    const std::vector<VolumeDetail>& volumes() const { return m_volumes; }

private:
    std::vector<VolumeDetail> m_volumes;
};
