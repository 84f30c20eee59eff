#include "shell/MainWindow.h"

#include "shell/MainContentView.h"

#include <QCloseEvent>

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_contentView(new MainContentView(this)) {
    setWindowTitle(QStringLiteral("Tidewell"));
    // Clear background: only the painted parts show, so the lower corners are round.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kWidth, kTitleBarHeight + kContentHeight);
    m_contentView->setGeometry(0, kTitleBarHeight, kWidth, kContentHeight);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit closeRequested();
}
