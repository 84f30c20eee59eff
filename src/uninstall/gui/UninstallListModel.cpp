/*
 * Presents the list's shown rows as a flat seven-column table, reading every value live from the
 * referenced UninstallList and keeping no row copies. The check column answers with a check state,
 * an image name for the delegate and spoken text, all from the list's tick. The other columns give
 * text, icons, tooltips and the trash image. The first request for a Size cell's decoration fires
 * the size-wanted callback. reload resets the whole model, while ticksChanged, sizeChanged and
 * setTrashRow repaint only the cells they touch.
 */
#include "uninstall/gui/UninstallListModel.h"

#include "ui/ImageStore.h"
#include "ui/UiText.h"

#include <QFileInfo>

namespace {

// A row's tick is a plain bool, so rows are only ever Sel or Unsel; Halfsel comes from the list's
// header tick alone.
TickState tickOf(bool ticked) {
    return ticked ? TickState::Sel : TickState::Unsel;
}

} // namespace

QString UninstallListModel::identifier(int column) {
    static const char* const kIds[ColumnCount] = {"CheckBox", "appname",  "version",  "Size",
                                                  "system",   "bundleID", "uninstall"};
    // Columns outside 0..ColumnCount-1 give an empty string instead of reading past the array.
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(kIds[column]) : QString();
}

UninstallListModel::UninstallListModel(const UninstallList& list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list) {}

