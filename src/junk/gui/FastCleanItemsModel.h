#pragma once

#include <QAbstractTableModel>
#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <memory>
#include <vector>

struct JunkTreeNode;

// The items of one Junk Cleaner category as a table: check box, icon and name, full path,
// size. The ticks live in the item nodes themselves, so the category list sees every change.
// The check cells give their state under Qt::CheckStateRole for screen readers.
class FastCleanItemsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CheckBox, Name, Path, Size, ColumnCount };
    // The name of the check image of a row ("sel" or "unsel").
    static constexpr int CheckImageRole = Qt::UserRole + 1;
    // What a column sorts by: the tick, the name, the path, the exact bytes.
    static constexpr int SortRole = Qt::UserRole + 2;

    using QAbstractTableModel::QAbstractTableModel;

    // Shows a category's items, or none for null.
    void setCategory(std::shared_ptr<JunkTreeNode> category);
    const std::shared_ptr<JunkTreeNode>& category() const { return m_category; }
    // Re-reads the items after they changed underneath.
    void reload();

    void toggle(int row);
    bool isTicked(int row) const;
    void setTicked(const std::vector<int>& rows, bool ticked);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    static QVariant sortKey(const JunkTreeNode& item, int column);
    QIcon iconFor(const QString& path) const;

    std::shared_ptr<JunkTreeNode> m_category;
    QFileIconProvider m_iconProvider;
    // The file icon look-up is slow and the table asks on every repaint.
    mutable QHash<QString, QIcon> m_icons;
};
