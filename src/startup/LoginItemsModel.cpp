/*
 * A Qt table model that shows a login item list in four columns: the name with its notes and icon,
 * the kind, a Hide image and a Remove image. It keeps no copy of the rows: every rowCount and data
 * call reads the referenced list, so the list's owner must call reload after each change. Icons
 * are looked up through a fallback chain and cached by icon name or path for the life of the
 * model.
 */
#include "startup/LoginItemsModel.h"

#include "ui/ImageStore.h"
#include "ui/UiText.h"

#include <QFileIconProvider>
#include <QFileInfo>

LoginItemsModel::LoginItemsModel(const LoginItemList& list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list) {}

QString LoginItemsModel::identifier(int column) {
    // Indexed by the Column enum; a column outside 0..ColumnCount-1 gives an empty QString instead
    // of reading past the table.
    static const char* const kIds[ColumnCount] = {"Name", "Kind", "Hide", "Remove"};
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(kIds[column]) : QString();
}

// An empty reset is enough because the rows live in the list: it makes every view drop its rows
// and ask rowCount and data again. Without it, a view keeps indexing rows from before the list
// changed.
void LoginItemsModel::reload() {
    beginResetModel();
    endResetModel();
}

int LoginItemsModel::rowCount(const QModelIndex& parent) const {
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_list.allItems().size());
}

int LoginItemsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

Qt::ItemFlags LoginItemsModel::flags(const QModelIndex& index) const {
    // Rows are selectable; nothing is edited or dragged.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString LoginItemsModel::nameText(const ASLoginStartItem& item) const {
    QStringList notes;
    if (item.isSystemApp) {
        notes << QStringLiteral("System item");
    }
    if (item.otherDesktop) {
        notes << QStringLiteral("Not started on this desktop");
    }
    const QString name = UiText::fromStd(item.name);
    // For example, name "Backup" on a system item started elsewhere gives "Backup", a line break,
    // then "System item · Not started on this desktop".
    return notes.isEmpty() ? name : name + QLatin1Char('\n') + notes.join(QStringLiteral(" · "));
}

QVariant LoginItemsModel::data(const QModelIndex& index, int role) const {
    // Rows past the list's end get nothing, in case a view asks before the next reload.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const ASLoginStartItem& item = m_list.allItems()[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == Name) {
            return nameText(item);
        }
        return column == Kind ? UiText::fromStd(item.subName) : QVariant();
    case Qt::DecorationRole:
        if (column == Name) {
            return iconOf(item);
        }
        if (column == Hide) {
            // The hidden state is drawn as an image: "sel" when the item starts hidden, "unsel"
            // otherwise.
            return ImageStore::pixmap(
                item.bIsSelected ? QStringLiteral("sel") : QStringLiteral("unsel"), {16, 16});
        }
        return column == Remove ? ImageStore::pixmap(QStringLiteral("ic_trasha"), {20, 20})
                                : QVariant();
    case Qt::ToolTipRole:
        // The path and the deciding entry file, one per line.
        return column == Name ? UiText::fromStd(item.path + "\n" + item.entry) : QVariant();
    case Qt::AccessibleTextRole:
        if (column == Hide) {
            return QStringLiteral("%1: %2").arg(UiText::fromStd(item.name),
                                                item.bIsSelected ? QStringLiteral("hidden")
                                                                 : QStringLiteral("not hidden"));
        }
        // Hide and Remove have no display text, so they are spelled out for screen readers; the
        // other columns read their display text.
        return column == Remove ? QStringLiteral("Remove %1").arg(UiText::fromStd(item.name))
                                : data(index, Qt::DisplayRole);
    default:
        return {};
    }
}

QIcon LoginItemsModel::iconOf(const ASLoginStartItem& item) const {
    // Items with no icon name are keyed by their path, so equal names or paths share one cache
    // entry.
    const QString key = UiText::fromStd(item.image.empty() ? item.path : item.image);
    const auto cached = m_icons.constFind(key);
    if (cached != m_icons.constEnd()) {
        return *cached;
    }
    QIcon icon;
    // The chain: "folder" takes the standard folder icon; an absolute path loads that file;
    // another name is looked up in the theme; then the path's file-type icon; last the bundled app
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
    // Fallback results are cached too, so a failed theme lookup is not repeated for the same key.
    m_icons.insert(key, icon);
    return icon;
}

QVariant LoginItemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the horizontal header has text; every other orientation or role gets nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case Name:
        return QStringLiteral("Name");
    case Kind:
        return QStringLiteral("Kind");
    case Hide:
        return QStringLiteral("Hide");
    case Remove:
        return QStringLiteral("Remove");
    default:
        return {};
    }
}
