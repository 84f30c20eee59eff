#pragma once

#include "ui/TitledDialog.h"

class LargeFileRemovalDialogDelegate;
class QLabel;
class QProgressBar;

// The removal dialog of the large-file cleaner: the item under way, a bar, and Stop. It
// closes itself at 100 and tells its delegate; its close button only closes it.
class LargeFileRemovalDialog : public TitledDialog {
    Q_OBJECT
public:
    explicit LargeFileRemovalDialog(LargeFileRemovalDialogDelegate* delegate,
                                    QWidget* parent = nullptr);

    void changeProgressValue(int percent, const QString& path);

    QProgressBar* progressView() const { return m_progressView; }
    QLabel* pathLabel() const { return m_pathLabel; }
    QPushButton* stopButton() const { return m_stopButton; }

private:
    LargeFileRemovalDialogDelegate* m_delegate;
    QProgressBar* m_progressView = nullptr;
    QLabel* m_pathLabel = nullptr;
    QPushButton* m_stopButton = nullptr;
};
