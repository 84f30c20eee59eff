#pragma once

#include <QWidget>
#include <memory>

class FastCleanItemsModel;
class ImageCheckBox;
class QLabel;
class QPushButton;
class QTableView;
struct TCTreeNode;

// The page with the items of one category: a title, the items table with a select-all box
// in its header, the selection line and a way back to the category list.
class FastCleanItemsView : public QWidget {
    Q_OBJECT
public:
    explicit FastCleanItemsView(QWidget* parent = nullptr);

    // Shows a category's items (none for null) and refreshes the selection line and the
    // select-all box.
    void showCategory(std::shared_ptr<TCTreeNode> category);
    const std::shared_ptr<TCTreeNode>& selectTreeNode() const;

    // Flips one item's tick.
    void selectListButton(int row);
    // Ticks every item, or unticks them all when all are ticked.
    void setAllSelectOrNoSelect();
    // Puts the keyboard on the first item.
    void focusFirstItem();

    // 0 none ticked, 1 all ticked, 2 some ticked.
    int aSelectAllState() const { return m_aSelectAllState; }

    QLabel* subDetailTitleLabel() const { return m_subDetailTitleLabel; }
    QLabel* selectFileLabel() const { return m_selectFileLabel; }
    QTableView* subDetailTableView() const { return m_subDetailTableView; }
    QPushButton* backToDetailButton() const { return m_backToDetailButton; }
    ImageCheckBox* selectAllButton() const { return m_selectAllButton; }
    FastCleanItemsModel* model() const { return m_model; }

signals:
    void backToDetailRequested();

protected:
    // Space in the table ticks the current item.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupHeaderLine();
    void setupTable();
    void setupSelectAllButton();
    void setupTabOrder();
    void changeSelectLabel();
    void setAllSelectBut();
    void setSelectAllState(int state);

    int m_aSelectAllState = 1;
    FastCleanItemsModel* m_model = nullptr;
    QLabel* m_subDetailTitleLabel = nullptr;
    QLabel* m_selectFileLabel = nullptr;
    QTableView* m_subDetailTableView = nullptr;
    QPushButton* m_backToDetailButton = nullptr;
    ImageCheckBox* m_selectAllButton = nullptr;
};
