#pragma once

#include "ui/CircularIndicatorDelegate.h"
#include "ui/JobRunner.h"
#include "ui/ViewDelegate.h"
#include "uninstall/RelatedFilesTicks.h"
#include "uninstall/UninstallList.h"
#include "uninstall/gui/RelatedFilesCleanDelegate.h"

#include <QPointer>
#include <QWidget>

class RelatedFilesDialog;
class CircularIndicator;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class UninstallListModel;

// The Uninstaller screen: the applications, widgets and plug-ins found, with search, sorting
// and ticks; the round button (or a row's trash cell) gathers the chosen items' leftovers
// and opens the related-files window, whose removal drops the items from the list. The
// walk, the sizes, the gathering and the removal run as jobs.
class PrivilegedRemoval;

class UninstallViewController : public QWidget,
                                public ViewDelegate,
                                public CircularIndicatorDelegate,
                                public RelatedFilesCleanDelegate {
    Q_OBJECT
public:
    explicit UninstallViewController(PrivilegedRemoval& removal, QWidget* parent = nullptr);
    ~UninstallViewController() override;

    QWidget* getView() override { return this; }
    // The removal runs in its own modal windows; the screen never keeps the user.
    bool isCanClick() const override { return true; }
    std::vector<ScreenshotPage> screenshotPages() override;

    void buttonAction(bool isScaning) override;
    void uninstallAppButtonAction();
    void oneAppRemove(int row);
    void completeCleanRelatedFiles(const std::vector<std::string>& stayed) override;
    void refButtonAction();
    void segmentClickAction(int kind);
    void controlTextDidChange(const QString& text);
    void closeSearchButton();
    void selectUninstallApp(int row);
    void selectAllButtonAction();
    void changeSelectAllButtonState();
    void didClickTableColumn(int column);

    bool isScan() const { return m_isScan; }
    const UninstallList& list() const { return m_list; }
    QTableView* tableView() const { return m_table; }
    UninstallListModel* model() const { return m_model; }
    CircularIndicator* mainButton() const { return m_mainButton; }
    QButtonGroup* segment() const { return m_segment; }
    QLineEdit* searchField() const { return m_search; }
    QPushButton* refreshButton() const { return m_refresh; }
    QLabel* countLabel() const { return m_countLabel; }
    RelatedFilesDialog* relatedWindow() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupToolbar();
    void setupSearch();
    void setupTable();
    void setupFooter();

    void begimScanFile();
    void walkKinds(const std::vector<int>& kinds);
    void foundItems(int walk, int kind, const UninstallList::Items& items, bool fresh);
    void scanEnded(int walk);
    void setScanning(bool scanning);
    void reloadList();
    // The same rows with other ticks: the cells stay, so a screen reader keeps its place.
    void reloadTicks();

    void wantSize(const UninstallList::Item& item);
    void startSizes();
    void sizeFound(const UninstallList::Item& item, std::uint64_t bytes);

    void gatherRelatedFiles(const UninstallList::Items& chosen);
    void openRelatedWindow(std::vector<RelatedFilesTicks::Entries> lists);
    void showSample(int kind);

    UninstallList m_list;
    bool m_isScan = false;
    bool m_loaded = false;
    int m_walk = 0; // the walk whose reports count; a later one makes earlier ones stale
    bool m_isUninsatllOne = false;
    UninstallList::Item m_oneItem;
    UninstallList::Items m_pendingSizes;
    bool m_sizing = false;

    QButtonGroup* m_segment = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_closeSearch = nullptr;
    QPushButton* m_refresh = nullptr;
    QTableView* m_table = nullptr;
    UninstallListModel* m_model = nullptr;
    QLabel* m_countLabel = nullptr;
    CircularIndicator* m_mainButton = nullptr;
    QPointer<RelatedFilesDialog> m_relatedWindow;

    JobRunner m_scanJob{this};
    JobRunner m_sizeJob{this};
    JobRunner m_relatedJob{this};
    PrivilegedRemoval& m_removal;
    JobRunner m_removeJob{this};
};
