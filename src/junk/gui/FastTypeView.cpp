/*
 * Builds one category row of the list: icon, title and subtitle, the size on the right, an image
 * check box on the left, a Details button, and a translucent overlay shown while the row is busy.
 * The row keeps only its tag: clicks on the box and on Details are forwarded to the delegate with
 * that tag, and the owner pushes the category's data, size text, tick picture and busy state back
 * in through the setters.
 */
#include "junk/gui/FastTypeView.h"

#include "junk/FastCleanTicks.h"
#include "junk/JunkTreeNode.h"
#include "junk/gui/FastTypeViewDelegate.h"
#include "ui/ImageCheckBox.h"
#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"
#include "ui/UiText.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kBoxSide = 16;

// Places a label and sets its font and text colour in one step.
QLabel* makeLabel(QWidget* parent, const QRect& geometry, const QFont& font, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setFont(font);
    ModuleStyle::setTextColor(*label, color);
    return label;
}

} // namespace

// The tag is fixed for the row's life. The delegate is not stored, only captured by the click
// handlers, so it must outlive the row; the overlay is built last and so starts above the other
// children.
FastTypeView::FastTypeView(int tag, FastTypeViewDelegate* delegate, QWidget* parent)
    : QWidget(parent), m_tag(tag) {
    resize(kWidth, kHeight);
    setupLabels();
    setupButtons(delegate);
    setupLoadingView();
}

void FastTypeView::setupLabels() {
    m_iconImageView = new QLabel(this);
    m_iconImageView->setGeometry(44, 17, 48, 48);
    m_titleLabel = makeLabel(this, {108, 16, 360, 24}, ModuleStyle::font(16, QFont::Medium),
                             ModuleStyle::text());
    m_subTitleLabel =
        makeLabel(this, {108, 42, 380, 20}, ModuleStyle::font(12), ModuleStyle::secondaryText());
    // The size label spans the full row height, right-aligned and vertically centred.
    m_sizeLabel = makeLabel(this, {470, 0, 160, kHeight}, ModuleStyle::lightFont(17), Qt::white);
    m_sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void FastTypeView::setupButtons(FastTypeViewDelegate* delegate) {
    m_checkBox = new ImageCheckBox(kBoxSide, this);
    // A 24-point box, centred vertically, holds a 16-point image.
    m_checkBox->setGeometry(12, (kHeight - 24) / 2, 24, 24);

    m_detailButton = new QPushButton(QStringLiteral("Details"), this);
    m_detailButton->setGeometry(652, (kHeight - 24) / 2, 76, 24);
    m_detailButton->setIcon(QIcon(ImageStore::pixmap(QStringLiteral("btn_detail"), {14, 14})));
    m_detailButton->setIconSize({14, 14});
    // The chevron goes after the word.
    m_detailButton->setLayoutDirection(Qt::RightToLeft);
    m_detailButton->setFont(ModuleStyle::font(13));
    m_detailButton->setStyleSheet(ModuleStyle::flatButtonSheet());
    m_detailButton->setCursor(Qt::PointingHandCursor);
    // Tab reaches Details but a mouse click does not focus it, which lets the owner tell keyboard
    // presses from clicks.
    m_detailButton->setFocusPolicy(Qt::TabFocus);

    connect(m_checkBox, &ImageCheckBox::clicked, this,
            [this, delegate] { delegate->checkBoxButtonAction(m_tag); });
    connect(m_detailButton, &QPushButton::clicked, this,
            [this, delegate] { delegate->detailButtonAction(m_tag); });
}

void FastTypeView::setupLoadingView() {
    m_loadingView = new QFrame(this);
    // The overlay covers the whole row and darkens it by an alpha of 31 out of 255; it starts
    // hidden.
    m_loadingView->setGeometry(rect());
    m_loadingView->setStyleSheet(
        QStringLiteral("QFrame { background-color: rgba(0, 0, 0, 31); border-radius: 4px; }"));
    m_loadingView->hide();
}

void FastTypeView::setCategory(const JunkTreeNode& category) {
    m_iconImageView->setPixmap(ImageStore::pixmap(UiText::fromStd(category.image), {48, 48}));
    const QString title = UiText::fromStd(category.title);
    m_titleLabel->setText(title);
    m_checkBox->setAccessibleName(title);
    // A row titled X has a check box named "X" and a Details button named "X details".
    m_detailButton->setAccessibleName(QStringLiteral("%1 details").arg(title));
    m_subTitleLabel->setText(UiText::fromStd(category.subTitle));
    setSizeString(UiText::fromStd(category.size));
}

// A size equal to FastCleanTicks::kNothingFound is drawn in the empty-size colour; any other text
// in white.
void FastTypeView::setSizeString(const QString& size) {
    m_sizeLabel->setText(size);
    ModuleStyle::setTextColor(*m_sizeLabel, size == QLatin1String(FastCleanTicks::kNothingFound)
                                                ? ModuleStyle::emptySizeText()
                                                : QColor(Qt::white));
}

void FastTypeView::setCheckImage(const QString& name) {
    m_checkBox->setImage(name);
}

QString FastTypeView::checkImage() const {
    return m_checkBox->image();
}

void FastTypeView::setBusy(bool busy) {
    m_loadingView->setVisible(busy);
    // Raised on every call so the overlay stays above the box and button even if they were raised
    // since.
    m_loadingView->raise();
}

void FastTypeView::paintEvent(QPaintEvent* /*event*/) {
    // A faint rule under each row separates the five categories.
    QPainter painter(this);
    QColor rule(255, 255, 255);
    rule.setAlphaF(0.06F);
    painter.setPen(rule);
    // The rule sits on the row's last pixel line, inset 12 points at each end.
    painter.drawLine(12, kHeight - 1, kWidth - 12, kHeight - 1);
}
