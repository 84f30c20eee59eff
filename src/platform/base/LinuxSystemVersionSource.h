#pragma once

#include "platform/base/SystemVersionSource.h"

// On Linux every version-dependent decision takes its newest path, so the facility answers
// a fixed 10.15.0; the combined code is past the binary-coded range, as on such systems.
class LinuxSystemVersionSource : public SystemVersionSource {
public:
    long gestalt(std::uint32_t selector, std::int32_t* response) const override;
};
