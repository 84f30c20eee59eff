#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The page shown after a clean: how much was removed, and the way back to the start page.
class FastCleanEndView : public QWidget {
    Q_OBJECT
public:
    explicit FastCleanEndView(QWidget* parent = nullptr);

    QLabel* cleanValueLabel() const { return m_cleanValueLabel; }
    QLabel* completedLabel() const { return m_completedLabel; }
    QPushButton* backHomeButton() const { return m_backHomeButton; }

private:
    QLabel* m_cleanValueLabel = nullptr;
    QLabel* m_completedLabel = nullptr;
    QPushButton* m_backHomeButton = nullptr;
};
