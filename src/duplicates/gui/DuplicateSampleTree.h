#pragma once

#include "duplicates/TreeNode.h"

// A made-up search result for the screen's screenshot pages: a few groups of copies under
// a home folder that need not exist. Nothing reads or touches these paths.
class DuplicateSampleTree {
public:
    // The All tree: "holiday.jpg" in three places (the last one deep in a backup), then
    // "report.pdf" twice.
    static TreeNode::Ptr build();
};
