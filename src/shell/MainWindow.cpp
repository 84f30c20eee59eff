#include "shell/MainWindow.h"

#include "shell/MainContentView.h"
#include "shell/WindowFit.h"

#include <QCloseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_layout(new QVBoxLayout(this)),
      m_scrollArea(new QScrollArea(this)), m_contentView(new MainContentView) {
    setWindowTitle(QStringLiteral("Tidewell"));
    // Clear background: only the painted parts show, so the lower corners are round.
    setAttribute(Qt::WA_TranslucentBackground);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setupScrollArea();
    m_layout->addWidget(m_scrollArea);
    setFixedSize(kPreferredSize);
}

void MainWindow::setupScrollArea() {
    m_contentView->setFixedSize(kWidth, kContentHeight);
    m_scrollArea->setWidget(m_contentView);
    // Invisible at the full size: no frame, no fill, no stop in the Tab order; bars only
    // show when the window is smaller than its content.
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_contentView->setAutoFillBackground(false);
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
    disconnect(m_screenWatch);
    m_screenWatch =
        connect(current, &QScreen::availableGeometryChanged, this, &MainWindow::keepInside);
}

void MainWindow::keepInside(const QRect& available) {
    place(WindowFit::fit(available, kPreferredSize, pos()));
}

void MainWindow::place(const QRect& frame) {
    setFixedSize(frame.size());
    move(frame.topLeft());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit closeRequested();
}
