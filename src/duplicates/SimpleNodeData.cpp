/*
 * Gives SimpleNodeData the name, size and date comparisons that the tree sort calls, each
 * answering -1, 0 or 1, plus factories for leaf and group payloads.
 */
#include "duplicates/SimpleNodeData.h"

namespace {

// Only operator< is used, so equal values give 0 and a stable sort keeps their order.
template <typename T> int order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Precondition: other must really be a SimpleNodeData, because static_cast does not check.
const SimpleNodeData& asSimple(const TreeNodeData& data) {
    return static_cast<const SimpleNodeData&>(data);
}

std::unique_ptr<SimpleNodeData> withName(std::string name, bool leaf) {
    auto data = std::make_unique<SimpleNodeData>();
    data->name = std::move(name);
    data->isLeaf = leaf;
    // A leaf is never expandable and a group always is.
    data->isExpandable = !leaf;
    return data;
}

} // namespace

std::unique_ptr<SimpleNodeData> SimpleNodeData::leafDataWithName(std::string name) {
    return withName(std::move(name), true);
}

std::unique_ptr<SimpleNodeData> SimpleNodeData::groupDataWithName(std::string name) {
    return withName(std::move(name), false);
}

int SimpleNodeData::compareName(const TreeNodeData& other) const {
    return order(name, asSimple(other).name);
}

int SimpleNodeData::compareSize(const TreeNodeData& other) const {
    return order(fileSize, asSimple(other).fileSize);
}

int SimpleNodeData::compareDate(const TreeNodeData& other) const {
    const auto& theirs = asSimple(other).ModificationDate;
    // When either date is missing, the pair counts as equal (0), so those nodes keep their
    // relative order.
    return ModificationDate && theirs ? order(*ModificationDate, *theirs) : 0;
}
