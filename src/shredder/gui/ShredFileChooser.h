#pragma once

#include <QFileDialog>

// The open panel of the File Shredder: files and folders, several at once, hidden ones not
// shown, starting in "/", confirmed with "Add". A folder is browsed with a double click and
// taken with Add.
class ShredFileChooser : public QFileDialog {
    Q_OBJECT
public:
    explicit ShredFileChooser(QWidget* parent);

    void accept() override;
};
