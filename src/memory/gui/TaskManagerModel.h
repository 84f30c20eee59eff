#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <string>

class TaskManagerList;

// The Memory Manager's table over its list: the tick, the icon and name, the memory in use
// (resident), the CPU share, the elapsed time and the virtual size.
class TaskManagerModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ChcekBox, Name, Size, Cpu, Time, Memroy, ColumnCount };
    static constexpr int kIconSide = 24;

    explicit TaskManagerModel(const TaskManagerList& list, QObject* parent = nullptr);

    void reload();
    // An application's name as the list shows it: without ".app".
    static QString shownName(const std::string& name);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QIcon iconOf(const QString& image) const;

    const TaskManagerList& m_list;
    mutable QHash<QString, QIcon> m_icons;
};
