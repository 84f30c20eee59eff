#pragma once

#include "shredder/FileObj.h"

#include <string>
#include <vector>

// What the shredding engine reports. Every operation is optional: the defaults do nothing.
class RemoveFileAndFolderDelegate {
public:
    virtual ~RemoveFileAndFolderDelegate() = default;

    // An item is about to be processed.
    virtual void removeProgress(float /*progress*/, const std::string& /*path*/) {}
    // An item failed.
    virtual void haveFailEraser() {}
    // The run ended, completely or by cancellation; every processed item with its result.
    virtual void removeObjEnd(const std::vector<FileObj>& /*results*/) {}
};
