/*
 * Builds duplicate-result nodes and gives them three-way comparisons on name, size and
 * modification date.
 */
#include "duplicates/DuplicateNodeData.h"

namespace {

// Uses only operator<; values that are neither less nor greater give 0.
template <typename T> int order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Precondition: the other node is a DuplicateNodeData.
const DuplicateNodeData& asSimple(const TreeNodeData& data) {
    return static_cast<const DuplicateNodeData&>(data);
}

// A leaf is created non-expandable, a group expandable.
std::unique_ptr<DuplicateNodeData> withName(std::string name, bool leaf) {
    auto data = std::make_unique<DuplicateNodeData>();
    data->name = std::move(name);
    data->isLeaf = leaf;
    data->isExpandable = !leaf;
    return data;
}

} // namespace

std::unique_ptr<DuplicateNodeData> DuplicateNodeData::leafDataWithName(std::string name) {
    return withName(std::move(name), true);
}

std::unique_ptr<DuplicateNodeData> DuplicateNodeData::groupDataWithName(std::string name) {
    return withName(std::move(name), false);
}

int DuplicateNodeData::compareName(const TreeNodeData& other) const {
    return order(name, asSimple(other).name);
}

int DuplicateNodeData::compareSize(const TreeNodeData& other) const {
    return order(fileSize, asSimple(other).fileSize);
}

int DuplicateNodeData::compareDate(const TreeNodeData& other) const {
    const auto& theirs = asSimple(other).ModificationDate;
    // If either node lacks a date they compare equal, and so do the reversed forms.
    return ModificationDate && theirs ? order(*ModificationDate, *theirs) : 0;
}
