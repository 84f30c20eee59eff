#pragma once

#include "largefiles/FileNode.h"

#include <memory>

// A made-up scan result of a home folder, for the screenshot pages: no file is read.
class LargeFileSampleTree {
public:
    static std::shared_ptr<FileNode::List> build();
};
