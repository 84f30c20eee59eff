#pragma once

#include "ui/TitledDialog.h"

// Explains that a browser's data folder is protected by the system and cannot be cleaned,
// with a link to how to lift the protection. Fades in when shown and out when closed.
class ProtectedDataDialog : public TitledDialog {
    Q_OBJECT
public:
    explicit ProtectedDataDialog(const QString& browser, QWidget* parent = nullptr);

    void okButtonAction();
    void linkButtonAction();
    void closeWindow() override;

protected:
    void showEvent(QShowEvent* event) override;
};
