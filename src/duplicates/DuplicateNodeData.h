#pragma once

#include "duplicates/TreeNodeData.h"
#include "platform/removal/FileRemover.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A copy (leaf), a group of identical copies, or the root of a duplicate result.
class DuplicateNodeData : public TreeNodeData {
public:
    static std::unique_ptr<DuplicateNodeData> leafDataWithName(std::string name);
    static std::unique_ptr<DuplicateNodeData> groupDataWithName(std::string name);

    bool isGroup() const { return !isLeaf; }

    // Comparisons for the six sorts: -1, 0 or 1 as this node comes before, with or after
    // the other; the R forms order the other way. An absent date equals any date.
    int compareName(const TreeNodeData& other) const override;
    int compareSize(const TreeNodeData& other) const override;
    int compareDate(const TreeNodeData& other) const override;
    int compareNameR(const TreeNodeData& other) const override { return -compareName(other); }
    int compareSizeR(const TreeNodeData& other) const override { return -compareSize(other); }
    int compareDateR(const TreeNodeData& other) const override { return -compareDate(other); }

    std::string name;    // leaf: full path; group: file or bundle name; root: "Root"
    std::string iconRep; // what the screen draws: the path of a copy, the group's extension
    bool isLeaf = false;
    bool isExpandable = true;
    std::uint64_t fileSize = 0;
    std::string extendName;
    bool Mark = false;
    std::int32_t selectNum = 0; // 0 "unsel", 1 "sel", 2 "halfsel"
    std::int32_t fileType = 0;  // category 1..6 once placed
    std::optional<std::chrono::system_clock::time_point> ModificationDate;
    std::string showSelectNumStr;
    // A copy as the search found it: a file with its size and time, a bundle (a folder)
    // without; a removal checks it again right before the copy goes.
    RemovalExpectation found;
};
