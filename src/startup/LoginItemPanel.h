#pragma once

#include <QFileDialog>

// The file panel of Add: one file or one folder. A plain file dialog enters a folder when
// its button is pressed; this one takes the folder that is highlighted.
class LoginItemPanel : public QFileDialog {
    Q_OBJECT
public:
    explicit LoginItemPanel(QWidget* parent, const QString& folder);

    QString chosenPath() const { return m_chosen; }

public slots:
    void accept() override;

private:
    QString m_highlighted;
    QString m_chosen;
};
