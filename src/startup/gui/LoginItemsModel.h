#pragma once

#include "startup/LoginItemList.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>

// The columns of the login items: the item's icon and name, its kind, the command it runs, the
// Hide tick and the remove button, which only the user's own entries have.
class LoginItemsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Kind, Command, Hide, Remove, ColumnCount };
    static constexpr int kIconSide = 28;

    explicit LoginItemsModel(const LoginItemList& list, QObject* parent = nullptr);

    // Why a system entry has no remove button.
    static QString systemEntryNote();

    // The column's identifier ("Name", "Kind", "Command", "Hide", "Remove").
    static QString identifier(int column);
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString nameText(const StartupItem& item) const;
    QVariant display(const StartupItem& item, int column) const;
    QVariant toolTip(const StartupItem& item, int column) const;
    QIcon iconOf(const StartupItem& item) const;

    const LoginItemList& m_list;
    mutable QHash<QString, QIcon> m_icons;
};
