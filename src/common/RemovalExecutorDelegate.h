#pragma once

#include "platform/removal/FileRemover.h"

#include <string>

// One item of a removal job: anything that can name the path to delete, and what the item
// was when it was found (checked right before it goes).
class RemovalItem {
public:
    virtual ~RemovalItem() = default;
    virtual std::string path() const = 0;
    virtual RemovalExpectation expectation() const { return {}; }
};

// Told about each item of a list, on the thread that removes it, in list order.
class RemovalExecutorDelegate {
public:
    virtual ~RemovalExecutorDelegate() = default;
    virtual void deleteRelatedFile(const RemovalItem& /*item*/) {}
    virtual void deleteRelatedFileFail(const RemovalItem& /*item*/) {}
};
