#pragma once

#include <QWidget>

class QCheckBox;
class QMimeData;

// The Duplicate File Cleaner's first page: a drop area for a folder, a short text, and the
// tick that takes hidden and application folders into the search (off: a home's own files
// only).
class DuplicateStartView : public QWidget {
    Q_OBJECT
public:
    explicit DuplicateStartView(QWidget* parent = nullptr);

    QCheckBox* includeAppDataBox() const { return m_includeAppData; }

    // The folder among dropped items: the first one, when it is a directory.
    static QString droppedFolder(const QMimeData& data);

signals:
    void folderDropped(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QCheckBox* m_includeAppData = nullptr;
};