void UninstallListModel::reload() {
    // The model holds no row state, so an empty reset is enough to make views drop their indexes
    // and ask rowCount and data again; headerDataChanged then repaints the title and the header
    // box as well.
    beginResetModel();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void UninstallListModel::ticksChanged() {
    // Guarded because an empty list would make index(-1, CheckBox) invalid.
    if (rowCount() > 0) {
        emit dataChanged(index(0, CheckBox), index(rowCount() - 1, CheckBox));
    }
    emit headerDataChanged(Qt::Horizontal, CheckBox, CheckBox);
}

void UninstallListModel::sizeChanged(const UninstallList::Item& item) {
    const auto& rows = m_list.shown();
    // Items are matched with ==. An item not among the shown rows, for example one hidden by a
    // search or another kind, emits nothing and is read fresh when it shows again.
    const auto found = std::find(rows.begin(), rows.end(), item);
    if (found != rows.end()) {
        const QModelIndex cell = index(static_cast<int>(found - rows.begin()), Size);
        emit dataChanged(cell, cell);
    }
}

void UninstallListModel::setSortIndicator(int column, bool ascending) {
    m_sortColumn = column;
    m_ascending = ascending;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void UninstallListModel::setTrashRow(int row) {
    m_trashRow = row;
    if (row >= 0) {
        // Only the marked row's trash cell is repainted; a negative row just clears the mark.
        emit dataChanged(index(row, Uninstall), index(row, Uninstall));
    }
}

int UninstallListModel::rowCount(const QModelIndex& parent) const {
    // Children of a valid index have no rows, which keeps the model a flat table.
    return parent.isValid() ? 0 : static_cast<int>(m_list.shown().size());
}

int UninstallListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

Qt::ItemFlags UninstallListModel::flags(const QModelIndex& index) const {
    // Nothing is edited and no cell is selected on its own: a click acts on its row.
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return index.column() == CheckBox ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable
                                      : Qt::ItemIsEnabled;
}

QVariant UninstallListModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes for rows that no longer exist, for example after the list shrank and before
    // the views caught up.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto& item = m_list.shown()[static_cast<std::size_t>(index.row())];
    if (index.column() == CheckBox) {
        return checkCell(item, role);
    }
    switch (role) {
    case Qt::DisplayRole:
        return display(*item, index.column());
    case Qt::DecorationRole:
        return decoration(item, index.row(), index.column());
    case Qt::AccessibleTextRole:
        // The trash column has no text, so screen readers hear "Uninstall NAME" for it.
        return index.column() == Uninstall
                   ? QStringLiteral("Uninstall %1").arg(UiText::fromStd(item->name))
                   : display(*item, index.column());
    case Qt::ToolTipRole:
        // Cells cut what does not fit: the tip shows it whole.
        if (index.column() == AppName) {
            // For an item with an identifier the tip has three lines: the name, the identifier
            // (both from display) and the file path.
            return display(*item, AppName).toString() + QLatin1Char('\n') +
                   UiText::fromStd(item->filePath);
        }
        return display(*item, index.column());
    default:
        return {};
    }
}

// The box is an image: screen readers get the tick as a check state and in words.
QVariant UninstallListModel::checkCell(const UninstallList::Item& item, int role) const {
    const TickState tick = tickOf(m_list.isTicked(item));
    switch (role) {
    case Qt::CheckStateRole:
        return checkState(tick);
    case CheckImageRole:
        return tickImage(tick);
    case Qt::AccessibleTextRole:
        return tickText(UiText::fromStd(item->name), tick);
    default:
        return {};
    }
}

QVariant UninstallListModel::display(const AppItem& item, int column) const {
    switch (column) {
    case AppName:
        // With an empty identifier only the name shows; otherwise the identifier goes on a second
        // line.
        return item.bundleID.empty() ? UiText::fromStd(item.name)
                                     : UiText::fromStd(item.name + "\n" + item.bundleID);
    case Version:
        return UiText::fromStd(item.bundleVersion);
    case Size:
        // Shows the stored size text as it stands until sizeFound writes the measured value.
        return UiText::fromStd(item.size);
    case System:
        return UiText::fromStd(item.isSystemAppStr);
    case BundleID:
        return UiText::fromStd(item.bundleID);
    default:
        return {};
    }
}

QVariant UninstallListModel::decoration(const UninstallList::Item& item, int row,
                                        int column) const {
    switch (column) {
    case AppName:
        return iconOf(*item);
    case Size:
        // The flag is set before the callback runs, so repaints while the size is pending do not
        // ask again. Items created already sized never ask. Without a callback nothing is marked,
        // so a callback set later still sees the item. The cell gets no image, only its text.
        if (!item->bIsGetSize && m_sizeWanted) {
            item->bIsGetSize = true;
            m_sizeWanted(item);
        }
        return {};
    case Uninstall:
        // The marked row gets "ic_trash" and every other row gets "ic_trasha".
        return ImageStore::pixmap(
            row == m_trashRow ? QStringLiteral("ic_trash") : QStringLiteral("ic_trasha"), {20, 20});
    default:
        return {};
    }
}

QIcon UninstallListModel::iconOf(const AppItem& item) const {
    const QString name = UiText::fromStd(item.iconName);
    // Icons are cached by name, fallbacks included, so each name is resolved only once; the cache
    // is mutable because data() is const.
    const auto cached = m_icons.constFind(name);
    if (cached != m_icons.constEnd()) {
        return *cached;
    }
    // An absolute name is loaded as a file; any other name is looked up in the icon theme.
    QIcon icon = QFileInfo(name).isAbsolute() ? QIcon(name) : QIcon::fromTheme(name);
    if (icon.isNull()) {
        // A name that neither resolves nor loads falls back to the stock application image at 32
        // by 32.
        icon = QIcon(ImageStore::pixmap(QStringLiteral("ic_appa"), {kIconSide, kIconSide}));
    }
    m_icons.insert(name, icon);
    return icon;
}

QString UninstallListModel::tickImage(TickState tick) {
    switch (tick) {
    case TickState::Sel:
        return QStringLiteral("sel");
    case TickState::Halfsel:
        return QStringLiteral("halfsel");
    // Unsel and any other value draw the empty box.
    default:
        return QStringLiteral("unsel");
    }
}

Qt::CheckState UninstallListModel::checkState(TickState tick) {
    switch (tick) {
    case TickState::Sel:
        return Qt::Checked;
    case TickState::Halfsel:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

QString UninstallListModel::tickText(const QString& name, TickState tick) {
    switch (tick) {
    case TickState::Sel:
        return name + QStringLiteral(": ticked");
    case TickState::Halfsel:
        return name + QStringLiteral(": partly ticked");
    default:
        return name + QStringLiteral(": not ticked");
    }
}

QVariant UninstallListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    // In the header, the check column shows the list's three-valued header tick and the sort
    // column shows the direction arrow. A sort column of -1 matches no section.
    if (role == Qt::DecorationRole) {
        if (section == CheckBox) {
            return ImageStore::pixmap(tickImage(m_list.headerTick()), {kBoxSide, kBoxSide});
        }
        if (section == m_sortColumn) {
            return ImageStore::pixmap(m_ascending ? QStringLiteral("ic_ascend")
                                                  : QStringLiteral("ic_deascend"),
                                      {10, 10});
        }
        return {};
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case AppName:
        // Only the name column's title comes from the list; the other titles are fixed.
        return UiText::fromStd(m_list.headerTitle());
    case Version:
        return QStringLiteral("Version");
    case Size:
        return QStringLiteral("Size");
    case System:
        return QStringLiteral("System");
    case BundleID:
        return QStringLiteral("Identifier");
    default:
        return {};
    }
}
