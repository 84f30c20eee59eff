/*
 * Exposes the scan's FileNode tree as a Qt item model whose indexes carry the node pointer itself,
 * so nodeAt, parent and rowCount read straight from the tree. A node's row is its position in its
 * father's children, or in the roots list for a top-level node. setRoots resets the whole model,
 * and reload re-sorts in place by moving persistent indexes to their nodes' new rows.
 * nodeAboutToGo and nodeGone must bracket each single-node removal. Text passes through shown(),
 * and the controller decides which nodes get no check box.
 */
#include "largefiles/gui/LargeFileTreeModel.h"

#include "common/CommUti.h"
#include "largefiles/LargeFileController.h"
#include "ui/ImageStore.h"
#include "ui/UiText.h"

#include <QDateTime>
#include <QFileIconProvider>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>

LargeFileTreeModel::LargeFileTreeModel(const LargeFileController& controller, QObject* parent)
    : QAbstractItemModel(parent), m_controller(controller) {}

void LargeFileTreeModel::setRoots(std::shared_ptr<FileNode::List> roots) {
    beginResetModel();
    m_roots = std::move(roots);
    endResetModel();
}

void LargeFileTreeModel::reload() {
    emit layoutAboutToBeChanged();
    // Each kept index is remapped by its node rather than its row, so selection and expanded
    // folders follow their nodes after a reorder. A node no longer found in its list maps to an
    // invalid index.
    const QModelIndexList kept = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(kept.size());
    for (const QModelIndex& index : kept) {
        moved.push_back(indexOf(*nodeAt(index), index.column()));
    }
    changePersistentIndexList(kept, moved);
    emit layoutChanged();
}

void LargeFileTreeModel::nodeAboutToGo(const FileNode& node) {
    // The node must still be in its list here, and each call needs one matching nodeGone, since
    // beginRemoveRows and endRemoveRows pair up.
    const QModelIndex at = indexOf(node);
    beginRemoveRows(at.parent(), at.row(), at.row());
}

void LargeFileTreeModel::nodeGone() {
    endRemoveRows();
}

// Every valid index of this model holds its FileNode as the internal pointer, so this also serves
// the proxy's source indexes; an invalid index gives null.
FileNode* LargeFileTreeModel::nodeAt(const QModelIndex& index) {
    return static_cast<FileNode*>(index.internalPointer());
}

const FileNode::List& LargeFileTreeModel::listOf(const FileNode* father) const {
    return father != nullptr ? father->children() : *m_roots;
}

QModelIndex LargeFileTreeModel::indexOf(const FileNode& node, int column) const {
    const FileNode::List& list = listOf(node.father());
    // This is a linear search by address through the siblings, so its cost grows with the folder's
    // size.
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const FileNode::Ptr& other) { return other.get() == &node; });
    if (at == list.end()) {
        return {};
    }
    return createIndex(static_cast<int>(at - list.begin()), column, const_cast<FileNode*>(&node));
}

QModelIndex LargeFileTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const FileNode::List& list = listOf(parent.isValid() ? nodeAt(parent) : nullptr);
    // Rows or columns out of range give an invalid index instead of reading past the list.
    if (row < 0 || static_cast<std::size_t>(row) >= list.size() || column < 0 ||
        column >= ColumnCount) {
        return {};
    }
    return createIndex(row, column, list[static_cast<std::size_t>(row)].get());
}

QModelIndex LargeFileTreeModel::parent(const QModelIndex& child) const {
    // A top-level node has no father, so its parent is the invisible root.
    const FileNode* father = child.isValid() ? nodeAt(child)->father() : nullptr;
    return father != nullptr ? indexOf(*father) : QModelIndex();
}

int LargeFileTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return static_cast<int>(m_roots->size());
    }
    const FileNode* node = nodeAt(parent);
    // Only column 0 has children, as tree views expect, and a node that cannot expand shows none
    // even if its list is filled.
    return parent.column() == 0 && node->canExpand() ? static_cast<int>(node->children().size())
                                                     : 0;
}

int LargeFileTreeModel::columnCount(const QModelIndex& /*parent*/) const {
    return ColumnCount;
}

