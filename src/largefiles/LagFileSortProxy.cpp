/*
 * Sorts and filters the large-file tree for the view. Ordering looks at the FileNode behind each
 * source index and compares by the column being sorted. Filtering asks the controller's current
 * filter whether a row's node matches. Because the filter lives in the controller, refilter is the
 * way to rerun filterAcceptsRow over all rows.
 */
#include "largefiles/LagFileSortProxy.h"

#include "largefiles/Controller.h"
#include "largefiles/LagFileTreeModel.h"

namespace {

// Unticked, half ticked, ticked.
int tickRank(const FileNode& node) {
    // In ascending order, unticked rows come first and ticked rows last.
    return node.state == FileNode::kSel ? 2 : node.state == FileNode::kHalfsel ? 1 : 0;
}

} // namespace

LagFileSortProxy::LagFileSortProxy(const Controller& controller, QObject* parent)
    : QSortFilterProxyModel(parent), m_controller(controller) {
    // Numeric mode puts "part9" before "part10", and case is ignored when comparing.
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A folder row stays whenever any row below it is accepted, even though an expandable folder
    // never matches an active filter itself.
    setRecursiveFilteringEnabled(true);
}

FileNode* LagFileSortProxy::nodeAt(const QModelIndex& index) const {
    return LagFileTreeModel::nodeAt(mapToSource(index));
}

void LagFileSortProxy::refilter() {
    invalidateFilter();
}

bool LagFileSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // Qt passes source-model indexes here, so nodeAt is used without mapping.
    const FileNode& one = *LagFileTreeModel::nodeAt(left);
    const FileNode& other = *LagFileTreeModel::nodeAt(right);
    switch (left.column()) {
    case LagFileTreeModel::CheckBox:
        return tickRank(one) < tickRank(other);
    case LagFileTreeModel::Size:
        return one.size < other.size;
    case LagFileTreeModel::Time:
        return one.modifiedSeconds() < other.modifiedSeconds();
    case LagFileTreeModel::Path:
        return m_collator.compare(LagFileTreeModel::shown(one.path()),
                                  LagFileTreeModel::shown(other.path())) < 0;
    default:
        // Any other column, such as the name, sorts by the shown last component.
        return m_collator.compare(LagFileTreeModel::shown(one.displayName()),
                                  LagFileTreeModel::shown(other.displayName())) < 0;
    }
}

bool LagFileSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // The node is read from column 0 of the source row, whichever column is being filtered.
    const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
    return m_controller.filter().matches(*LagFileTreeModel::nodeAt(row));
}
