#pragma once

#include "platform/base/PlatformServices.h"

// Wires other platform services (fakes, say) for the life of a test, then the previous ones.
class ScopedPlatform {
public:
    explicit ScopedPlatform(PlatformServices services)
        : m_previous(PlatformServices::install(std::move(services))) {}
    ~ScopedPlatform() { PlatformServices::install(std::move(m_previous)); }
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    PlatformServices m_previous;
};
