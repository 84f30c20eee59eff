/*
 * Builds the page shown after a clean, with fixed geometry: a picture, a headline, the amount
 * freed, and a warning line with the first reasons. showSummary fills every part from a
 * RemovalSummary and shows the warning and reasons only when something stayed. The constructor
 * calls it once with a default summary, and later calls repaint the same labels.
 */
#include "junk/gui/FastCleanEndView.h"

#include "common/RemovalSummary.h"
#include "junk/JunkClean.h"
#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"
#include "ui/UiText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {

// Reason lines wider than this many pixels in the label's font are cut to fit.
constexpr int kTextWidth = 700;

QLabel* centredLabel(QWidget* parent, int y, int height, const QFont& font, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setGeometry(0, y, ModuleStyle::kModuleAreaWidth, height);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    ModuleStyle::setTextColor(*label, color);
    return label;
}

// One line per reason, each cut in the middle so that both ends of a long path show.
QString elidedLines(const std::vector<std::string>& lines, const QFont& font) {
    // Uses the label's own font, so the cut widths match what is drawn.
    const QFontMetrics metrics(font);
    QStringList shown;
    for (const std::string& line : lines) {
        shown << metrics.elidedText(UiText::fromStd(line), Qt::ElideMiddle, kTextWidth);
    }
    return shown.join(QLatin1Char('\n'));
}

} // namespace

FastCleanEndView::FastCleanEndView(QWidget* parent) : QWidget(parent) {
    ModuleStyle::usePageColours(*this);

    m_backHomeButton = ModuleStyle::backButton(this);

    m_picture = new QLabel(this);
    // A 120 by 120 box; showSummary asks for the pixmap at that same size.
    m_picture->setGeometry(370, 110, 120, 120);

    m_completedLabel =
        centredLabel(this, 260, 40, ModuleStyle::lightFont(26), ModuleStyle::headline());

    auto* caption =
        centredLabel(this, 318, 22, ModuleStyle::font(13), ModuleStyle::secondaryText());
    caption->setText(QStringLiteral("Junk files removed"));
    m_cleanValueLabel =
        centredLabel(this, 342, 44, ModuleStyle::lightFont(32), ModuleStyle::accent());
    setupStayed();
    showSummary(RemovalSummary());
}

void FastCleanEndView::setupStayed() {
    m_stayedLabel = centredLabel(this, 398, 22, ModuleStyle::font(13, QFont::Medium),
                                 ModuleStyle::warningText());
    // Up to the reasons shown and the line that counts the rest, above the round button.
    m_reasonsLabel =
        centredLabel(this, 422, 4 * 18, ModuleStyle::font(12), ModuleStyle::secondaryText());
    // Top alignment keeps the first reason directly under the stayed line, however few reasons
    // there are.
    m_reasonsLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void FastCleanEndView::showSummary(const RemovalSummary& summary) {
    const bool stayed = summary.anyStayed();
    // The picture is chosen only by whether anything stayed.
    m_picture->setPixmap(ImageStore::pixmap(
        stayed ? QStringLiteral("clean_partial") : QStringLiteral("clean_done"), {120, 120}));
    m_completedLabel->setText(UiText::fromStd(summary.heading(JunkClean::kEndWording)));
    m_cleanValueLabel->setText(UiText::fromStd(summary.freedText()));
    // Empty when nothing stayed; the label is also hidden below.
    m_stayedLabel->setText(
        stayed ? QStringLiteral("%1 They stay ticked: Back shows them.")
                     .arg(UiText::fromStd(summary.stayedLine(JunkClean::kEndWording)))
               : QString());
    // The reasons are set either way and then hidden with the stayed line when nothing stayed.
    m_reasonsLabel->setText(elidedLines(summary.firstReasons(), m_reasonsLabel->font()));
    m_stayedLabel->setVisible(stayed);
    m_reasonsLabel->setVisible(stayed);
}
