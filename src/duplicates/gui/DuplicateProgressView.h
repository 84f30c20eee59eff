#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The page shown while a search runs: the file being looked at, with its icon, a progress
// bar, and the control that stops the search.
class DuplicateProgressView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSide = 120;

    explicit DuplicateProgressView(QWidget* parent = nullptr);

    QLabel* currentPathLabel() const { return m_currentPath; }
    QLabel* currentIconView() const { return m_currentIcon; }
    QProgressBar* progressAnimation() const { return m_progress; }
    QPushButton* stopButton() const { return m_stop; }

    // The path in the label (a blank clears it) and its icon.
    void showCurrentPath(const QString& path, const QIcon& icon);

private:
    QLabel* m_currentPath = nullptr;
    QLabel* m_currentIcon = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_stop = nullptr;
};
