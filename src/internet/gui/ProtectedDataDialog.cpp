/*
 * Shows a fixed-size note naming the browser whose data folder the system guarded, with a flat
 * button that opens a help page in the default browser and an OK button. Showing fades the window
 * in over kFadeMs. OK and the title bar's close button end it at once through the base
 * closeWindow, while a call to the overridden closeWindow fades the window out first and ends it
 * only when that fade finishes.
 */
#include "internet/gui/ProtectedDataDialog.h"

#include "ui/ModuleStyle.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QUrl>

namespace {

constexpr int kFadeMs = 200;
const char* const kHelpAddress = "https://tidewell.org/help/protected-browser-data";

} // namespace

ProtectedDataDialog::ProtectedDataDialog(const QString& browser, QWidget* parent)
    : TitledDialog(QStringLiteral("Protected Data"), QSize(440, 220), parent) {
    auto* note =
        new QLabel(QStringLiteral("The data folder of %1 is protected by the system, so it was not "
                                  "cleaned.")
                       .arg(browser),
                   this);
    note->setGeometry(30, 56, 380, 60);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    note->setFont(ModuleStyle::lightFont(14));
    ModuleStyle::setTextColor(*note, ModuleStyle::text());
    auto* link = new QPushButton(QStringLiteral("How to allow it"), this);
    link->setGeometry(20, 120, 400, 24);
    link->setFlat(true);
    link->setFocusPolicy(Qt::TabFocus);
    link->setStyleSheet(ModuleStyle::flatButtonSheet() +
                        QStringLiteral("QPushButton { text-align: center; }"));
    connect(link, &QPushButton::clicked, this, &ProtectedDataDialog::linkButtonAction);
    QPushButton* ok =
        makeButton(QStringLiteral("OK"), QStringLiteral("#1d82fc"), QRect(170, 166, 100, 32));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &ProtectedDataDialog::okButtonAction);
    // The window's own close button ends it at once, as OK does.
    disconnect(closeButton(), nullptr, this, nullptr);
    connect(closeButton(), &QPushButton::clicked, this, &ProtectedDataDialog::okButtonAction);
}

void ProtectedDataDialog::showEvent(QShowEvent* event) {
    // Opacity goes to zero before the base show runs, so the window never appears at full opacity
    // before the fade starts.
    setWindowOpacity(0.0);
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kFadeMs);
    fade->setEndValue(1.0);
    // DeleteWhenStopped frees the animation when it ends, and the dialog parents it, so it also
    // goes if the dialog is destroyed first.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    TitledDialog::showEvent(event);
}

void ProtectedDataDialog::okButtonAction() {
    // Calls the base version directly, skipping the fade-out in this class's closeWindow.
    TitledDialog::closeWindow();
}

void ProtectedDataDialog::linkButtonAction() {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHelpAddress)));
}

// Any other way out fades the window first, then ends its modal run.
void ProtectedDataDialog::closeWindow() {
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kFadeMs);
    fade->setEndValue(0.0);
    // The base close runs only from the finished signal, so the window stays up until it reaches
    // zero opacity; the connection is tied to this dialog, so the lambda never runs after it is
    // gone.
    connect(fade, &QPropertyAnimation::finished, this, [this] { TitledDialog::closeWindow(); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
