#include "duplicates/MarkSureDeleteWC.h"

#include "duplicates/MarkSureDeleteWCDelegate.h"
#include "ui/ModuleStyle.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 200;
constexpr int kWarningHeight = 30;
constexpr int kButtonsFromBottom = 56;

} // namespace

MarkSureDeleteWC::MarkSureDeleteWC(MarkSureDeleteWCDelegate* delegate, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_delegate(delegate) {
    setObjectName(QStringLiteral("MarkSureDeleteWC"));
    setModal(true);
    setWindowTitle(QStringLiteral("Remove"));
    setFixedSize(kWidth, kHeight);
    ModuleStyle::usePageColours(*this);

    auto* title = new QLabel(QStringLiteral("Remove"), this);
    title->setGeometry(0, 0, kWidth, kTitleBarHeight);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(ModuleStyle::font(13, QFont::DemiBold));
    ModuleStyle::setTextColor(*title, ModuleStyle::headline());

    m_close = new QPushButton(QStringLiteral("\u2715"), this);
    m_close->setGeometry(12, 10, 20, 20);
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->setStyleSheet(ModuleStyle::flatButtonSheet());
    connect(m_close, &QPushButton::clicked, this, &MarkSureDeleteWC::closeWindow);

    m_message = new QLabel(
        QStringLiteral("The selected files will be deleted at once and can't be restored. "
                       "Do you want to continue?"),
        this);
    m_message->setGeometry(30, kTitleBarHeight + 20, kWidth - 60, 70);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setFont(ModuleStyle::font(14));
    ModuleStyle::setTextColor(*m_message, ModuleStyle::text());

    m_warning = new QLabel(this);
    m_warning->setGeometry(30, kTitleBarHeight + 94, kWidth - 60, kWarningHeight - 8);
    m_warning->setAlignment(Qt::AlignCenter);
    m_warning->setFont(ModuleStyle::font(13, QFont::Medium));
    ModuleStyle::setTextColor(*m_warning, ModuleStyle::warningText());
    m_warning->hide();

    m_cancel = makeButton(QStringLiteral("Cancel"), QStringLiteral("rgb(88, 97, 110)"), 90);
    m_ok = makeButton(QStringLiteral("Continue"), QStringLiteral("rgb(29, 130, 252)"), 230);
    m_ok->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &MarkSureDeleteWC::cancelButtonAction);
    connect(m_ok, &QPushButton::clicked, this, &MarkSureDeleteWC::okButtonAction);
    setupKeyboard();
}

void MarkSureDeleteWC::setupKeyboard() {
    // Esc cancels (QDialog's reject), Enter continues (the default button); Tab goes through
    // the two answers before the title bar's close button.
    m_close->setFocusPolicy(Qt::TabFocus);
    m_close->setAccessibleName(QStringLiteral("Close"));
    setTabOrder(m_cancel, m_ok);
    setTabOrder(m_ok, m_close);
}

void MarkSureDeleteWC::setWarning(const QString& text) {
    m_warning->setText(text);
    m_warning->setVisible(!text.isEmpty());
    const int height = text.isEmpty() ? kHeight : kHeight + kWarningHeight;
    setFixedSize(kWidth, height);
    for (QPushButton* button : {m_cancel, m_ok}) {
        button->move(button->x(), height - kButtonsFromBottom);
    }
}

QPushButton* MarkSureDeleteWC::makeButton(const QString& caption, const QString& colour, int x) {
    auto* button = new QPushButton(caption, this);
    button->setGeometry(x, kHeight - kButtonsFromBottom, 100, 32);
    button->setFont(ModuleStyle::font(13));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                                         " border-radius: 6px; }"
                                         "QPushButton:pressed { background: rgb(60, 68, 80); }")
                              .arg(colour) +
                          ModuleStyle::focusSheet());
    return button;
}

void MarkSureDeleteWC::cancelButtonAction() {
    closeWindow();
}

void MarkSureDeleteWC::okButtonAction() {
    if (m_delegate) {
        m_delegate->deleteFileButtonAction();
    }
    closeWindow();
}

void MarkSureDeleteWC::closeWindow() {
    // done() ends a modal run as well as a window opened with open().
    done(QDialog::Rejected);
    close();
}

void MarkSureDeleteWC::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), ModuleStyle::background());
    painter.fillRect(QRect(0, 0, width(), kTitleBarHeight), QColor(41, 47, 55));
}

void MarkSureDeleteWC::mousePressEvent(QMouseEvent* event) {
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void MarkSureDeleteWC::mouseMoveEvent(QMouseEvent* event) {
    // The custom title bar moves the window.
    if ((event->buttons() & Qt::LeftButton) && m_dragOffset.y() < kTitleBarHeight) {
        move(event->globalPosition().toPoint() - m_dragOffset);
    }
}
