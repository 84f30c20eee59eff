#pragma once

#include "duplicates/TreeNode.h"
#include "duplicates/gui/DuplicateFileIcons.h"

#include <QAbstractItemModel>

// One result tree as an outline: groups of identical files, each with its copies. The
// header of the check-box column shows the header tick; the name and date columns may show
// a sort indicator image.
class DuplicateOutlineModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { Checkbox, NameColumn, AllSelectNum, FileSize, ModifyDate, ColumnCount };
    static constexpr int kGroupIconSide = 30;
    static constexpr int kLeafIconSide = 20;
    static constexpr int kBoxSide = 16;
    // True on the "allSelectNum" cell of the copy its group keeps (DuplicateTicks::keptCopy),
    // which reads "Kept".
    static constexpr int KeptRole = Qt::UserRole + 1;
    // The check image of a row's box ("sel", "unsel", "halfsel"); the box's state for screen
    // readers is under Qt::CheckStateRole.
    static constexpr int CheckImageRole = Qt::UserRole + 2;

    // The column's identifier: "Checkbox", "NameColumn", "allSelectNum", "FileSize",
    // "ModifyDate".
    static QString identifier(int column);

    using QAbstractItemModel::QAbstractItemModel;

    // Shows a tree, or nothing for null.
    void setTree(TreeNode::Ptr root);
    const TreeNode::Ptr& tree() const { return m_root; }
    // Re-reads the tree after it changed underneath.
    void reload();
    void setHeaderImage(const QString& name);
    QString headerImage() const { return m_headerImage; }
    // An indicator image on one column; an empty name clears it.
    void setIndicatorImage(int column, const QString& name);
    QString indicatorImage(int column) const;

    TreeNode* nodeAt(const QModelIndex& index) const;
    QModelIndex indexOf(const TreeNode* node, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant display(const TreeNode& node, int column) const;
    static bool isKept(const TreeNode& node);
    // A screen reader's name for a tick box, which is only an image.
    static QString boxName(const TreeNode& node);
    static Qt::CheckState checkState(const TreeNode& node);
    QVariant decoration(const TreeNode& node, int column) const;

    TreeNode::Ptr m_root;
    QString m_headerImage = QStringLiteral("unsel");
    QString m_indicators[ColumnCount];
    mutable DuplicateFileIcons m_icons;
};
