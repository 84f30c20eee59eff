/*
 * Fills a fixed 420 by 360 titled dialog with a logo and a column of centred labels, all placed by
 * absolute geometry below the title bar. addLine builds each label, and the labels stay reachable
 * through the public fields.
 */
#include "shell/PreferencesDialog.h"

#include "common/MakerLinks.h"
#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"
#include "ui/UiText.h"

#include <QLabel>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 360;

} // namespace

PreferencesDialog::PreferencesDialog(QWidget* parent)
    : TitledDialog(QStringLiteral("About Tidewell"), QSize(kWidth, kHeight), parent) {
    auto* logo = new QLabel(this);
    logo->setPixmap(
        ImageStore::pixmap(QStringLiteral("org.tidewell.Tidewell"), QSize(72, 72), 2.0));
    // (420 - 72) / 2 = 174 centres the 72-point logo, 16 points below the title bar; the pixmap is
    // asked for at scale 2.0.
    logo->setGeometry((kWidth - 72) / 2, kTitleBarHeight + 16, 72, 72);

    // 96 below the title bar clears the logo's 16 + 72 = 88 points with 8 to spare; every later
    // line is an offset from here.
    const int top = kTitleBarHeight + 96;
    name = addLine(QStringLiteral("Tidewell"), top, 30, ModuleStyle::font(22, QFont::DemiBold),
                   ModuleStyle::headline());
    verson = addLine(QStringLiteral("Version %1").arg(QLatin1String(TIDEWELL_VERSION)), top + 32,
                     20, ModuleStyle::font(13), ModuleStyle::secondaryText());
    Introduction = addLine(QStringLiteral("Keeps your Linux desktop tidy: junk, duplicates, large "
                                          "files, applications, startup items and more."),
                           top + 62, 40, ModuleStyle::font(13), ModuleStyle::text());
    // The URL is empty when MakerLinks has none, and it is HTML-escaped before it goes into both
    // the href and the link text.
    const QString web = UiText::fromStd(MakerLinks::GetUrl("SupportTeam").value_or(""));
    webLine = addLine(QStringLiteral("<a style=\"color: rgba(56, 144, 253, 204);\" "
                                     "href=\"%1\">%1</a>")
                          .arg(web.toHtmlEscaped()),
                      top + 112, 20, ModuleStyle::lightFont(14), ModuleStyle::accent());
    webLine->setOpenExternalLinks(true);
    // Hidden when there is no URL, so no empty link line is shown.
    webLine->setVisible(!web.isEmpty());
    emilLine = addLine(QStringLiteral("support@tidewell.example.org"), top + 134, 20,
                       ModuleStyle::font(13), ModuleStyle::secondaryText());
    copyright = addLine(QStringLiteral("© 2026 The Tidewell developers."), top + 170, 20,
                        ModuleStyle::font(12), ModuleStyle::secondaryText());
}

QLabel* PreferencesDialog::addLine(const QString& text, int y, int height, const QFont& font,
                                   const QColor& colour) {
    auto* label = new QLabel(text, this);
    // A 20-point margin on each side leaves 380 points; with word wrap, the introduction breaks
    // within its 40-point height.
    label->setGeometry(20, y, kWidth - 40, height);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(font);
    ModuleStyle::setTextColor(*label, colour);
    return label;
}
