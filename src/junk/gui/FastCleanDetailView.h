#pragma once

#include "junk/JunkTreeNode.h"

#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class FastTypeView;
class FastTypeViewDelegate;
class QLabel;

// The category list page: the headline and the five category rows.
class FastCleanDetailView : public QWidget {
    Q_OBJECT
public:
    explicit FastCleanDetailView(QWidget* parent = nullptr);

    // Creates one row per category the first time; later calls keep the rows.
    void createRows(const std::vector<std::shared_ptr<JunkTreeNode>>& categories,
                    FastTypeViewDelegate* delegate);
    const std::vector<FastTypeView*>& allListViewArr() const { return m_allListViewArr; }

    // "%@ Junk files found." with the size part drawn larger.
    void setFoundSize(const QString& size);
    // A plain headline in the same face.
    void setHeadline(const QString& text);
    // The line under the headline: what is ticked, apart from what was found. Empty hides it.
    void setSelection(const QString& text);

    QLabel* totalSizeLabel() const { return m_totalSizeLabel; }
    QLabel* selectionLabel() const { return m_selectionLabel; }
    QLabel* pathLabel() const { return m_pathLabel; }

protected:
    // Up and Down move between the rows' check boxes, or between their detail buttons.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveFocus(const QWidget& from, int step);

    std::vector<FastTypeView*> m_allListViewArr;
    QLabel* m_totalSizeLabel = nullptr;
    QLabel* m_selectionLabel = nullptr;
    QLabel* m_pathLabel = nullptr;
};
