/*
 * Presents a TreeNode tree to Qt views as a two-level outline: the root's children are group rows,
 * and each group's children are the copies. Every index carries its TreeNode as its internal
 * pointer, so nodeAt, index and parent need no lookup table, and a row number is found by
 * searching the holder's children. Cell data is read from each node's DuplicateNodeData, tick
 * state comes from DuplicateTicks, and icons come from a cached DuplicateFileIcons. Header images
 * are kept as names and turned into icons through ImageStore when the header asks. setTree and
 * reload both reset the model, so views discard every index they hold.
 */
#include "duplicates/gui/DuplicateOutlineModel.h"

#include "common/CommUti.h"
#include "duplicates/DuplicateNodeData.h"
#include "duplicates/DuplicateTicks.h"
#include "duplicates/DuplicateTrees.h"
#include "ui/ImageStore.h"
#include "ui/UiText.h"

#include <QDateTime>
#include <QLocale>

namespace {

QString shortDateTime(const std::chrono::system_clock::time_point& when) {
    // The time point becomes milliseconds since the epoch and is shown in local time, with date
    // and time each in the locale's short format and joined by a space.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
    const QLocale locale;
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(local.time(), QLocale::ShortFormat);
}

QIcon imageIcon(const QString& name, int side) {
    return QIcon(ImageStore::pixmap(name, {side, side}));
}

} // namespace

QString DuplicateOutlineModel::identifier(int column) {
    static const char* const kIds[ColumnCount] = {"Checkbox", "NameColumn", "allSelectNum",
                                                  "FileSize", "ModifyDate"};
    // The names follow the Column enum order. A negative or too-large column gives an empty string
    // instead of reading past the table.
    return column >= 0 && column < ColumnCount ? QLatin1String(kIds[column]) : QString();
}

void DuplicateOutlineModel::setTree(TreeNode::Ptr root) {
    // The reset brackets the swap, so views never use indices that point into the old tree.
    beginResetModel();
    m_root = std::move(root);
    endResetModel();
}

void DuplicateOutlineModel::reload() {
    // An empty reset makes views re-read counts and data from the same root after its nodes
    // changed in place.
    beginResetModel();
    endResetModel();
}

void DuplicateOutlineModel::setHeaderImage(const QString& name) {
    m_headerImage = name;
    // Only the check-box column's header shows this image, so only that section is repainted.
    emit headerDataChanged(Qt::Horizontal, Checkbox, Checkbox);
}

void DuplicateOutlineModel::setIndicatorImage(int column, const QString& name) {
    m_indicators[column] = name;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString DuplicateOutlineModel::indicatorImage(int column) const {
    return m_indicators[column];
}

TreeNode* DuplicateOutlineModel::nodeAt(const QModelIndex& index) const {
    // An invalid index stands for the invisible root and maps to null.
    return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex DuplicateOutlineModel::indexOf(const TreeNode* node, int column) const {
    if (!node || !m_root) {
        return {};
    }
    // A group's parent pointer may name its category root, so look groups up in the shown root.
    const TreeNode* holder = DuplicateTrees::data(*node).isLeaf ? node->nodeParent() : m_root.get();
    // A node absent from its holder (negative row) gives an invalid index.
    const std::ptrdiff_t row = holder ? holder->indexOfChild(node) : -1;
    return row < 0 ? QModelIndex()
                   : createIndex(static_cast<int>(row), column, const_cast<TreeNode*>(node));
}

QModelIndex DuplicateOutlineModel::index(int row, int column, const QModelIndex& parent) const {
    // hasIndex checks the row against rowCount, so childAtIndex is only reached with a row in
    // range.
    if (!hasIndex(row, column, parent)) {
        return {};
    }
    const TreeNode* holder = parent.isValid() ? nodeAt(parent) : m_root.get();
    // The index keeps only a raw pointer, which stays valid while m_root holds the tree.
    return createIndex(row, column, holder->childAtIndex(static_cast<std::size_t>(row)).get());
}

QModelIndex DuplicateOutlineModel::parent(const QModelIndex& child) const {
    const TreeNode* node = nodeAt(child);
    // Groups and invalid indices sit at the top level. A copy's parent is its group's column-0
    // index.
    if (!node || !DuplicateTrees::data(*node).isLeaf) {
        return {};
    }
    return indexOf(node->nodeParent());
}

int DuplicateOutlineModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        // Without a tree the view is empty.
        return m_root ? static_cast<int>(m_root->numberOfChildren()) : 0;
    }
    const TreeNode* node = nodeAt(parent);
    // Only column 0 of a group has children, as tree views expect; copies never do.
    return parent.column() == 0 && !DuplicateTrees::data(*node).isLeaf
               ? static_cast<int>(node->numberOfChildren())
               : 0;
}

int DuplicateOutlineModel::columnCount(const QModelIndex& /*parent*/) const {
    return ColumnCount;
}

