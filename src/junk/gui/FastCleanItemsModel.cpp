/*
 * Shows the items of one category node as a four-column table. Ticks are read and written directly
 * in each child's selectState, so every holder of the node sees them. A tick change emits
 * dataChanged for the check column only, while setCategory and reload reset the whole model so
 * views and proxies re-read every row. data answers per column and role. SortRole gives typed
 * keys, so sizes sort by bytes rather than by text. File icons are looked up once per path and
 * cached until the category changes.
 */
#include "junk/gui/FastCleanItemsModel.h"

#include "junk/JunkTreeNode.h"
#include "ui/UiText.h"

#include <QFileInfo>

void FastCleanItemsModel::setCategory(std::shared_ptr<JunkTreeNode> category) {
    // A reset is needed because the row count changes. The icon cache is cleared since its paths
    // belong to the old category.
    beginResetModel();
    m_category = std::move(category);
    m_icons.clear();
    endResetModel();
}

void FastCleanItemsModel::reload() {
    // Nothing in the model changes. The empty reset makes views and the proxy ask for every row
    // again.
    beginResetModel();
    endResetModel();
}

void FastCleanItemsModel::toggle(int row) {
    // row is a model row, not a view row; out-of-range rows are ignored.
    if (row < 0 || row >= rowCount()) {
        return;
    }
    auto& item = *m_category->detailChildren[static_cast<std::size_t>(row)];
    // Any value other than 1 counts as unticked and becomes 1.
    item.selectState = item.selectState == 1 ? 0 : 1;
    emit dataChanged(index(row, CheckBox), index(row, CheckBox));
}

bool FastCleanItemsModel::isTicked(int row) const {
    // Out-of-range rows, and every row when there is no category, count as not ticked.
    return row >= 0 && row < rowCount() &&
           m_category->detailChildren[static_cast<std::size_t>(row)]->selectState == 1;
}

void FastCleanItemsModel::setTicked(const std::vector<int>& rows, bool ticked) {
    for (const int row : rows) {
        if (row >= 0 && row < rowCount()) {
            // Out-of-range rows are skipped; a row listed twice just gets the same value twice.
            m_category->detailChildren[static_cast<std::size_t>(row)]->selectState = ticked ? 1 : 0;
        }
    }
    if (rowCount() > 0) {
        // One signal spans the check column of all rows, rather than one signal per row.
        emit dataChanged(index(0, CheckBox), index(rowCount() - 1, CheckBox));
    }
}

int FastCleanItemsModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, which keeps the table flat. A null category gives 0 rows.
    return parent.isValid() || !m_category ? 0
                                           : static_cast<int>(m_category->detailChildren.size());
}

int FastCleanItemsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FastCleanItemsModel::data(const QModelIndex& index, int role) const {
    // With no category rowCount is 0, so the null node is never dereferenced. The row check also
    // stops a stale index.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const JunkTreeNode& item = *m_category->detailChildren[static_cast<std::size_t>(index.row())];
    // SortRole is answered before the column switch, for every column.
    if (role == SortRole) {
        return sortKey(item, index.column());
    }
    switch (index.column()) {
    case CheckBox:
        if (role == Qt::CheckStateRole) {
            // Reported for screen readers and for the proxy; the delegate draws the image named
            // under CheckImageRole.
            return item.selectState == 1 ? Qt::Checked : Qt::Unchecked;
        }
        if (role == CheckImageRole) {
            return item.selectState == 1 ? QStringLiteral("sel") : QStringLiteral("unsel");
        }
        if (role == Qt::AccessibleTextRole) {
            // The box is an image: a screen reader reads the item and its tick instead.
            return QStringLiteral("%1: %2").arg(
                UiText::fromStd(item.title),
                item.selectState == 1 ? QStringLiteral("ticked") : QStringLiteral("not ticked"));
        }
        break;
    case Name:
        if (role == Qt::DisplayRole) {
            return UiText::fromStd(item.title);
        }
        if (role == Qt::DecorationRole) {
            // Goes through the per-path cache, since this is asked on every repaint.
            return iconFor(UiText::fromStd(item.path));
        }
        if (role == Qt::ToolTipRole) {
            return UiText::fromStd(item.path);
        }
        break;
    case Path:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
            return UiText::fromStd(item.path);
        }
        break;
    case Size:
        if (role == Qt::DisplayRole) {
            return UiText::fromStd(item.size);
        }
        if (role == Qt::TextAlignmentRole) {
            // Sizes are right-aligned, matching the Size header.
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        break;
    default:
        break;
    }
    return {};
}

QVariant FastCleanItemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        switch (section) {
        case Name:
            return QStringLiteral("Name");
        case Path:
            return QStringLiteral("Path");
        case Size:
            return QStringLiteral("Size");
        default:
            return QString();
        }
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue((section == Size ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags FastCleanItemsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == CheckBox ? flags | Qt::ItemIsUserCheckable : flags;
}

// Size and any unknown column fall to the default.
QVariant FastCleanItemsModel::sortKey(const JunkTreeNode& item, int column) {
    switch (column) {
    case CheckBox:
        // Ascending order puts unticked (0) before ticked (1).
        return item.selectState;
    case Name:
        return UiText::fromStd(item.title);
    case Path:
        return UiText::fromStd(item.path);
    default:
        // Numeric, so the proxy compares bytes: as text "10 KB" would sort before "9 KB".
        return QVariant::fromValue<qulonglong>(item.bytes);
    }
}

QIcon FastCleanItemsModel::iconFor(const QString& path) const {
    // A cache hit returns without asking the icon provider.
    auto cached = m_icons.constFind(path);
    if (cached != m_icons.constEnd()) {
        return *cached;
    }
    QIcon icon = m_iconProvider.icon(QFileInfo(path));
    // Whatever icon the provider returns is stored, even a null one, so each path is looked up
    // only once per category.
    m_icons.insert(path, icon);
    return icon;
}
