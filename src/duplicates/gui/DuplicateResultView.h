#pragma once

#include <QModelIndex>
#include <QWidget>

class DuplicateOutlineModel;
class QButtonGroup;
class QLabel;
class QPushButton;
class QTreeView;
class RemovalSummary;

// The results page: the title, the category selector, the outline of groups and copies (or
// a drawing when nothing was found), the removal's status line, and what the last removal
// did.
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
    // Under the outline after a removal: the space freed, and the copies that stayed.
    QWidget* summaryView() const { return m_summary; }
    QLabel* summaryHeadingLabel() const { return m_summaryHeading; }
    QLabel* summaryStayedLabel() const { return m_summaryStayed; }
    QLabel* summaryReasonsLabel() const { return m_summaryReasons; }

    // Shows either the title and the outline, or the empty-result drawing.
    void showResults(bool any);
    // Shows what a removal did under the outline, which gives it room; null hides it.
    void showSummary(const RemovalSummary* summary);

signals:
    // Space on a row of the outline: the row's tick box.
    void tickRequested(const QModelIndex& box);
    // Ctrl+A in the outline: the header's tick box.
    void tickAllRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupSegment();
    void setupOutline();
    void setupEmptyView();
    void setupRemovalView();
    void setupSummaryView();
    void setupTabOrder();
    // The outline (or the empty drawing) and the summary share the space down to the round
    // button.
    void placeSummary(int summaryHeight);

    QLabel* m_title = nullptr;
    QButtonGroup* m_segment = nullptr;
    QTreeView* m_outline = nullptr;
    DuplicateOutlineModel* m_model = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_removal = nullptr;
    QLabel* m_removalIcon = nullptr;
    QLabel* m_removalPath = nullptr;
    QPushButton* m_stopRemove = nullptr;
    QWidget* m_summary = nullptr;
    QLabel* m_summaryHeading = nullptr;
    QLabel* m_summaryStayed = nullptr;
    QLabel* m_summaryReasons = nullptr;
};
