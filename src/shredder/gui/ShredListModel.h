#pragma once

#include <QAbstractTableModel>
#include <QFileIconProvider>

class ShredList;

// The File Shredder's table over its list: the tick, the name with its icon, the path, the
// size ("--" for a folder) and the type.
class ShredListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CheckBox, Name, Path, Size, Type, ColumnCount };

    explicit ShredListModel(const ShredList& list, QObject* parent = nullptr);

    // The list changed: every row is read again.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant iconAt(int row) const;

    const ShredList& m_list;
    QFileIconProvider m_icons;
};