QString LargeFileTreeModel::shown(std::string_view bytes) {
    QString text;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC2 ? 2
                                                  : 0;
        // Each multibyte sequence is decoded alone by a fresh decoder, so a bad one leaves no
        // state for the next. A sequence cut off at the end or with bad continuation bytes falls
        // through, and only its lead byte is escaped; the rest are escaped one by one on later
        // turns.
        if (length > 1 && at + length <= bytes.size()) {
            QStringDecoder decode(QStringDecoder::Utf8);
            const QString part = decode(QByteArrayView(bytes.data() + at, length));
            if (!decode.hasError()) {
                text += part;
                at += length;
                continue;
            }
        }
        // Printable ASCII is copied. Every other byte, including stray continuation bytes, leads
        // 0xC0 and 0xC1, and leads that fail to decode, becomes a backslash, x and two lowercase
        // hex digits; a lone 0x80 gives \x80, and a newline gives \n.
        if (length == 1 && lead >= 0x20 && lead != 0x7f) {
            text += QLatin1Char(static_cast<char>(lead));
        } else {
            text += lead == '\n' ? QStringLiteral("\\n")
                                 : QStringLiteral("\\x%1").arg(lead, 2, 16, QLatin1Char('0'));
        }
        ++at;
    }
    return text;
}

QVariant LargeFileTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const FileNode& node = *nodeAt(index);
    // The check box column answers only through tick(), for every role, so it never shows text or
    // an icon.
    if (index.column() == CheckBox) {
        return tick(node, role);
    }
    if (role == Qt::DecorationRole) {
        return decoration(node, index.column());
    }
    // The tooltip repeats the display text, so a cut-off name or path can be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    switch (index.column()) {
    case Name:
        return shown(node.displayName());
    case Size:
        return UiText::fromStd(CommUti::convertVolSpace(node.size));
    case Time:
        return QLocale().toString(QDateTime::fromSecsSinceEpoch(node.modifiedSeconds()),
                                  QLocale::ShortFormat);
    case Path:
        return shown(node.path());
    default:
        return {};
    }
}

QVariant LargeFileTreeModel::tick(const FileNode& node, int role) const {
    // Returning no check state, together with flags(), leaves guarded nodes without a box.
    if (m_controller.isGuarded(node)) {
        return {};
    }
    switch (role) {
    case Qt::CheckStateRole:
        // Any state other than kSel or kHalfsel reads as unchecked, while the accessible text
        // below calls a half-ticked node ticked.
        return node.state == FileNode::kSel       ? Qt::Checked
               : node.state == FileNode::kHalfsel ? Qt::PartiallyChecked
                                                  : Qt::Unchecked;
    case Qt::AccessibleTextRole:
        return shown(node.displayName()) + (node.state == FileNode::kUnsel
                                                ? QStringLiteral(": not ticked")
                                                : QStringLiteral(": ticked"));
    default:
        return {};
    }
}

QVariant LargeFileTreeModel::decoration(const FileNode& node, int column) const {
    // The provider is built once and shared, and it gives the generic folder or file icon, not one
    // looked up per path.
    static const QFileIconProvider icons;
    switch (column) {
    case Name:
        return icons.icon(node.isDirectory() ? QAbstractFileIconProvider::Folder
                                             : QAbstractFileIconProvider::File);
    case OpenFinder:
        return ImageStore::pixmap(QStringLiteral("open_icon"), {16, 16});
    // Only files get an icon in this column; folders get none.
    case Pareview:
        return node.isDirectory() ? QVariant()
                                  : ImageStore::pixmap(QStringLiteral("open_icon"), {16, 16});
    default:
        return {};
    }
}

QVariant LargeFileTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // kTitles is indexed by section, so its seven entries must keep the column enum's order and
    // ColumnCount must not exceed seven.
    static const char* const kTitles[] = {"", "Name", "Size", "Modified", "Path", "Show", "Open"};
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
        return {};
    }
    if (role == Qt::InitialSortOrderRole) {
        // Largest and ticked first; names and paths from A, dates from the oldest.
        return section == Size || section == CheckBox ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    return role == Qt::DisplayRole ? QVariant(QString::fromLatin1(kTitles[section])) : QVariant();
}

Qt::ItemFlags LargeFileTreeModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    // Only the check box column of an unguarded node becomes user-checkable; all other flags come
    // from the base class.
    if (index.isValid() && index.column() == CheckBox && !m_controller.isGuarded(*nodeAt(index))) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}
