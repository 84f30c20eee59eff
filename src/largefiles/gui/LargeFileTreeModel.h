#pragma once

#include "largefiles/FileNode.h"

#include <QAbstractItemModel>
#include <memory>

class LargeFileController;

// The large-file tree for the outline: seven columns over the scan's nodes. The scan grows
// and re-sorts the tree between refreshes, so reload() tells the view that everything may
// have moved while the rows it keeps (expanded, current) follow their nodes.
class LargeFileTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { CheckBox, Name, Size, Time, Path, OpenFinder, Pareview, ColumnCount };

    LargeFileTreeModel(const LargeFileController& controller, QObject* parent = nullptr);

    void setRoots(std::shared_ptr<FileNode::List> roots);
    void reload();
    // A removal takes a node out: the rows around it are told before and after.
    void nodeAboutToGo(const FileNode& node);
    void nodeGone();

    static FileNode* nodeAt(const QModelIndex& index);
    QModelIndex indexOf(const FileNode& node, int column = 0) const;
    // A name or path as the screen shows it: control characters escaped, so a name with a
    // newline stays on its row.
    static QString shown(std::string_view bytes);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const FileNode::List& listOf(const FileNode* father) const;
    QVariant decoration(const FileNode& node, int column) const;
    QVariant tick(const FileNode& node, int role) const;

    const LargeFileController& m_controller;
    std::shared_ptr<FileNode::List> m_roots = std::make_shared<FileNode::List>();
};
