/*
 * A Qt table model that shows the startup item list in five columns: the name with its notes and
 * icon, the kind, the command, a Hide check state and a Remove image. Every call reads the
 * referenced list directly, so the owner calls reload after the list changes. Display text and
 * tooltips are built per column by helpers, and icons are cached by icon name or path. A system
 * entry gets no trash image, and its Remove cell gives the note on why it cannot be removed.
 */
#include "startup/gui/LoginItemsModel.h"

#include "ui/ImageStore.h"
#include "ui/UiText.h"

#include <QFileIconProvider>
#include <QFileInfo>

LoginItemsModel::LoginItemsModel(const LoginItemList& list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list) {}

QString LoginItemsModel::identifier(int column) {
    // Indexed by the Column enum; a column outside the range gives an empty QString.
    static const char* const kIds[ColumnCount] = {"Name", "Kind", "Command", "Hide", "Remove"};
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(kIds[column]) : QString();
}

void LoginItemsModel::reload() {
    // An empty reset makes views drop their rows and read the list again. The rows are never
    // copied here, so skipping it leaves views on stale rows.
    beginResetModel();
    endResetModel();
}

int LoginItemsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_list.allItems().size());
}

int LoginItemsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

Qt::ItemFlags LoginItemsModel::flags(const QModelIndex& index) const {
    // Rows are selectable; nothing is edited or dragged. The Hide box is an image, and the
    // flag lets screen readers hear its tick.
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only Hide is user-checkable, and no cell is editable, so a tick never changes through the
    // model; the view's owner handles clicks on that column.
    return index.column() == Hide ? flags | Qt::ItemIsUserCheckable : flags;
}

QString LoginItemsModel::systemEntryNote() {
    return QStringLiteral("A system entry: it can be turned off for you, not removed");
}

QString LoginItemsModel::nameText(const StartupItem& item) const {
    QStringList notes;
    if (item.missing) {
        notes << QStringLiteral("Program missing");
    }
    if (item.isSystemApp) {
        notes << QStringLiteral("System entry");
    }
    if (item.otherDesktop) {
        notes << QStringLiteral("Not started on this desktop");
    }
    const QString name = UiText::fromStd(item.name);
    // For example, a missing program that is also a system entry shows its name, a line break,
    // then "Program missing · System entry".
    return notes.isEmpty() ? name : name + QLatin1Char('\n') + notes.join(QStringLiteral(" · "));
}

QVariant LoginItemsModel::data(const QModelIndex& index, int role) const {
    // Rows past the list's end get nothing, in case a view asks before the next reload.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const StartupItem& item = m_list.allItems()[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return display(item, column);
    case Qt::DecorationRole:
        if (column == Name) {
            return iconOf(item);
        }
        // A system entry gets no trash image, so its Remove cell stays blank.
        return column == Remove && !item.isSystemApp
                   ? ImageStore::pixmap(QStringLiteral("ic_trasha"), {20, 20})
                   : QVariant();
    case Qt::CheckStateRole:
        // The check state mirrors bIsSelected, which means the item starts hidden; the view draws
        // it as an image.
        return column == Hide ? QVariant(item.bIsSelected ? Qt::Checked : Qt::Unchecked)
                              : QVariant();
    case Qt::ToolTipRole:
        return toolTip(item, column);
    case Qt::AccessibleTextRole:
        if (column == Hide) {
            return QStringLiteral("%1: %2").arg(UiText::fromStd(item.name),
                                                item.bIsSelected ? QStringLiteral("hidden")
                                                                 : QStringLiteral("not hidden"));
        }
        if (column == Remove) {
            // A system entry's Remove cell has no image, so its text explains why instead of
            // offering removal.
            return item.isSystemApp ? systemEntryNote()
                                    : QStringLiteral("Remove %1").arg(UiText::fromStd(item.name));
        }
        // Other columns read their display text; Hide and Remove have none, which is why they are
        // handled above.
        return data(index, Qt::DisplayRole);
    default:
        return {};
    }
}

// Hide and Remove have no text; they show only their state and image.
QVariant LoginItemsModel::display(const StartupItem& item, int column) const {
    switch (column) {
    case Name:
        return nameText(item);
    case Kind:
        return UiText::fromStd(item.subName);
    case Command:
        return UiText::fromStd(item.command);
    default:
        return {};
    }
}

QVariant LoginItemsModel::toolTip(const StartupItem& item, int column) const {
    // Cells cut what does not fit: the tip shows it whole, with where the entry lives.
    const QString runs = QStringLiteral("Runs: %1\nEntry: %2")
                             .arg(UiText::fromStd(item.command), UiText::fromStd(item.entry));
    switch (column) {
    case Name:
        // The name's tip also gives the full command and entry file that the cells may cut off;
        // Hide has no tip.
        return nameText(item) + QLatin1Char('\n') + runs;
    case Kind:
        return UiText::fromStd(item.subName);
    case Command:
        return runs;
    case Remove:
        return item.isSystemApp ? systemEntryNote()
                                : QStringLiteral("Remove %1").arg(UiText::fromStd(item.name));
    default:
        return {};
    }
}

QIcon LoginItemsModel::iconOf(const StartupItem& item) const {
    // Items with no icon name are keyed by their path, so equal names or paths share one cache
    // entry.
    const QString key = UiText::fromStd(item.image.empty() ? item.path : item.image);
    const auto cached = m_icons.constFind(key);
    if (cached != m_icons.constEnd()) {
        return *cached;
    }
    QIcon icon;
    // The chain: "folder" takes the standard folder icon; an absolute path loads that file;
    // another name comes from the theme; then the path's file-type icon; last the bundled app
    // image.
    if (item.image == "folder") {
        icon = QFileIconProvider().icon(QFileIconProvider::Folder);
    } else if (!item.image.empty()) {
        icon = QFileInfo(key).isAbsolute() ? QIcon(key) : QIcon::fromTheme(key);
    }
    if (icon.isNull()) {
        icon = QFileIconProvider().icon(QFileInfo(UiText::fromStd(item.path)));
    }
    if (icon.isNull()) {
        icon = QIcon(ImageStore::pixmap(QStringLiteral("ic_appa"), {kIconSide, kIconSide}));
    }
    // Fallback results are cached too, so a failed lookup is not repeated for the key.
    m_icons.insert(key, icon);
    return icon;
}

QVariant LoginItemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display text; every other orientation or role gets nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case Name:
        return QStringLiteral("Name");
    case Kind:
        return QStringLiteral("Kind");
    case Command:
        return QStringLiteral("Command");
    case Hide:
        return QStringLiteral("Hide");
    case Remove:
        return QStringLiteral("Remove");
    default:
        return {};
    }
}
