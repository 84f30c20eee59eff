/*
 * Runs the erase dialog as four views stacked in the body under the title bar. showOnly makes
 * exactly one of them visible and sizes the window to it. The flow is: the question first; the
 * progress view once Yes calls beginToDelete; then the success or failure view that the caller
 * picks. The delegate hears Yes and Stop. The question grows taller with the names it lists, and
 * m_namesSpace remembers by how much, so that setNames can shift the widgets below by the
 * difference. Closing while progress is shown asks for a stop instead of closing.
 */
#include "shredder/gui/ShredProgressDialog.h"

#include "common/RemovalSummary.h"
#include "shredder/ShredList.h"
#include "shredder/gui/ShredProgressDialogDelegate.h"
#include "ui/ModuleStyle.h"
#include "ui/NamesList.h"
#include "ui/UiText.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr int kWidth = 480;
constexpr int kBodyHeight = 260;
constexpr int kTextWidth = 440;
// The single button is centred: (480 - 100) / 2 = 190.
const QRect kSingleButton{190, 200, 100, 32};
const QString kBlue = QStringLiteral("rgb(29, 130, 252)");
const QString kGrey = QStringLiteral("rgb(88, 97, 110)");

} // namespace

ShredProgressDialog::ShredProgressDialog(ShredProgressDialogDelegate* delegate, QWidget* parent)
    : TitledDialog(QStringLiteral("File Shredder"), {kWidth, kTitleBarHeight + kBodyHeight},
                   parent),
      m_delegate(delegate) {
    setObjectName(QStringLiteral("ShredProgressDialog"));
    setupMakeSureView();
    setupProgressView();
    setupSuccessView();
    setupFailView();
    // The dialog opens on the question. showOnly touches all four views, so all must be built
    // before this call.
    showOnly(m_makeSureView);
}

QWidget* ShredProgressDialog::addView() {
    auto* view = new QWidget(this);
    // Each view fills the body under the title bar, at the usual height until showOnly resizes it.
    view->setGeometry(0, kTitleBarHeight, kWidth, kBodyHeight);
    return view;
}

QLabel* ShredProgressDialog::addLabel(QWidget* view, const QRect& geometry, int pixelSize,
                                      const QColor& colour) {
    auto* label = new QLabel(view);
    label->setGeometry(geometry);
    label->setFont(ModuleStyle::font(pixelSize));
    ModuleStyle::setTextColor(*label, colour);
    return label;
}

QPushButton* ShredProgressDialog::addButton(QWidget* view, const QString& caption,
                                            const QString& colour, const QRect& geometry) {
    QPushButton* button = makeButton(caption, colour, geometry);
    // setParent hides a widget, so the button is shown again. It then appears and hides together
    // with its view.
    button->setParent(view);
    button->show();
    return button;
}

