#pragma once

#include <QAbstractButton>

// A small flat button of the title bar, drawn in code so it matches the dark chrome.
class TitleBarButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Glyph { Close, Menu };

    TitleBarButton(Glyph glyph, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Glyph m_glyph;
    bool m_hovered = false;
};
