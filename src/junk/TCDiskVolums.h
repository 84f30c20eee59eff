#pragma once

#include "common/TCVolumDetail.h"

#include <vector>

// The mounted volumes that hold files, enumerated on creation: each storage mount (and "/")
// whose capacity can be read and is above zero, its root folder below the system root.
class TCDiskVolums {
public:
    TCDiskVolums();
    const std::vector<TCVolumDetail>& volumes() const { return m_volumes; }

private:
    std::vector<TCVolumDetail> m_volumes;
};
