/*
 * Fills the end-of-clean window from a RemovalSummary. The heading comes from the summary with
 * InternetClean's wording. The detail starts with the freed size. When anything stayed, it adds
 * how many items and how much stayed, then one line for each reason from firstReasons.
 */
#include "internet/gui/InternetCleanEndDialog.h"

#include "common/RemovalSummary.h"
#include "internet/BrowserDataRules.h"
#include "internet/InternetClean.h"
#include "ui/ModuleStyle.h"

#include <QLabel>
#include <QPushButton>

InternetCleanEndDialog::InternetCleanEndDialog(QWidget* parent)
    : TitledDialog(QStringLiteral("Internet Cleaner"), QSize(440, 240), parent) {
    m_heading = new QLabel(this);
    m_heading->setGeometry(20, 56, 400, 30);
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setFont(ModuleStyle::font(18));
    ModuleStyle::setTextColor(*m_heading, ModuleStyle::text());
    m_detail = new QLabel(this);
    m_detail->setGeometry(20, 90, 400, 90);
    m_detail->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_detail->setWordWrap(true);
    m_detail->setFont(ModuleStyle::lightFont(13));
    QPushButton* close =
        makeButton(QStringLiteral("Close"), QStringLiteral("#1d82fc"), QRect(170, 192, 100, 32));
    close->setDefault(true);
    // The only button just closes the window.
    connect(close, &QPushButton::clicked, this, &InternetCleanEndDialog::closeWindow);
}

void InternetCleanEndDialog::showSummary(const RemovalSummary& summary) {
    const auto& wording = InternetClean::kEndWording;
    m_heading->setText(QString::fromStdString(summary.heading(wording)));
    // The freed line is always shown, even when nothing was freed.
    QString detail =
        QStringLiteral("%1 freed.")
            .arg(QString::fromStdString(BrowserDataRules::sizeText(summary.freedBytes())));
    // The warning colour is used only when something stayed; otherwise the detail is plain
    // secondary text.
    ModuleStyle::setTextColor(*m_detail, summary.anyStayed() ? ModuleStyle::warningText()
                                                             : ModuleStyle::secondaryText());
    if (summary.anyStayed()) {
        detail +=
            QStringLiteral("\n%1 (%2) could not be removed.")
                .arg(
                    QString::fromStdString(RemovalSummary::counted(summary.stayedCount(), wording)),
                    QString::fromStdString(BrowserDataRules::sizeText(summary.stayedBytes())));
        // Each reason gets its own line, shortened in the middle to 390 px, so both the start and
        // the end of a long path stay visible inside the 400-px label.
        for (const std::string& reason : summary.firstReasons()) {
            const QString text = QString::fromStdString(reason);
            detail +=
                QLatin1Char('\n') + m_detail->fontMetrics().elidedText(text, Qt::ElideMiddle, 390);
        }
    }
    m_detail->setText(detail);
}

QString InternetCleanEndDialog::headingText() const {
    return m_heading->text();
}

QString InternetCleanEndDialog::detailText() const {
    return m_detail->text();
}
