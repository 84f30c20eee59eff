#pragma once

#include "duplicates/SameFileDeleteViewController.h"
#include "duplicates/SameFileDeleteViewControllerDelegate.h"
#include "shell/ViewDelegate.h"
#include "ui/MLIndicatorViewDelegate.h"

#include <QWidget>

class MLCircularIndicator;

// The Duplicate File Cleaner module: the result logic's pages and the round button, which
// reads "Add" (choose a folder), "Stop" (while searching) or "Remove" (the results).
class DuplicateViewController : public QWidget,
                                public ViewDelegate,
                                public MLIndicatorViewDelegate,
                                public SameFileDeleteViewControllerDelegate {
    Q_OBJECT
public:
    explicit DuplicateViewController(QWidget* parent = nullptr);
    explicit DuplicateViewController(SameFileDeleteViewController::Options options,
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
    MLCircularIndicator* mainButton() const { return m_mainButton; }
    SameFileDeleteViewController* logic() const { return m_logic; }

protected:
    // Esc stops the search or the removal; Enter presses the round button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool cancelRunning();
    void showSampleResult();
    void setMainButton(const QString& caption, bool scanning, bool enabled);

    int m_indexPage = 0;
    SameFileDeleteViewController* m_logic = nullptr;
    MLCircularIndicator* m_mainButton = nullptr;
};
