#include "shell/ScreenshotWriter.h"

#include "shell/AppDelegate.h"
#include "shell/LeftViewCtl.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

QString ScreenshotWriter::fileStem(const QString& title) {
    QString stem;
    for (const QChar c : title.toLower()) {
        if (c.isLetterOrNumber()) {
            stem += c;
        } else if (!stem.isEmpty() && !stem.endsWith(QLatin1Char('-'))) {
            stem += QLatin1Char('-');
        }
    }
    while (stem.endsWith(QLatin1Char('-'))) {
        stem.chop(1);
    }
    return stem;
}

bool ScreenshotWriter::write(AppDelegate& delegate, const QString& dir, QString* error) {
    if (!QDir().mkpath(dir)) {
        if (error != nullptr) {
            *error = QStringLiteral("cannot create %1").arg(dir);
        }
        return false;
    }
    delegate.assembleWindow();
    delegate.window->show();
    LeftViewCtl* sidebar = delegate.leftView();
    for (const auto& entry : sidebar->cellObjs) {
        sidebar->selectCellView(entry.get());
        QApplication::processEvents();
        const QString file = QDir(dir).filePath(QStringLiteral("%1-%2.png")
                                                    .arg(entry->CellID, 2, 10, QLatin1Char('0'))
                                                    .arg(fileStem(entry->CellName)));
        if (!delegate.window->grab().save(file)) {
            if (error != nullptr) {
                *error = QStringLiteral("cannot write %1").arg(file);
            }
            return false;
        }
    }
    return true;
}
