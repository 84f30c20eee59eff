#pragma once

#include <QCollator>
#include <QSortFilterProxyModel>

class LargeFileController;
class FileNode;

// The large-file outline as the user orders and filters it: any column sorts (Size, largest
// first, is the scan's own order, so equal sizes keep it), and the controller's filter hides
// what it does not show, keeping the folders that lead to what it does.
class LargeFileSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    LargeFileSortProxy(const LargeFileController& controller, QObject* parent = nullptr);

    // The node of one of this model's rows.
    FileNode* nodeAt(const QModelIndex& index) const;
    // The controller's filter changed.
    void refilter();

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const LargeFileController& m_controller;
    QCollator m_collator;
};
