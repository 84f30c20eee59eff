#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class RemovalSummary;

// The page shown after a clean: how much was removed, what could not be removed and why,
// and the way back.
class FastCleanEndView : public QWidget {
    Q_OBJECT
public:
    explicit FastCleanEndView(QWidget* parent = nullptr);

    // Fills the page from what the clean did.
    void showSummary(const RemovalSummary& summary);

    QLabel* cleanValueLabel() const { return m_cleanValueLabel; }
    QLabel* completedLabel() const { return m_completedLabel; }
    // What could not be removed, and the reasons of the first few; hidden when all went.
    QLabel* stayedLabel() const { return m_stayedLabel; }
    QLabel* reasonsLabel() const { return m_reasonsLabel; }
    QPushButton* backHomeButton() const { return m_backHomeButton; }

private:
    void setupStayed();

    QLabel* m_picture = nullptr;
    QLabel* m_cleanValueLabel = nullptr;
    QLabel* m_completedLabel = nullptr;
    QLabel* m_stayedLabel = nullptr;
    QLabel* m_reasonsLabel = nullptr;
    QPushButton* m_backHomeButton = nullptr;
};
