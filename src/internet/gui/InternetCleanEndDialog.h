#pragma once

#include "ui/TitledDialog.h"

class QLabel;
class RemovalSummary;

// Ends every clean: what was freed and, when something stayed, how much and why.
class InternetCleanEndDialog : public TitledDialog {
    Q_OBJECT
public:
    explicit InternetCleanEndDialog(QWidget* parent = nullptr);

    void showSummary(const RemovalSummary& summary);
    QString headingText() const;
    QString detailText() const;

private:
    QLabel* m_heading = nullptr;
    QLabel* m_detail = nullptr;
};
