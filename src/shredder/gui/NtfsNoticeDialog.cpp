/*
 * Builds the fixed-size notice saying that NTFS items were not added: a centred message, a flat
 * link button and a default OK. The link opens, in the system browser, whatever address MakerLinks
 * gives for its key, and does nothing when no address comes back. OK closes the dialog through
 * closeWindow.
 */
#include "shredder/gui/NtfsNoticeDialog.h"

#include "common/MakerLinks.h"
#include "ui/ModuleStyle.h"
#include "ui/UiText.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 210;

} // namespace

NtfsNoticeDialog::NtfsNoticeDialog(QWidget* parent)
    : TitledDialog(QStringLiteral("NTFS volume"), {kWidth, kHeight}, parent) {
    setObjectName(QStringLiteral("NtfsNoticeDialog"));
    m_message = new QLabel(
        QStringLiteral("Items on an NTFS volume cannot be erased safely here, so they were not "
                       "added."),
        this);
    // Sits 18 pixels under the title bar with 30 pixels of margin on each side: 420 - 60 leaves
    // 360 wide.
    m_message->setGeometry(30, kTitleBarHeight + 18, kWidth - 60, 60);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setFont(ModuleStyle::font(14));
    ModuleStyle::setTextColor(*m_message, ModuleStyle::text());

    auto* link = new QPushButton(QStringLiteral("Learn more"), this);
    link->setFont(ModuleStyle::font(13));
    link->setStyleSheet(ModuleStyle::flatButtonSheet());
    link->adjustSize();
    // adjustSize first fits the button to its text, so this line can centre it horizontally from
    // its real width.
    link->move((kWidth - link->width()) / 2, kTitleBarHeight + 84);
    link->setCursor(Qt::PointingHandCursor);
    link->setFocusPolicy(Qt::TabFocus);
    connect(link, &QPushButton::clicked, this, [] {
        if (const auto address = MakerLinks::GetUrl("SupportTeam")) {
            QDesktopServices::openUrl(QUrl(UiText::fromStd(*address)));
        }
    });

    // Centred: (420 - 100) / 2 = 160 from the left, and 56 pixels above the bottom edge.
    m_yesButton = makeButton(QStringLiteral("OK"), QStringLiteral("rgb(29, 130, 252)"),
                             {(kWidth - 100) / 2, kHeight - 56, 100, 32});
    m_yesButton->setDefault(true);
    connect(m_yesButton, &QPushButton::clicked, this, &NtfsNoticeDialog::closeWindow);
    // Tab moves from OK to the link.
    setTabOrder(m_yesButton, link);
}
