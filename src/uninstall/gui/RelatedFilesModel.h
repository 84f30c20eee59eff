#pragma once

#include "uninstall/RelatedFilesTicks.h"

#include <QAbstractItemModel>
#include <QFileIconProvider>

// The related-files outline: one row per chosen item (its name, the total of its entries'
// sizes, its three-valued tick) with its entries below.
class RelatedFilesModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { Name, Size, CheckBox, ColumnCount };
    // The check cell's image name, drawn by a CheckImageDelegate.
    static constexpr int CheckImageRole = Qt::UserRole + 1;

    // "Name", "Size", "CheckBox".
    static QString identifier(int column);

    RelatedFilesModel(RelatedFilesTicks& ticks, QObject* parent);

    // Shows changed ticks.
    void reload();
    // Forgets every row and tick.
    void clear();
    // The entry of an entry row; null for an item row.
    const RelatedFilesTicks::Entry* entryAt(const QModelIndex& index) const;
    bool isItemRow(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TickState tickOf(const QModelIndex& index) const;
    QVariant checkCell(const QModelIndex& index, int role) const;
    QVariant display(const QModelIndex& index) const;
    QString toolTip(const QModelIndex& index) const;

    RelatedFilesTicks& m_ticks;
    mutable QFileIconProvider m_icons;
};
