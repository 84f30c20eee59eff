#pragma once

#include "ui/JobRunner.h"
#include "ui/TitledDialog.h"
#include "update/ReleaseCheck.h"

#include <QPointer>
#include <optional>

class QLabel;
class QProgressBar;
class QScrollArea;

// The update window: "checking" while it asks the maker's site whether the network works
// and then reads the release description, then one of no network, could not read, up to
// date, or the new release with its feature lines. It fades in, and out when closed with
// Escape; its buttons close it at once.
class UpdateCheckDialog : public TitledDialog {
    Q_OBJECT
public:
    enum class Pane { Checking, NoNetwork, Unreadable, UpToDate, NewRelease };
    // The feature list's document: lines 446 wide, at least this high.
    static constexpr int kDocumentWidth = 446;
    static constexpr int kMinDocumentHeight = 157;

    // feedAddress: the release description, by default "IniURL" of the settings file.
    explicit UpdateCheckDialog(QWidget* parent = nullptr,
                               std::optional<QString> feedAddress = std::nullopt);
    ~UpdateCheckDialog() override;

    // Starts the check and fades the window in.
    void windowDidLoad();
    void whatIsNewVersionDiff(const ReleaseOutcome& outcome);

    Pane pane() const { return m_pane; }
    QWidget* showVersionScrollView() const { return m_document; }
    QLabel* versionLabel() const { return m_versionLabel; }
    // The height a text needs at a width in a font, without padding.
    static int heightForStringDrawing(const QString& text, const QFont& font, int width);

    void reject() override;

signals:
    void checkFinished();

private:
    void getVersionChange();
    void showPane(Pane pane);
    void fillFeatures(const std::vector<std::string>& features);
    void updateClickHereAction();
    QWidget* addPane(const QString& text, bool withClose);

    std::optional<QString> m_feedAddress;
    Pane m_pane = Pane::Checking;
    QWidget* m_panes[5] = {};
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_versionLabel = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_document = nullptr;
    bool m_fadingOut = false;
    JobRunner m_check{this};
};
