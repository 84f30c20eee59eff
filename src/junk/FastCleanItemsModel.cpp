/*
 * Presents the items of one category node as a flat three-column table: tick box, name and size.
 * Each row is read live from the node's detailChildren. Ticks live in each item's selectState,
 * which toggle and setAllTicked write and then announce through dataChanged on the box column.
 * Icons are looked up per path and cached until the category changes; reload only resets attached
 * views so they read the same node again.
 */
#include "junk/FastCleanItemsModel.h"

#include "junk/TCTreeNode.h"
#include "ui/UiText.h"

#include <QFileInfo>

void FastCleanItemsModel::setCategory(std::shared_ptr<TCTreeNode> category) {
    beginResetModel();
    m_category = std::move(category);
    // The cache is keyed by path, so entries from the previous category are dropped with it.
    m_icons.clear();
    endResetModel();
}

void FastCleanItemsModel::reload() {
    // An empty reset makes attached views re-read row count and data from the unchanged node.
    beginResetModel();
    endResetModel();
}

void FastCleanItemsModel::toggle(int row) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    auto& item = *m_category->detailChildren[static_cast<std::size_t>(row)];
    // Any state other than 1 becomes 1, so 0 and 2 both flip to ticked and 1 flips to 0.
    item.selectState = item.selectState == 1 ? 0 : 1;
    emit dataChanged(index(row, CheckBox), index(row, CheckBox));
}

void FastCleanItemsModel::setAllTicked(bool ticked) {
    if (rowCount() == 0) {
        return;
    }
    for (const auto& item : m_category->detailChildren) {
        item->selectState = ticked ? 1 : 0;
    }
    // One signal covers the box column from row 0 to the last row instead of one per item.
    emit dataChanged(index(0, CheckBox), index(rowCount() - 1, CheckBox));
}

int FastCleanItemsModel::rowCount(const QModelIndex& parent) const {
    // Child indexes and a null category both give zero rows, which keeps the model flat and empty
    // when nothing is shown.
    return parent.isValid() || !m_category ? 0
                                           : static_cast<int>(m_category->detailChildren.size());
}

int FastCleanItemsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FastCleanItemsModel::data(const QModelIndex& index, int role) const {
    // Because rowCount is 0 without a category, this guard also keeps m_category from being
    // dereferenced while it is null.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const TCTreeNode& item = *m_category->detailChildren[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case CheckBox:
        if (role == CheckImageRole) {
            // The box column returns an image name instead of a Qt check state.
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
            return iconFor(UiText::fromStd(item.path));
        }
        if (role == Qt::ToolTipRole) {
            return UiText::fromStd(item.path);
        }
        break;
    case Size:
        if (role == Qt::DisplayRole) {
            return UiText::fromStd(item.size);
        }
        if (role == Qt::TextAlignmentRole) {
            // Right-aligned to match the Size header's alignment below.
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
    // Nothing is user-checkable in Qt's sense: ticks change only through toggle and setAllTicked.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QIcon FastCleanItemsModel::iconFor(const QString& path) const {
    auto cached = m_icons.constFind(path);
    if (cached != m_icons.constEnd()) {
        return *cached;
    }
    // On a miss the provider is asked once and the icon stored, so repeated paints of the same
    // path reuse it.
    const QIcon icon = m_iconProvider.icon(QFileInfo(path));
    m_icons.insert(path, icon);
    return icon;
}
