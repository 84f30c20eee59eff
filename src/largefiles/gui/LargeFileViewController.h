#pragma once

#include "largefiles/gui/LargeFileListView.h"
#include "largefiles/gui/LargeFileListViewDelegate.h"
#include "ui/CircularIndicatorDelegate.h"
#include "ui/ViewDelegate.h"

#include <QWidget>

class CircularIndicator;

// The Large/Old File Cleaner module: the list controller's pages and the round button, which
// reads "Add" (choose a folder), "Stop" (while scanning) or "Remove" (the results).
class PrivilegedRemoval;

class LargeFileViewController : public QWidget,
                                public ViewDelegate,
                                public CircularIndicatorDelegate,
                                public LargeFileListViewDelegate {
    Q_OBJECT
public:
    explicit LargeFileViewController(PrivilegedRemoval& removal, QWidget* parent = nullptr);
    LargeFileViewController(PrivilegedRemoval& removal, LargeFileListView::Options options,
                            QWidget* parent = nullptr);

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
    CircularIndicator* mainButton() const { return m_mainButton; }
    LargeFileListView* listFileVC() const { return m_listFileVC; }

protected:
    // Esc stops the scan or goes back; Enter presses the round button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setMainButton(const QString& caption, bool scanning, bool enabled);

    LargeFileListView* m_listFileVC = nullptr;
    CircularIndicator* m_mainButton = nullptr;
    int m_indePage = 0;
};
