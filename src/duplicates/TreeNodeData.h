#pragma once

// The payload of a result-tree node. The base class orders nothing: its comparisons answer
// "ascending" (-1) or "descending" (1) whatever the other node.
class TreeNodeData {
public:
    virtual ~TreeNodeData() = default;
    virtual int compareName(const TreeNodeData& /*other*/) const { return -1; }
    virtual int compareSize(const TreeNodeData& /*other*/) const { return -1; }
    virtual int compareDate(const TreeNodeData& /*other*/) const { return -1; }
    virtual int compareNameR(const TreeNodeData& /*other*/) const { return 1; }
    virtual int compareSizeR(const TreeNodeData& /*other*/) const { return 1; }
    virtual int compareDateR(const TreeNodeData& /*other*/) const { return 1; }
};
