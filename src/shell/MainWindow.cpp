/*
 * Builds the frameless window from a vertical layout (title bar, then the content view) whose
 * content view holds a horizontal layout (sidebar, then a scroll area around a fixed-size module
 * view). The window's size is set with setFixedSize, first to kPreferredSize and later to whatever
 * WindowFit::fit returns for the screen's available area. fitToScreen also watches that area so
 * keepInside can refit from the current position. Each resize re-decides the horizontal scroll
 * bar, and a close becomes the closeRequested signal.
 */
#include "shell/MainWindow.h"

#include "shell/MainContentView.h"
#include "shell/WindowFit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_layout(new QVBoxLayout(this)),
      m_contentView(new MainContentView), m_bodyLayout(new QHBoxLayout(m_contentView)),
      m_scrollArea(new QScrollArea), m_moduleView(new QWidget) {
    setWindowTitle(QStringLiteral("Tidewell"));
    // Clear background: only the painted parts show, so the lower corners are round.
    setAttribute(Qt::WA_TranslucentBackground);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    setupScrollArea();
    // Stretch 1 gives the scroll area all the width beside the sidebar, which setSidebar later
    // inserts at index 0 with a fixed width.
    m_bodyLayout->addWidget(m_scrollArea, 1);
    m_layout->addWidget(m_contentView, 1);
    setFixedSize(kPreferredSize);
}

void MainWindow::setupScrollArea() {
    // The module view never shrinks, so the scroll area scrolls whenever its viewport is smaller
    // than the module area.
    m_moduleView->setFixedSize(ModuleStyle::kModuleAreaWidth, kContentHeight);
    m_scrollArea->setWidget(m_moduleView);
    // Invisible at the full size: no frame, no fill, no stop in the Tab order; bars only
    // show when the window is smaller than the module area.
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_moduleView->setAutoFillBackground(false);
}

void MainWindow::setSidebar(QWidget* sidebar) {
    sidebar->setFixedWidth(kSidebarWidth);
    m_bodyLayout->insertWidget(0, sidebar);
}

void MainWindow::setTitleBar(QWidget* titleBar) {
    m_layout->insertWidget(0, titleBar);
}

void MainWindow::fitToScreen() {
    QScreen* current = screen();
    if (current == nullptr) {
        return;
    }
    place(WindowFit::fit(current->availableGeometry(), kPreferredSize));
    // Drops the watch on the previous screen so that repeated calls never leave more than one
    // connection.
    disconnect(m_screenWatch);
    m_screenWatch =
        connect(current, &QScreen::availableGeometryChanged, this, &MainWindow::keepInside);
}

void MainWindow::keepInside(const QRect& available) {
    place(WindowFit::fit(available, kPreferredSize, pos()));
}

void MainWindow::place(const QRect& frame) {
    // A fixed size, not resize(), because the earlier setFixedSize would otherwise pin the window
    // at its old size.
    setFixedSize(frame.size());
    move(frame.topLeft());
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    chooseHorizontalBar();
}

void MainWindow::chooseHorizontalBar() {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int height = this->height() - kTitleBarHeight;
    // A vertical bar shows only when the content height is below kContentHeight, so its width is
    // then taken from the room the module view has.
    const int width = this->width() - kSidebarWidth - (height < kContentHeight ? bar : 0);
    // Example, if the style's bar is 15: a window 1090 wide with 578 points of content gives width
    // 1090 - 230 - 15 = 845, and 860 - 845 = 15 <= 15, so no horizontal bar.
    const bool fewPoints = ModuleStyle::kModuleAreaWidth - width <= bar;
    m_scrollArea->setHorizontalScrollBarPolicy(fewPoints ? Qt::ScrollBarAlwaysOff
                                                         : Qt::ScrollBarAsNeeded);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ignored so Qt leaves the window open; the owner connected to closeRequested decides what
    // happens.
    event->ignore();
    emit closeRequested();
}
