#pragma once

#include <QFileDialog>

// The file panel of Add: one file or one folder. A plain file dialog enters a folder when
// its button is pressed; this one takes the folder that is selected (a double click still
// opens it).
class LoginItemPanel : public QFileDialog {
    Q_OBJECT
public:
    explicit LoginItemPanel(QWidget* parent, const QString& folder);

    QString chosenPath() const { return m_chosen; }

public slots:
    void accept() override;

private:
    QString m_chosen;
};
