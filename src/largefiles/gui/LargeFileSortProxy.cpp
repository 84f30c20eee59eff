/*
 * Sorts and filters the tree model's rows for the outline. lessThan reads the FileNode behind each
 * source index and compares by tick rank, size, time, or collated path or name. filterAcceptsRow
 * asks the controller's current filter about the row's node. refilter has to be called after that
 * filter changes, since the proxy cannot see the change itself.
 */
#include "largefiles/gui/LargeFileSortProxy.h"

#include "largefiles/LargeFileController.h"
#include "largefiles/gui/LargeFileTreeModel.h"

namespace {

// Unticked, half ticked, ticked.
int tickRank(const FileNode& node) {
    return node.state == FileNode::kSel ? 2 : node.state == FileNode::kHalfsel ? 1 : 0;
}

} // namespace

LargeFileSortProxy::LargeFileSortProxy(const LargeFileController& controller, QObject* parent)
    : QSortFilterProxyModel(parent), m_controller(controller) {
    // Numeric mode puts file2 before file10, and case is ignored.
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A folder that fails the filter stays visible while any descendant passes.
    setRecursiveFilteringEnabled(true);
}

FileNode* LargeFileSortProxy::nodeAt(const QModelIndex& index) const {
    return LargeFileTreeModel::nodeAt(mapToSource(index));
}

void LargeFileSortProxy::refilter() {
    invalidateFilter();
}

bool LargeFileSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const FileNode& one = *LargeFileTreeModel::nodeAt(left);
    const FileNode& other = *LargeFileTreeModel::nodeAt(right);
    switch (left.column()) {
    case LargeFileTreeModel::CheckBox:
        return tickRank(one) < tickRank(other);
    case LargeFileTreeModel::Size:
        return one.size < other.size;
    case LargeFileTreeModel::Time:
        return one.modifiedSeconds() < other.modifiedSeconds();
    case LargeFileTreeModel::Path:
        return m_collator.compare(LargeFileTreeModel::shown(one.path()),
                                  LargeFileTreeModel::shown(other.path())) < 0;
    // The icon columns, and any other column, compare by display name.
    default:
        return m_collator.compare(LargeFileTreeModel::shown(one.displayName()),
                                  LargeFileTreeModel::shown(other.displayName())) < 0;
    }
}

bool LargeFileSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
    return m_controller.filter().matches(*LargeFileTreeModel::nodeAt(row));
}