QVariant DuplicateOutlineModel::data(const QModelIndex& index, int role) const {
    const TreeNode* node = nodeAt(index);
    if (!node) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return display(*node, index.column());
    case Qt::DecorationRole:
        return decoration(*node, index.column());
    case Qt::ToolTipRole:
        return UiText::fromStd(DuplicateTrees::data(*node).name);
    case KeptRole:
        return index.column() == AllSelectNum && isKept(*node);
    case Qt::AccessibleTextRole:
        return index.column() == Checkbox ? QVariant(boxName(*node)) : QVariant();
    case Qt::CheckStateRole:
        return index.column() == Checkbox ? QVariant(checkState(*node)) : QVariant();
    case CheckImageRole:
        return index.column() == Checkbox ? QVariant(QLatin1String(DuplicateTicks::imageName(
                                                DuplicateTrees::data(*node).selectNum)))
                                          : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == NameColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignHCenter | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DuplicateOutlineModel::display(const TreeNode& node, int column) const {
    const DuplicateNodeData& data = DuplicateTrees::data(node);
    switch (column) {
    case NameColumn:
        return UiText::fromStd(data.name);
    case AllSelectNum:
        if (data.isLeaf) {
            // A copy shows "Kept" or nothing, while a group shows its tick count label from
            // DuplicateTicks.
            return isKept(node) ? QVariant(QStringLiteral("Kept")) : QVariant();
        }
        return UiText::fromStd(DuplicateTicks::label(node));
    case FileSize:
        return UiText::fromStd(CommUti::convertVolSpace(data.fileSize));
    case ModifyDate:
        // Only copies that carry a modification time show a date; groups show nothing.
        return data.isLeaf && data.ModificationDate
                   ? QVariant(shortDateTime(*data.ModificationDate))
                   : QVariant();
    default:
        return {};
    }
}

bool DuplicateOutlineModel::isKept(const TreeNode& node) {
    const TreeNode* group = node.nodeParent();
    // The check is by identity: the node must be the very object DuplicateTicks names as its
    // group's kept copy.
    return DuplicateTrees::data(node).isLeaf && group != nullptr &&
           DuplicateTicks::keptCopy(*group).get() == &node;
}

QString DuplicateOutlineModel::boxName(const TreeNode& node) {
    const DuplicateNodeData& data = DuplicateTrees::data(node);
    // Any selectNum other than Sel or Half reads as "not ticked". For example, "holiday.jpg" at
    // Half gives "holiday.jpg: partly ticked".
    QString state = QStringLiteral("not ticked");
    if (data.selectNum == DuplicateTicks::Sel) {
        state = QStringLiteral("ticked");
    } else if (data.selectNum == DuplicateTicks::Half) {
        state = QStringLiteral("partly ticked");
    }
    return QStringLiteral("%1: %2").arg(UiText::fromStd(data.name), state);
}

Qt::CheckState DuplicateOutlineModel::checkState(const TreeNode& node) {
    switch (DuplicateTrees::data(node).selectNum) {
    case DuplicateTicks::Sel:
        return Qt::Checked;
    case DuplicateTicks::Half:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

Qt::ItemFlags DuplicateOutlineModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    // Only the check-box column is checkable; no cell gets an editable flag.
    return index.isValid() && index.column() == Checkbox ? flags | Qt::ItemIsUserCheckable : flags;
}

QVariant DuplicateOutlineModel::decoration(const TreeNode& node, int column) const {
    const DuplicateNodeData& data = DuplicateTrees::data(node);
    if (column != NameColumn) {
        return {};
    }
    // Copies use their own path's icon at 20 px, and groups use their extension's icon at 30 px.
    if (data.isLeaf) {
        const QIcon icon = m_icons.forPath(UiText::fromStd(data.iconRep));
        // Wrapping one pixmap pins the icon to that size.
        return QIcon(icon.pixmap(kLeafIconSide, kLeafIconSide));
    }
    // The theme may return a smaller pixmap than asked for, so it is scaled to the 30 px box with
    // its aspect ratio kept.
    return QIcon(
        m_icons.forExtension(UiText::fromStd(data.iconRep))
            .pixmap(kGroupIconSide, kGroupIconSide)
            .scaled(kGroupIconSide, kGroupIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QVariant DuplicateOutlineModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    // This bound keeps kTitles and m_indicators reads in range; vertical headers get nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
        return {};
    }
    // The check-box column has no title and shows only the header tick image.
    static const char* const kTitles[ColumnCount] = {"", "Name", "Selected", "Size", "Modified"};
    if (role == Qt::DisplayRole) {
        return QLatin1String(kTitles[section]);
    }
    if (role == Qt::AccessibleTextRole && section == Checkbox) {
        return QStringLiteral("Select all");
    }
    if (role == Qt::DecorationRole) {
        if (section == Checkbox) {
            return imageIcon(m_headerImage, kBoxSide);
        }
        if (!m_indicators[section].isEmpty()) {
            // A sort indicator is drawn at 10 px, and only when a name has been set for that
            // column.
            return imageIcon(m_indicators[section], 10);
        }
    }
    return {};
}