void ShredProgressDialog::setupMakeSureView() {
    m_makeSureView = addView();
    m_titleLabel = addLabel(m_makeSureView, {20, 18, kTextWidth, 28}, 18, ModuleStyle::headline());
    m_titleLabel->setText(QStringLiteral("Erase the ticked items for good?"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QLabel* message =
        addLabel(m_makeSureView, {20, 52, kTextWidth, 40}, 13, ModuleStyle::secondaryText());
    message->setText(QStringLiteral("Every file is overwritten, then removed. "
                                    "Erased items cannot be restored."));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    m_names = new NamesList(m_makeSureView);
    // Starts at zero height. setNames gives it room and pushes the widgets below it down.
    m_names->setGeometry(20, 96, kTextWidth, 0);
    m_passesLabel = addLabel(m_makeSureView, {20, 100, 250, 20}, 13, ModuleStyle::secondaryText());
    m_passesLabel->setText(QStringLiteral("Overwrite passes per file:"));
    m_passesLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_eraserType = addLabel(m_makeSureView, {276, 100, 100, 20}, 13, ModuleStyle::text());
    // Shows 1 until setScheme gives the real count.
    m_eraserType->setText(QStringLiteral("1"));
    m_mediumLabel =
        addLabel(m_makeSureView, {20, 130, kTextWidth, 54}, 13, ModuleStyle::warningText());
    m_mediumLabel->setWordWrap(true);
    m_mediumLabel->setAlignment(Qt::AlignCenter);
    // Stays hidden until setScheme gives a non-empty warning.
    m_mediumLabel->hide();

    m_cancelButton =
        addButton(m_makeSureView, QStringLiteral("Cancel"), kGrey, {120, 200, 100, 32});
    m_yesButton = addButton(m_makeSureView, QStringLiteral("Yes"), kBlue, {260, 200, 100, 32});
    // The yes loses data for good, so Enter answers Cancel.
    m_cancelButton->setDefault(true);
    connect(m_cancelButton, &QPushButton::clicked, this, &ShredProgressDialog::cancelButtonAction);
    connect(m_yesButton, &QPushButton::clicked, this, &ShredProgressDialog::beginToDelete);
    // Tab moves from Cancel to Yes.
    setTabOrder(m_cancelButton, m_yesButton);
}

void ShredProgressDialog::setupProgressView() {
    m_progressBlowView = addView();
    m_shredNodeLabel =
        addLabel(m_progressBlowView, {20, 30, kTextWidth, 24}, 16, ModuleStyle::text());
    m_shredNodeLabel->setText(QStringLiteral("Erasing…"));
    m_cancelNodeLabel =
        addLabel(m_progressBlowView, {20, 30, kTextWidth, 24}, 16, ModuleStyle::warningText());
    m_cancelNodeLabel->setText(QStringLiteral("Stopping…"));
    m_progressView = new QProgressBar(m_progressBlowView);
    // 260 - 190 puts the bar 70 pixels from the top of the view, 10 pixels tall.
    m_progressView->setGeometry(20, kBodyHeight - 180 - 10, kTextWidth, 10);
    m_progressView->setRange(0, 100);
    // The bar starts a tenth full until the first changeProgressValue sets it.
    m_progressView->setValue(10);
    m_progressView->setTextVisible(false);
    m_progressView->setStyleSheet(
        QStringLiteral("QProgressBar { background: rgb(70, 78, 90); border: none; border-radius: "
                       "5px; } QProgressBar::chunk { background: rgb(57, 184, 251); "
                       "border-radius: 5px; }"));
    m_pathLabel =
        addLabel(m_progressBlowView, {20, 92, kTextWidth, 20}, 12, ModuleStyle::secondaryText());
    m_stopButton = addButton(m_progressBlowView, QStringLiteral("Stop"), kGrey, kSingleButton);
    connect(m_stopButton, &QPushButton::clicked, this, &ShredProgressDialog::stopButtonAction);
}

void ShredProgressDialog::setupSuccessView() {
    m_successBlowView = addView();
    QLabel* done =
        addLabel(m_successBlowView, {20, 60, kTextWidth, 30}, 18, ModuleStyle::headline());
    done->setText(QStringLiteral("The ticked items were erased."));
    done->setAlignment(Qt::AlignCenter);
    m_successOkButton = addButton(m_successBlowView, QStringLiteral("OK"), kBlue, kSingleButton);
    connect(m_successOkButton, &QPushButton::clicked, this, &ShredProgressDialog::okButtonAction);
}

void ShredProgressDialog::setupFailView() {
    m_failBlowView = addView();
    m_failedNodeLable =
        addLabel(m_failBlowView, {20, 24, kTextWidth, 28}, 16, ModuleStyle::headline());
    m_failedNodeLable->setAlignment(Qt::AlignCenter);
    m_failedDetail =
        addLabel(m_failBlowView, {20, 64, kTextWidth, 120}, 12, ModuleStyle::warningText());
    m_failedDetail->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_FailOkButton = addButton(m_failBlowView, QStringLiteral("OK"), kBlue, kSingleButton);
    connect(m_FailOkButton, &QPushButton::clicked, this, &ShredProgressDialog::okButtonAction);
}

void ShredProgressDialog::setNames(const QStringList& lines) {
    m_names->setNames(lines);
    // The names' height plus an 8-pixel gap, or zero when there are no names.
    const int space = lines.isEmpty() ? 0 : m_names->linesHeight() + 8;
    for (QWidget* below : std::initializer_list<QWidget*>{
             m_passesLabel, m_eraserType, m_mediumLabel, m_cancelButton, m_yesButton}) {
        // Moves each widget by the change since the last call, not by the whole space. Going from
        // 40 to 60, each widget goes down 20; going from 60 back to no names, each goes up 60.
        below->move(below->x(), below->y() + space - m_namesSpace);
    }
    m_namesSpace = space;
    // If the question is on screen, showOnly runs again so the window takes the new height.
    // Otherwise the next showOnly of the question applies it.
    if (m_makeSureView->isVisibleTo(this)) {
        showOnly(m_makeSureView);
    }
}

void ShredProgressDialog::showOnly(QWidget* view) {
    for (QWidget* each : {m_makeSureView, m_progressBlowView, m_successBlowView, m_failBlowView}) {
        each->setVisible(each == view);
    }
    // Only the question grows for its names; the other views keep the usual height.
    const int body = kBodyHeight + (view == m_makeSureView ? m_namesSpace : 0);
    // For example, with 60 pixels of names the question is 320 tall, while the other views stay at
    // 260.
    view->resize(kWidth, body);
    setFixedSize(kWidth, kTitleBarHeight + body);
    // The focus goes to the view's default answer, so Enter and Space act on what is shown.
    QPushButton* answer = view == m_makeSureView       ? m_cancelButton
                          : view == m_progressBlowView ? m_stopButton
                          : view == m_successBlowView  ? m_successOkButton
                                                       : m_FailOkButton;
    answer->setDefault(true);
    answer->setFocus();
}

void ShredProgressDialog::setScheme(int passes, const QString& mediumWarning) {
    m_eraserType->setText(QString::number(passes));
    m_mediumLabel->setText(mediumWarning);
    // An empty warning hides the line, so the buttons keep their places.
    m_mediumLabel->setVisible(!mediumWarning.isEmpty());
}

void ShredProgressDialog::beginToDelete() {
    // Switches to the progress view first, then asks the delegate to start the run. Without a
    // delegate, the progress view still shows.
    showProgressView();
    if (m_delegate) {
        m_delegate->doDeleteButtonClick();
    }
}

void ShredProgressDialog::cancelButtonAction() {
    // Calls the base close directly, bypassing this class's closeWindow, which would turn a close
    // into a stop while progress is shown.
    TitledDialog::closeWindow();
}

void ShredProgressDialog::okButtonAction() {
    TitledDialog::closeWindow();
}

void ShredProgressDialog::stopButtonAction() {
    // A second Stop, or an Escape after one, does nothing, because the first Stop disables the
    // button.
    if (!m_stopButton->isEnabled()) {
        return;
    }
    m_shredNodeLabel->hide();
    m_pathLabel->hide();
    m_cancelNodeLabel->show();
    m_stopButton->setEnabled(false);
    if (m_delegate) {
        // The view stays on progress showing "Stopping…". It moves on only when the caller shows
        // an end view.
        m_delegate->cancelShred();
    }
}

void ShredProgressDialog::showProgressView() {
    showOnly(m_progressBlowView);
    m_shredNodeLabel->show();
    m_pathLabel->show();
    m_cancelNodeLabel->hide();
    // Undoes what an earlier stop changed, so each run begins with the erasing label and a live
    // Stop button.
    m_stopButton->setEnabled(true);
}

void ShredProgressDialog::showSeccView() {
    showOnly(m_successBlowView);
}

void ShredProgressDialog::showFailView(const RemovalSummary& summary, bool cancelled) {
    // The choice goes in order: a stop comes first, then the summary's heading when anything
    // stayed, else the line about errors.
    m_failedNodeLable->setText(
        cancelled ? QStringLiteral("The operation was canceled by the user.")
        : summary.anyStayed()
            ? UiText::fromStd(summary.heading(ShredList::kEndWording)) + QStringLiteral(".")
            // Every chosen item went, but some step of the run reported an error.
            : QStringLiteral("The items were erased, with errors along the way."));
    QStringList lines;
    if (summary.anyStayed()) {
        // The line saying what stayed comes before the individual reasons.
        lines << UiText::fromStd(summary.stayedLine(ShredList::kEndWording));
    }
    // Paths are cut in the middle, so that both the folder and the name show.
    const QFontMetrics metrics(m_failedDetail->font());
    for (const std::string& reason : summary.firstReasons()) {
        // Each reason is cut to the label width in the label's own font. A long path keeps its
        // start and end, with an ellipsis between.
        lines << metrics.elidedText(UiText::fromStd(reason), Qt::ElideMiddle, kTextWidth);
    }
    m_failedDetail->setText(lines.join(QLatin1Char('\n')));
    showOnly(m_failBlowView);
}

void ShredProgressDialog::changeProgressValue(int percentage, const QString& path) {
    m_progressView->setValue(percentage);
    const QFontMetrics metrics(m_pathLabel->font());
    // The live path is elided the same way, so it never wraps or spills past the label.
    m_pathLabel->setText(metrics.elidedText(path, Qt::ElideMiddle, kTextWidth));
}

void ShredProgressDialog::closeWindow() {
    // During a run, a close (Escape or the title bar) only requests a stop. The window stays open
    // until the caller shows an end view.
    if (m_progressBlowView->isVisibleTo(this)) {
        stopButtonAction();
        return;
    }
    // On the question or an end view, the window closes at once.
    TitledDialog::closeWindow();
}
