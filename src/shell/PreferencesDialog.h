#pragma once

#include "ui/TitledDialog.h"

class QLabel;

// The About window: the product's name, version, introduction, rights notice and contact
// lines.
class PreferencesDialog : public TitledDialog {
    Q_OBJECT
public:
    explicit PreferencesDialog(QWidget* parent = nullptr);

    QLabel* name = nullptr;
    QLabel* verson = nullptr;
    QLabel* Introduction = nullptr;
    QLabel* copyright = nullptr;
    QLabel* emilLine = nullptr;
    QLabel* webLine = nullptr;

private:
    QLabel* addLine(const QString& text, int y, int height, const QFont& font,
                    const QColor& colour);
};
