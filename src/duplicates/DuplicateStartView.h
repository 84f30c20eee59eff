#pragma once

#include <QWidget>

class QMimeData;

// The Duplicate File Cleaner's first page: a drop area for a folder and a short text.
class DuplicateStartView : public QWidget {
    Q_OBJECT
public:
    explicit DuplicateStartView(QWidget* parent = nullptr);

    // The folder among dropped items: the first one, when it is a directory.
    static QString droppedFolder(const QMimeData& data);

signals:
    void folderDropped(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
