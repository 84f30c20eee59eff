#pragma once

#include <QWidget>

class DuplicateOutlineModel;
class QButtonGroup;
class QLabel;
class QPushButton;
class QTreeView;

// The results page: the title, the category selector, the outline of groups and copies (or
// a drawing when nothing was found), and the removal's status line.
class DuplicateResultView : public QWidget {
    Q_OBJECT
public:
    explicit DuplicateResultView(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QButtonGroup* segment() const { return m_segment; }
    QTreeView* outlineView() const { return m_outline; }
    DuplicateOutlineModel* model() const { return m_model; }
    QWidget* emptyView() const { return m_empty; }
    // The line that shows the copy being removed, with a spinner, and the stop control.
    QWidget* removalView() const { return m_removal; }
    QLabel* removalIcon() const { return m_removalIcon; }
    QLabel* removalPathLabel() const { return m_removalPath; }
    QPushButton* stopRemoveButton() const { return m_stopRemove; }

    // Shows either the title and the outline, or the empty-result drawing.
    void showResults(bool any);

private:
    void setupSegment();
    void setupOutline();
    void setupEmptyView();
    void setupRemovalView();

    QLabel* m_title = nullptr;
    QButtonGroup* m_segment = nullptr;
    QTreeView* m_outline = nullptr;
    DuplicateOutlineModel* m_model = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_removal = nullptr;
    QLabel* m_removalIcon = nullptr;
    QLabel* m_removalPath = nullptr;
    QPushButton* m_stopRemove = nullptr;
};
