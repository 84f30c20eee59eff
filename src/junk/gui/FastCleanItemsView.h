#pragma once

#include <QWidget>
#include <memory>
#include <vector>

class FastCleanItemsModel;
class ImageCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
struct JunkTreeNode;

// The page with the items of one category: a title, a filter box, the items table (largest
// first until a header is clicked; the order chosen holds while items change) with a
// select-all box in its header, the selection line and a way back to the category list.
class FastCleanItemsView : public QWidget {
    Q_OBJECT
public:
    explicit FastCleanItemsView(QWidget* parent = nullptr);

    // Shows a category's items (none for null) and refreshes the selection line and the
    // select-all box.
    void showCategory(std::shared_ptr<JunkTreeNode> category);
    const std::shared_ptr<JunkTreeNode>& selectTreeNode() const;

    // Flips the tick of the item in a row of the table as shown.
    void selectListButton(int row);
    // Ticks every item the filter shows, or unticks them when all of them are ticked.
    void setAllSelectOrNoSelect();
    // Puts the keyboard on the first item.
    void focusFirstItem();

    // 0 none of the shown items ticked, 1 all ticked, 2 some ticked.
    int aSelectAllState() const { return m_aSelectAllState; }

    QLabel* subDetailTitleLabel() const { return m_subDetailTitleLabel; }
    QLabel* selectFileLabel() const { return m_selectFileLabel; }
    QTableView* subDetailTableView() const { return m_subDetailTableView; }
    QLineEdit* filterEdit() const { return m_filterEdit; }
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
    void setupFilter();
    void setupTable();
    void setupSelectAllButton();
    void setupTabOrder();
    void changeSelectLabel();
    void setAllSelectBut();
    void setSelectAllState(int state);
    // The model's rows the filter lets through.
    std::vector<int> shownRows() const;

    int m_aSelectAllState = 1;
    FastCleanItemsModel* m_model = nullptr;
    QSortFilterProxyModel* m_shown = nullptr;
    QLineEdit* m_filterEdit = nullptr;
    QLabel* m_subDetailTitleLabel = nullptr;
    QLabel* m_selectFileLabel = nullptr;
    QTableView* m_subDetailTableView = nullptr;
    QPushButton* m_backToDetailButton = nullptr;
    ImageCheckBox* m_selectAllButton = nullptr;
};
