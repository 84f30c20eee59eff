#pragma once

#include "uninstall/UninstallList.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <functional>

// The Uninstaller list as a table over the list's shown rows. The first time a row's size is
// asked for, sizeWanted is told, and the row shows "0KB" until sizeChanged().
class UninstallListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CheckBox, AppName, Version, Size, System, BundleID, Uninstall, ColumnCount };
    // The check cell's image name, drawn by a CheckImageDelegate.
    static constexpr int CheckImageRole = Qt::UserRole + 1;
    static constexpr int kIconSide = 32;
    static constexpr int kBoxSide = 16;

    // "CheckBox", "appname", "version", "Size", "system", "bundleID", "uninstall".
    static QString identifier(int column);
    // The image of a tick: "sel", "unsel" or "halfsel".
    static QString tickImage(TickState tick);
    // The tick as a check cell gives it to screen readers.
    static Qt::CheckState checkState(TickState tick);
    // "NAME: ticked", "NAME: partly ticked" or "NAME: not ticked".
    static QString tickText(const QString& name, TickState tick);

    UninstallListModel(const UninstallList& list, QObject* parent);

    void setSizeWanted(std::function<void(const UninstallList::Item&)> sizeWanted) {
        m_sizeWanted = std::move(sizeWanted);
    }
    // Re-reads the shown rows, the header title and the header box.
    void reload();
    // Re-reads the ticks of the shown rows and the header box.
    void ticksChanged();
    void sizeChanged(const UninstallList::Item& item);
    // The column showing an ascending or descending mark; -1 for none.
    void setSortIndicator(int column, bool ascending);
    int sortColumn() const { return m_sortColumn; }
    // The row whose trash cell shows it is being removed; -1 for none.
    void setTrashRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant checkCell(const UninstallList::Item& item, int role) const;
    QVariant display(const AppItem& item, int column) const;
    QVariant decoration(const UninstallList::Item& item, int row, int column) const;
    QIcon iconOf(const AppItem& item) const;

    const UninstallList& m_list;
    std::function<void(const UninstallList::Item&)> m_sizeWanted;
    int m_sortColumn = -1;
    bool m_ascending = false;
    int m_trashRow = -1;
    mutable QHash<QString, QIcon> m_icons;
};
