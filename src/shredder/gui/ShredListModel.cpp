/*
 * A read-only Qt table model over a ShredList that it holds by reference and never changes. Each
 * row is one list item and each column one of its fields. The model keeps no copy of the rows, so
 * whoever changes the list must call reload for views to read the rows again. The list must also
 * outlive the model.
 */
#include "shredder/gui/ShredListModel.h"

#include "common/CommUti.h"
#include "shredder/ShredList.h"
#include "ui/UiText.h"

#include <QFileInfo>

ShredListModel::ShredListModel(const ShredList& list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list) {}

void ShredListModel::reload() {
    // An empty reset pair is enough here. The model stores no rows of its own, so views simply ask
    // rowCount and data again.
    beginResetModel();
    endResetModel();
}

int ShredListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows, and no row has children.
    return parent.isValid() ? 0 : static_cast<int>(m_list.valueArr().size());
}

int ShredListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ShredListModel::data(const QModelIndex& index, int role) const {
    // A row at or past the list's size answers an empty value instead of reading outside the
    // vector.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const ShredItem& item = m_list.valueArr()[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case CheckBox:
        if (role == Qt::CheckStateRole) {
            // The tick comes straight from the item's isSelect; setData is not implemented, so
            // clicks change ticks through ShredList, not through the model.
            return item.isSelect ? Qt::Checked : Qt::Unchecked;
        }
        if (role == Qt::AccessibleTextRole) {
            // The box is an image: a screen reader reads the item and its tick instead.
            return QStringLiteral("%1: %2").arg(UiText::fromStd(item.name),
                                                item.isSelect ? QStringLiteral("ticked")
                                                              : QStringLiteral("not ticked"));
        }
        break;
    case Name:
        if (role == Qt::DisplayRole) {
            return UiText::fromStd(item.name);
        }
        if (role == Qt::DecorationRole) {
            return iconAt(index.row());
        }
        break;
    case Path:
        if (role == Qt::DisplayRole) {
            return UiText::fromStd(item.url);
        }
        if (role == Qt::ToolTipRole) {
            // A row that stayed after a run says why.
            return UiText::fromStd(item.reason.empty() ? item.url : item.reason);
        }
        break;
    case Size:
        if (role == Qt::DisplayRole) {
            // A folder has no single size to show. A file's size is cast to an unsigned 64-bit
            // count for convertVolSpace to format.
            return item.isDir ? QStringLiteral("--")
                              : UiText::fromStd(CommUti::convertVolSpace(
                                    static_cast<std::uint64_t>(item.size)));
        }
        break;
    case Type:
        if (role == Qt::DisplayRole) {
            return UiText::fromStd(item.type);
        }
        break;
    default:
        break;
    }
    return {};
}

QVariant ShredListModel::iconAt(int row) const {
    const ShredItem& item = m_list.valueArr()[static_cast<std::size_t>(row)];
    // Folders get the generic folder icon. Files get the icon the provider picks for their path.
    if (item.isDir) {
        return m_icons.icon(QFileIconProvider::Folder);
    }
    return m_icons.icon(QFileInfo(UiText::fromStd(item.url)));
}

QVariant ShredListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal captions are given, so rows have no header text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // The CheckBox column falls to default and gets no caption.
    switch (section) {
    case Name:
        return QStringLiteral("Name");
    case Path:
        return QStringLiteral("Path");
    case Size:
        return QStringLiteral("Size");
    case Type:
        return QStringLiteral("Type");
    default:
        return {};
    }
}

Qt::ItemFlags ShredListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // The box is drawn as an image; the flag lets screen readers hear its tick.
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == CheckBox ? flags | Qt::ItemIsUserCheckable : flags;
}
