/*
 * Serves the ticked lists as a two-level tree for a QTreeView: items at the top and their entries
 * below, in three columns. There are no node objects. Each index's internal id says whether it is
 * an item row or, for an entry, which item it belongs to, and index, parent, rowCount and entryAt
 * decode it. Ticks and names are read from the shared RelatedFilesTicks on every data call.
 * Changing ticks therefore needs only reload, while emptying them goes through the model reset in
 * clear.
 */
#include "uninstall/gui/RelatedFilesModel.h"

#include "common/CommUti.h"
#include "ui/ImageStore.h"
#include "ui/UiText.h"
#include "uninstall/gui/UninstallListModel.h"

#include <QFileInfo>

namespace {

// An item row has the id 0; an entry row the number of its item plus one.
constexpr quintptr kItemRow = 0;

} // namespace

// Column ids by position; an out-of-range column gives a null string.
QString RelatedFilesModel::identifier(int column) {
    static const char* const kIds[ColumnCount] = {"Name", "Size", "CheckBox"};
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(kIds[column]) : QString();
}

RelatedFilesModel::RelatedFilesModel(RelatedFilesTicks& ticks, QObject* parent)
    : QAbstractItemModel(parent), m_ticks(ticks) {}

void RelatedFilesModel::reload() {
    // The rows stay; only ticks and sizes change.
    if (rowCount() > 0) {
        // dataChanged covers indexes under one parent only, so each item's entry rows get their
        // own signal after the top-level rows.
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
        for (int row = 0; row < rowCount(); ++row) {
            const QModelIndex item = index(row, 0);
            if (rowCount(item) > 0) {
                emit dataChanged(index(0, 0, item),
                                 index(rowCount(item) - 1, ColumnCount - 1, item));
            }
        }
    }
}

void RelatedFilesModel::clear() {
    // A reset rather than dataChanged, because the rows themselves go away.
    beginResetModel();
    m_ticks.clear();
    endResetModel();
}

bool RelatedFilesModel::isItemRow(const QModelIndex& index) const {
    return index.isValid() && index.internalId() == kItemRow;
}

const RelatedFilesTicks::Entry* RelatedFilesModel::entryAt(const QModelIndex& index) const {
    if (!index.isValid() || isItemRow(index)) {
        return nullptr;
    }
    // For example, an entry in row 2 under the item in row 0 has id 1, so it is lists()[0][2].
    return &m_ticks.lists()[index.internalId() - 1][static_cast<std::size_t>(index.row())];
}

QModelIndex RelatedFilesModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= ColumnCount || row >= rowCount(parent)) {
        return {};
    }
    // Children get their parent item's row plus one as id, and top-level rows get 0, which is why
    // entry ids start at 1.
    return createIndex(row, column,
                       parent.isValid() ? static_cast<quintptr>(parent.row()) + 1 : kItemRow);
}

QModelIndex RelatedFilesModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || isItemRow(child)) {
        return {};
    }
    // The parent is the item whose row is the id minus one, in column 0.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kItemRow);
}

int RelatedFilesModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return static_cast<int>(m_ticks.lists().size());
    }
    // Only column 0 of an item row has children; entries and the other columns are leaves.
    return isItemRow(parent) && parent.column() == 0
               ? static_cast<int>(m_ticks.lists()[static_cast<std::size_t>(parent.row())].size())
               : 0;
}

int RelatedFilesModel::columnCount(const QModelIndex& /*parent*/) const {
    return ColumnCount;
}

Qt::ItemFlags RelatedFilesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == CheckBox ? flags | Qt::ItemIsUserCheckable : flags;
}

TickState RelatedFilesModel::tickOf(const QModelIndex& index) const {
    if (const auto* entry = entryAt(index)) {
        return m_ticks.isTicked(**entry) ? TickState::Sel : TickState::Unsel;
    }
    // An item row shows the item's own tick state as held by the ticks object.
    return m_ticks.itemTick(static_cast<std::size_t>(index.row()));
}

// The box is an image: screen readers get the tick as a check state and in words.
QVariant RelatedFilesModel::checkCell(const QModelIndex& index, int role) const {
    const TickState tick = tickOf(index);
    switch (role) {
    case Qt::CheckStateRole:
        return UninstallListModel::checkState(tick);
    case CheckImageRole:
        return UninstallListModel::tickImage(tick);
    case Qt::AccessibleTextRole:
        // The spoken text pairs the row's name from column Name with its tick.
        return UninstallListModel::tickText(display(index.siblingAtColumn(Name)).toString(), tick);
    default:
        return {};
    }
}

QVariant RelatedFilesModel::display(const QModelIndex& index) const {
    const auto* entry = entryAt(index);
    const auto row = static_cast<std::size_t>(index.row());
    if (index.column() == Name) {
        if (!entry) {
            // An item row is named after the first entry of its list.
            return UiText::fromStd(m_ticks.lists()[row].front()->name);
        }
        const QString path = UiText::fromStd((*entry)->filePath);
        // Entries that hold user data are flagged in the name itself, not only in the tip.
        return (*entry)->holdsUserData ? path + QStringLiteral(" (holds your data)") : path;
    }
    if (index.column() == Size) {
        // An entry shows its stored size text; an item shows its summed bytes formatted by
        // convertVolSpace.
        return UiText::fromStd(entry ? (*entry)->size
                                     : CommUti::convertVolSpace(m_ticks.itemBytes(row)));
    }
    return {};
}

QString RelatedFilesModel::toolTip(const QModelIndex& index) const {
    const auto* entry = entryAt(index);
    if (!entry) {
        // For an item row the tip repeats its shown text.
        return display(index).toString();
    }
    const QString path = UiText::fromStd((*entry)->filePath);
    return (*entry)->holdsUserData
               ? path + QStringLiteral("\nIt holds your own data (databases, keys, saved logins "
                                       "or documents), so it stays unless you tick it.")
               : path;
}

QVariant RelatedFilesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (index.column() == CheckBox) {
        return checkCell(index, role);
    }
    switch (role) {
    case Qt::DisplayRole:
        return display(index);
    case Qt::DecorationRole:
        if (index.column() == Name) {
            const auto* entry = entryAt(index);
            // Entries get the icon for their file from m_icons; item rows get a fixed 20 by 20
            // image.
            return entry ? m_icons.icon(QFileInfo(UiText::fromStd((*entry)->filePath)))
                         : QIcon(ImageStore::pixmap(QStringLiteral("ic_appa"), {20, 20}));
        }
        return {};
    case Qt::AccessibleTextRole:
        return display(index);
    case Qt::ToolTipRole:
        // Long paths are cut in the middle: the tip shows them whole.
        return index.column() == Name ? toolTip(index) : QVariant();
    default:
        return {};
    }
}

QVariant RelatedFilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // The check box column has no title.
    static const char* const kTitles[ColumnCount] = {"Name", "Size", ""};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(kTitles[section])
                                                 : QVariant();
}
