#pragma once

#include "ui/TitledDialog.h"

class NamesList;
class QLabel;
class QProgressBar;
class RemovalSummary;
class ShredProgressDialogDelegate;

// The erase dialog: a confirmation (Cancel, Yes), the progress of the run with Stop, and the
// end, a success view or a failure view that says what stayed and why.
class ShredProgressDialog : public TitledDialog {
    Q_OBJECT
public:
    explicit ShredProgressDialog(ShredProgressDialogDelegate* delegate, QWidget* parent = nullptr);

    // The confirmation's facts: how many passes, and the line about volumes where
    // overwriting may not reach every old copy (empty hides it).
    void setScheme(int passes, const QString& mediumWarning);
    // The lines naming what is erased, under the question ("and N more" last).
    void setNames(const QStringList& lines);

    void beginToDelete();
    void cancelButtonAction();
    void okButtonAction();
    void stopButtonAction();
    void showProgressView();
    void showSeccView();
    // The failure view: the cancel message after a stop, else the summary's heading (or,
    // when nothing stayed, that errors were reported), then what stayed and the first reasons.
    void showFailView(const RemovalSummary& summary, bool cancelled);
    void changeProgressValue(int percentage, const QString& path);

    // Escape cancels the question, stops a run, and closes an end view.
    void closeWindow() override;

    QWidget* makeSureView() const { return m_makeSureView; }
    QWidget* progressBlowView() const { return m_progressBlowView; }
    QWidget* successBlowView() const { return m_successBlowView; }
    QWidget* failBlowView() const { return m_failBlowView; }
    QPushButton* yesButton() const { return m_yesButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* stopButton() const { return m_stopButton; }
    QPushButton* successOkButton() const { return m_successOkButton; }
    QPushButton* failOkButton() const { return m_FailOkButton; }
    QProgressBar* progressView() const { return m_progressView; }
    QLabel* pathLabel() const { return m_pathLabel; }
    QLabel* shredNodeLabel() const { return m_shredNodeLabel; }
    QLabel* cancelNodeLabel() const { return m_cancelNodeLabel; }
    QLabel* failedNodeLable() const { return m_failedNodeLable; }
    QLabel* failedDetailLabel() const { return m_failedDetail; }
    QLabel* mediumLabel() const { return m_mediumLabel; }
    QLabel* eraserType() const { return m_eraserType; }
    NamesList* namesList() const { return m_names; }

private:
    QWidget* addView();
    QLabel* addLabel(QWidget* view, const QRect& geometry, int pixelSize, const QColor& colour);
    QPushButton* addButton(QWidget* view, const QString& caption, const QString& colour,
                           const QRect& geometry);
    void setupMakeSureView();
    void setupProgressView();
    void setupSuccessView();
    void setupFailView();
    void showOnly(QWidget* view);

    ShredProgressDialogDelegate* m_delegate;
    QWidget* m_makeSureView = nullptr;
    QWidget* m_progressBlowView = nullptr;
    QWidget* m_successBlowView = nullptr;
    QWidget* m_failBlowView = nullptr;
    QLabel* m_titleLabel = nullptr;
    NamesList* m_names = nullptr;
    QLabel* m_passesLabel = nullptr;
    int m_namesSpace = 0; // how much taller the question is for its names
    QLabel* m_eraserType = nullptr;
    QLabel* m_mediumLabel = nullptr;
    QLabel* m_shredNodeLabel = nullptr;
    QLabel* m_pathLabel = nullptr;
    QLabel* m_cancelNodeLabel = nullptr;
    QLabel* m_failedNodeLable = nullptr;
    QLabel* m_failedDetail = nullptr;
    QProgressBar* m_progressView = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_yesButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    QPushButton* m_successOkButton = nullptr;
    QPushButton* m_FailOkButton = nullptr;
};
