#pragma once

#include "largefiles/ListFileViewController.h"
#include "largefiles/ListFileViewControllerDelagate.h"
#include "shell/ViewDelegate.h"
#include "ui/MLIndicatorViewDelegate.h"

#include <QWidget>

class MLCircularIndicator;

// The Large/Old File Cleaner module: the list controller's pages and the round button, which
// reads "Add" (choose a folder), "Stop" (while scanning) or "Remove" (the results).
class LagFileViewController : public QWidget,
                              public ViewDelegate,
                              public MLIndicatorViewDelegate,
                              public ListFileViewControllerDelagate {
    Q_OBJECT
public:
    explicit LagFileViewController(QWidget* parent = nullptr);
    LagFileViewController(ListFileViewController::Options options, QWidget* parent = nullptr);

    QWidget* getView() override { return this; }
    // This screen never keeps the user from switching.
    bool isCanClick() const override { return true; }
    void buttonAction(bool isScaning) override;
    void showDetailPage() override;
    void listFileBackButtonAction() override;
    void changeToRemoveButton() override;
    void changeMainButtonStart(bool enabled) override;
    void toProWithValue(double value) override;
    std::vector<ScreenshotPage> screenshotPages() override;

    int indePage() const { return m_indePage; }
    MLCircularIndicator* mainButton() const { return m_mainButton; }
    ListFileViewController* listFileVC() const { return m_listFileVC; }

protected:
    // Esc stops the scan or goes back; Enter presses the round button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setMainButton(const QString& caption, bool scanning, bool enabled);

    ListFileViewController* m_listFileVC = nullptr;
    MLCircularIndicator* m_mainButton = nullptr;
    int m_indePage = 0;
};
