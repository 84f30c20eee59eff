/*
 * Presents the TaskManagerList as a table by reading it through a reference on each call, with no
 * copy of its own. Whoever changes the list calls reload, a full reset, so views ask again for
 * every row. data formats the measured figures per column and leaves them blank for rows not yet
 * measured. iconOf caches one icon per image string in a mutable hash, so the const data call can
 * fill it.
 */
#include "memory/gui/TaskManagerModel.h"

#include "common/CommUti.h"
#include "memory/TaskManagerList.h"
#include "ui/UiText.h"

#include <QFileInfo>

TaskManagerModel::TaskManagerModel(const TaskManagerList& list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list) {}

void TaskManagerModel::reload() {
    // No rows are tracked one by one: a reset tells the view the whole list may have changed.
    beginResetModel();
    endResetModel();
}

int TaskManagerModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_list.allApplications().size());
}

int TaskManagerModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TaskManagerModel::data(const QModelIndex& index, int role) const {
    // Guards against a view asking for a row after the list shrank but before reload.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const TaskManagerInfo& row = m_list.allApplications()[static_cast<std::size_t>(index.row())];
    const QString name = shownName(row.name);
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Name:
            return name;
        case Size:
            // Shown only once measured, so an unmeasured row's zero memSize does not read as a
            // real size.
            return row.figures ? UiText::fromStd(CommUti::longlongDiskSize(
                                     static_cast<std::int64_t>(row.memSize)))
                               : QString();
        case Cpu:
            // The stored text has no unit; the percent sign is added here, and only when there is
            // text.
            return row.procCpu.empty() ? QString()
                                       : QStringLiteral("%1%").arg(UiText::fromStd(row.procCpu));
        case Time:
            return UiText::fromStd(row.procETime);
        case Memroy:
            return row.figures ? UiText::fromStd(CommUti::longlongDiskSize(
                                     static_cast<std::int64_t>(row.figures->virtualKiB * 1024)))
                               : QString();
        default:
            return {};
        }
    }
    if (index.column() == ChcekBox && role == Qt::CheckStateRole) {
        // The tick is read from the list; the model takes no edits, and clicks go through the view
        // controller.
        return row.bIsSelected ? Qt::Checked : Qt::Unchecked;
    }
    if (index.column() == ChcekBox && role == Qt::AccessibleTextRole) {
        // The box is an image: a screen reader reads the application and its tick instead.
        return QStringLiteral("%1: %2").arg(name, row.bIsSelected ? QStringLiteral("ticked")
                                                                  : QStringLiteral("not ticked"));
    }
    if (index.column() == Name && role == Qt::DecorationRole) {
        return iconOf(UiText::fromStd(row.image));
    }
    if (index.column() == Name && role == Qt::ToolTipRole) {
        // The tooltip carries the PID, which tells apart two rows of the same application.
        return QStringLiteral("%1 (process %2)").arg(name).arg(row.pID);
    }
    return {};
}

QString TaskManagerModel::shownName(const std::string& name) {
    // Every occurrence is removed, not just a trailing one: "Notes.app" becomes "Notes".
    return UiText::fromStd(name).remove(QStringLiteral(".app"));
}

QIcon TaskManagerModel::iconOf(const QString& image) const {
    const auto cached = m_icons.constFind(image);
    if (cached != m_icons.constEnd()) {
        return *cached;
    }
    // An entry's Icon is a theme name, or a file.
    QIcon icon = QFileInfo(image).isAbsolute() ? QIcon(image) : QIcon::fromTheme(image);
    if (icon.isNull()) {
        // The fallback is cached too, so a name that failed is not looked up again.
        icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    }
    m_icons.insert(image, icon);
    return icon;
}

QVariant TaskManagerModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and all other roles get nothing; the tick column has no caption.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case Name:
        return QStringLiteral("Name");
    case Size:
        // What the application holds in memory now; the virtual size only reserves.
        return QStringLiteral("Memory");
    case Cpu:
        return QStringLiteral("CPU");
    case Time:
        return QStringLiteral("Time");
    case Memroy:
        return QStringLiteral("Virtual Size");
    default:
        return {};
    }
}

Qt::ItemFlags TaskManagerModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // The box is drawn as an image; the flag lets screen readers hear its tick.
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the tick column is checkable; every valid cell is enabled and selectable.
    return index.column() == ChcekBox ? flags | Qt::ItemIsUserCheckable : flags;
}
