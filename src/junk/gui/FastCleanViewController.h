#pragma once

#include "junk/JunkClean.h"
#include "junk/gui/FastTypeViewDelegate.h"
#include "ui/CircularIndicatorDelegate.h"
#include "ui/JobRunner.h"
#include "ui/ViewDelegate.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class FastCleanScanFile;
class PrivilegedRemoval;
class RemovalSummary;

class FastCleanDetailView;
class FastCleanEndView;
class FastCleanItemsView;
class FastCleanStartView;
class FastTypeView;
class CircularIndicator;
class QStackedWidget;

// The Junk Cleaner screen: scans the five junk categories, shows them as rows, lets the user
// tick categories or single items, and cleans the ticked items. The scan and the clean run
// on a worker thread; their results come back as queued calls on this object.
//
// Only one screen at a time may use the process-wide scanner.
class FastCleanViewController : public QWidget,
                                public ViewDelegate,
                                public CircularIndicatorDelegate,
                                public FastTypeViewDelegate {
    Q_OBJECT
public:
    // removeFile deletes one item if it is still as found; it runs on the worker. Empty
    // means the shared removal service.
    // Removes through removal, or through removeFile where one is given.
    explicit FastCleanViewController(PrivilegedRemoval& removal, JunkClean::Remove removeFile = {},
                                     QWidget* parent = nullptr);
    ~FastCleanViewController() override;

    // The settings key of "Do not ask again": true cleans without the question.
    static constexpr const char* kCleanWithoutAskingKey = "JunkCleanWithoutAsking";
    // The question before a clean of the ticked items; Cancel is the default. Deleting is its
    // destructive button, and its check box is "Do not ask again".
    static QMessageBox* cleanQuestion(const JunkClean::Categories& categories, QWidget* parent);

    QWidget* getView() override { return this; }
    // False exactly while cleaning. Safe to read from any thread.
    bool isCanClick() const override { return m_isCanClick; }

    void buttonAction(bool isScaning) override;
    void checkBoxButtonAction(int tag) override;
    void detailButtonAction(int tag) override;
    void backToDetailButtonAction();
    // Back from the clean result: to the start page, or to the category list while items
    // that could not be removed are still ticked there.
    void backHomeButtonAction();
    void stopButtonAction();

    std::vector<ScreenshotPage> screenshotPages() override;

    // 0 idle, 1 scanning, 2 results (and cleaning).
    int indexPage() const { return m_indexPage; }
    std::int64_t totalSize() const { return m_totalSize; }
    std::int64_t cleanTotalSize() const { return m_cleanTotalSize; }
    const JunkClean::Categories& allTypeArr() const { return m_allTypeArr; }

    CircularIndicator* mainButton() const { return m_mainButton; }
    FastCleanStartView* mainView() const { return m_mainView; }
    FastCleanDetailView* detailView() const { return m_detailView; }
    FastCleanItemsView* subDetailView() const { return m_subDetailView; }
    FastCleanEndView* cleanEndView() const { return m_cleanEndView; }
    // The open question before a clean, or null.
    QMessageBox* openQuestion() const { return m_question; }
    // Row i of the category list; null before the first scan.
    FastTypeView* typeView(int index) const;

protected:
    // Esc goes back (or stops the scan); Enter presses the round button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setupPages();
    void setupMainButton();
    void showPage(QWidget* page);
    // Answers whether Esc had something to go back from.
    bool goBack();
    void setMainButton(const QString& caption, bool scanning, bool enabled);

    void beginScanFile();
    void resetRowsForScan();
    void getProgress(int index);
    void scanEnded();
    void setTotalSizeLabel();
    void showSelection();
    // Row images, ticked total, headline and main button after the ticks changed.
    void refreshTicks();

    // Asks first unless the user said not to; the clean starts on yes.
    void askToClean();
    void cleanAnswered(bool remove, bool dontAskAgain);
    void beginCleanFile();
    void finishClean(const RemovalSummary& summary);
    void cleanEnd(const RemovalSummary& summary);
    void showCleanResult(const RemovalSummary& summary);
    void showResultsAgain();

    PrivilegedRemoval& m_removal;
    JunkClean::Remove m_removeFile;
    // This screen's own scanner, shared with the scan job while it runs.
    std::shared_ptr<FastCleanScanFile> m_scanner;
    JobRunner m_job{this};

    std::int32_t m_indexPage = 0;
    std::atomic<bool> m_isCanClick{true};
    JunkClean::Categories m_allTypeArr;
    std::int64_t m_totalSize = 0;
    std::int64_t m_cleanTotalSize = 0;

    QStackedWidget* m_pages = nullptr;
    FastCleanStartView* m_mainView = nullptr;
    FastCleanDetailView* m_detailView = nullptr;
    FastCleanItemsView* m_subDetailView = nullptr;
    FastCleanEndView* m_cleanEndView = nullptr;
    CircularIndicator* m_mainButton = nullptr;
    QPointer<QMessageBox> m_question;
};
