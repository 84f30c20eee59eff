#pragma once

#include "duplicates/gui/DuplicateCleanerView.h"
#include "duplicates/gui/DuplicateCleanerViewDelegate.h"
#include "ui/CircularIndicatorDelegate.h"
#include "ui/ViewDelegate.h"

#include <QWidget>

class CircularIndicator;

// The Duplicate File Cleaner module: the result logic's pages and the round button, which
// reads "Add" (choose a folder), "Stop" (while searching) or "Remove" (the results).
class PrivilegedRemoval;

class DuplicateViewController : public QWidget,
                                public ViewDelegate,
                                public CircularIndicatorDelegate,
                                public DuplicateCleanerViewDelegate {
    Q_OBJECT
public:
    explicit DuplicateViewController(PrivilegedRemoval& removal, QWidget* parent = nullptr);
    explicit DuplicateViewController(DuplicateCleanerView::Options options,
                                     QWidget* parent = nullptr);

    QWidget* getView() override { return this; }
    bool isCanClick() const override { return !m_logic->isRemoving(); }

    void buttonAction(bool isScaning) override;

    void changeToProgressView() override;
    void changeToDetailView() override;
    void backButtonAction() override;
    void changeMainButtonStart(bool enabled) override;
    void toProWithValue(double value) override;
    void showRemovalProgress(bool removing) override;

    std::vector<ScreenshotPage> screenshotPages() override;

    int indexPage() const { return m_indexPage; }
    CircularIndicator* mainButton() const { return m_mainButton; }
    DuplicateCleanerView* logic() const { return m_logic; }

protected:
    // Esc stops the search or the removal; Enter presses the round button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool cancelRunning();
    void showSampleResult();
    void setMainButton(const QString& caption, bool scanning, bool enabled);

    int m_indexPage = 0;
    DuplicateCleanerView* m_logic = nullptr;
    CircularIndicator* m_mainButton = nullptr;
};
