/*
 * Shows the update check in a titled window where five panes share the area under the title bar
 * and showPane makes exactly one visible. windowDidLoad returns to the checking pane, starts
 * ReleaseFeed::check on a job and fades the window in. The job posts its outcome back to
 * whatIsNewVersionDiff, which picks the matching pane, fills in the version and feature lines for
 * a new release, and emits checkFinished. Closing through reject fades the window out before
 * closeWindow, and the install button opens the download address.
 */
#include "update/gui/UpdateCheckDialog.h"

#include "common/MakerLinks.h"
#include "ui/ModuleStyle.h"
#include "ui/UiText.h"
#include "update/ReleaseFeed.h"

#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 330;
constexpr int kFadeMs = 250;
const QColor kLineColour(237, 239, 240);
const QString kButtonColour = QStringLiteral("rgb(57, 130, 210)");

// A default font with only the point size set.
QFont systemFont(int points) {
    QFont font;
    font.setPointSize(points);
    return font;
}

} // namespace

UpdateCheckDialog::UpdateCheckDialog(QWidget* parent, std::optional<QString> feedAddress)
    : TitledDialog(QStringLiteral("Check for Updates"), QSize(kWidth, kHeight), parent),
      m_feedAddress(std::move(feedAddress)) {
    const int top = kTitleBarHeight;
    // Each pane is stored at the index equal to its Pane value, because showPane compares the two.
    m_panes[0] = addPane(QStringLiteral("Checking for updates…"), true);
    m_progressBar = new QProgressBar(m_panes[0]);
    // A range of 0 to 0 makes the bar an indeterminate busy indicator.
    m_progressBar->setRange(0, 0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setGeometry(60, 130, kWidth - 120, 10);
    m_panes[1] = addPane(QStringLiteral("No network connection.\nConnect to the Internet "
                                        "and check again."),
                         true);
    m_panes[2] = addPane(QStringLiteral("The release information could not be read.\n"
                                        "Please try again later."),
                         true);
    m_panes[3] = addPane(QStringLiteral("Tidewell is up to date."), true);

    QWidget* release = m_panes[4] = new QWidget(this);
    release->setGeometry(0, top, kWidth, kHeight - top);
    m_versionLabel = new QLabel(release);
    m_versionLabel->setGeometry(17, 10, kDocumentWidth, 24);
    m_versionLabel->setFont(ModuleStyle::font(16, QFont::DemiBold));
    ModuleStyle::setTextColor(*m_versionLabel, ModuleStyle::headline());
    m_scroll = new QScrollArea(release);
    m_scroll->setGeometry(17, 40, kDocumentWidth + 14, 180);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The document is the scroll area's content, and fillFeatures replaces its labels and resets
    // its size for each new release.
    m_document = new QWidget;
    m_document->setObjectName(QStringLiteral("showVersionScrollView"));
    m_scroll->setWidget(m_document);
    auto* later = makeButton(QStringLiteral("Remind Me Later"), QStringLiteral("rgb(90, 98, 110)"),
                             QRect(kWidth - 320, 232, 140, 34));
    later->setParent(release);
    connect(later, &QPushButton::clicked, this, &TitledDialog::closeWindow);
    auto* install = makeButton(QStringLiteral("Install Update"), kButtonColour,
                               QRect(kWidth - 165, 232, 140, 34));
    install->setParent(release);
    install->setDefault(true);
    connect(install, &QPushButton::clicked, this, &UpdateCheckDialog::updateClickHereAction);
    showPane(Pane::Checking);
}

UpdateCheckDialog::~UpdateCheckDialog() = default;

// Builds one message pane covering the area under the title bar. It holds a centred, wrapped
// 16-point label and, when withClose is set, a default Close button that closes the window.
QWidget* UpdateCheckDialog::addPane(const QString& text, bool withClose) {
    auto* pane = new QWidget(this);
    pane->setGeometry(0, kTitleBarHeight, kWidth, kHeight - kTitleBarHeight);
    auto* label = new QLabel(text, pane);
    label->setGeometry(20, 40, kWidth - 40, 70);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(ModuleStyle::font(16));
    ModuleStyle::setTextColor(*label, ModuleStyle::text());
    if (withClose) {
        QPushButton* close = makeButton(QStringLiteral("Close"), kButtonColour,
                                        QRect((kWidth - 120) / 2, 200, 120, 34));
        close->setParent(pane);
        close->setDefault(true);
        connect(close, &QPushButton::clicked, this, &TitledDialog::closeWindow);
    }
    return pane;
}

void UpdateCheckDialog::windowDidLoad() {
    // Resetting to the checking pane means a repeated load starts from the busy state rather than
    // from an earlier result.
    showPane(Pane::Checking);
    getVersionChange();
    m_scroll->verticalScrollBar()->setValue(0);
    // Opacity starts at 0 and animates to 1 over kFadeMs, and DeleteWhenStopped frees the
    // animation afterwards.
    setWindowOpacity(0.0);
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kFadeMs);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void UpdateCheckDialog::reject() {
    // Escape and the window manager's close fade out first.
    if (m_fadingOut) {
        return;
    }
    m_fadingOut = true;
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kFadeMs);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, [this] {
        m_fadingOut = false;
        closeWindow();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void UpdateCheckDialog::getVersionChange() {
    // An address given to the constructor is used as is; otherwise the "IniURL" link is looked up
    // once and kept for later checks.
    if (!m_feedAddress) {
        m_feedAddress = UiText::fromStd(MakerLinks::GetUrl("IniURL").value_or(""));
    }
    // The command-line tool's own check, on a job: the window stays live while it waits.
    const auto show = [this](const ReleaseOutcome& outcome) {
        whatIsNewVersionDiff(outcome);
    };
    // The address is copied into the job as a std::string, so the job never reads the dialog's
    // QString. Only show, which touches the widgets, is handed back through post.
    m_check.start([address = UiText::toStd(*m_feedAddress), show](const std::stop_token&,
                                                                  const JobRunner::Post& post) {
        ReleaseOutcome outcome = ReleaseFeed::check(address, ReleaseCheck::installedRelease());
        post([show, outcome = std::move(outcome)] { show(outcome); });
    });
}

void UpdateCheckDialog::whatIsNewVersionDiff(const ReleaseOutcome& outcome) {
    switch (outcome.kind) {
    case ReleaseOutcome::Kind::NoNetwork:
        showPane(Pane::NoNetwork);
        break;
    case ReleaseOutcome::Kind::Unreadable:
        showPane(Pane::Unreadable);
        break;
    case ReleaseOutcome::Kind::UpToDate:
        showPane(Pane::UpToDate);
        break;
    case ReleaseOutcome::Kind::NewRelease:
        m_versionLabel->setText(
            QStringLiteral("New features of version %1:").arg(UiText::fromStd(outcome.version)));
        fillFeatures(outcome.features);
        showPane(Pane::NewRelease);
        break;
    }
    // Emitted after every outcome, whichever pane was chosen.
    emit checkFinished();
}

void UpdateCheckDialog::fillFeatures(const std::vector<std::string>& features) {
    // Labels from an earlier result are deleted first, so a repeated check does not stack them.
    qDeleteAll(m_document->findChildren<QLabel*>(Qt::FindDirectChildrenOnly));
    int height = 0;
    for (const std::string& feature : features) {
        height +=
            std::max(30, heightForStringDrawing(UiText::fromStd(feature), systemFont(10), 200));
    }
    m_document->setFixedSize(kDocumentWidth, std::max(kMinDocumentHeight, height));
    int y = 0;
    for (std::size_t i = 0; i < features.size(); ++i) {
        const QString entry = UiText::fromStd(features[i]);
        // Lines are numbered from 1 as "1:text", while the tooltip carries the text alone.
        auto* line = new QLabel(QStringLiteral("%1:%2").arg(i + 1).arg(entry), m_document);
        line->setWordWrap(true);
        line->setFont(systemFont(13));
        line->setToolTip(entry);
        ModuleStyle::setTextColor(*line, kLineColour);
        // Each label is at least 25 pixels tall and is placed directly below the previous one, so
        // y ends at the sum of their heights.
        const int lineHeight = std::max(25, heightForStringDrawing(entry, systemFont(13), 400));
        line->setGeometry(0, y, kDocumentWidth, lineHeight);
        line->show();
        y += lineHeight;
    }
}

int UpdateCheckDialog::heightForStringDrawing(const QString& text, const QFont& font, int width) {
    // A 100000-pixel-tall box lets word wrap run without clipping, so the returned height is the
    // full wrapped height at the given width.
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text)
        .height();
}

void UpdateCheckDialog::showPane(Pane pane) {
    m_pane = pane;
    for (int i = 0; i < 5; ++i) {
        m_panes[i]->setVisible(i == static_cast<int>(pane));
    }
}

void UpdateCheckDialog::updateClickHereAction() {
    // With no "DownloadURL" link, the click does nothing and the window stays open.
    if (const std::optional<std::string> address = MakerLinks::GetUrl("DownloadURL")) {
        QDesktopServices::openUrl(QUrl(UiText::fromStd(*address)));
    }
}
