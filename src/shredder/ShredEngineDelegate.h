#pragma once

#include "shredder/ShredItem.h"

#include <string>
#include <vector>

// What the shredding engine reports. Every operation is optional: the defaults do nothing.
class ShredEngineDelegate {
public:
    virtual ~ShredEngineDelegate() = default;

    // An item is about to be processed.
    virtual void removeProgress(float /*progress*/, const std::string& /*path*/) {}
    // An item failed.
    virtual void haveFailEraser() {}
    // The run ended, completely or by cancellation; every processed item with its result.
    virtual void removeObjEnd(const std::vector<ShredItem>& /*results*/) {}
};
