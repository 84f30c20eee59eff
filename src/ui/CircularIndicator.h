#pragma once

#include "ui/KeyboardFocus.h"

#include <QColor>
#include <QString>
#include <QWidget>

class CircularIndicatorDelegate;

// The round 80x80 action button most screens share: a caption in the middle and, while a scan
// runs, a progress arc around it. Clicks, and Space or Enter while it has the focus, are
// reported to a delegate. Screen readers know it as a button named by its caption.
//
// Enabled means clicks are accepted. That state is QWidget's own enabled state, so
// setEnabled(), setIsEnd() and isEnd() all read and write the same flag, a disabled parent
// disables the button too, and no second flag can drift out of step with it.
class CircularIndicator : public QWidget {
    Q_OBJECT
public:
    explicit CircularIndicator(QWidget* parent = nullptr);

    bool isEntered() const { return m_isEntered; }
    bool isScaning() const { return m_isScaning; }
    bool isEnd() const { return isEnabled(); }
    bool isScan() const { return m_isScan; }
    QString textStr() const { return m_textStr; }
    bool clockwise() const { return m_clockwise; }
    double percentage() const { return m_percentage; }
    QColor indicatorColor() const { return m_indicatorColor; }
    CircularIndicatorDelegate* delegate() const { return m_delegate; }

    // A plain action button (notScan true) reports clicks without toggling isScaning.
    void setNotScan(bool notScan);
    void setIsScaning(bool isScaning);
    void setIsEnd(bool isEnd) { setEnabled(isEnd); }
    void setTextStr(const QString& textStr);
    // Progress of the running scan, 0 to 1; values outside are clamped.
    void setPercentage(double percentage);
    // Not owned; may be null.
    void setDelegate(CircularIndicatorDelegate* delegate) { m_delegate = delegate; }

    QSize sizeHint() const override { return {kSide, kSide}; }
    // A click as the mouse makes it (nothing while disabled): for a screen's default key.
    void click();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kSide = 80;

    void setEntered(bool entered);
    void drawFace(QPainter& painter) const;
    void drawOuterRing(QPainter& painter) const;
    void drawProgress(QPainter& painter) const;
    void drawIdleRing(QPainter& painter) const;
    void drawCaption(QPainter& painter) const;
    void drawFocusRing(QPainter& painter) const;
    // A rectangle given with the origin at the bottom left, in widget coordinates.
    QRectF fromBottomLeft(const QRectF& rect) const;

    bool m_isEntered = false;
    bool m_isScaning = false;
    bool m_isScan = false;
    QString m_textStr;
    bool m_clockwise = true;
    double m_percentage = 0.0;
    QColor m_indicatorColor{29, 130, 252};
    CircularIndicatorDelegate* m_delegate = nullptr;
    KeyboardFocus m_keyboardFocus;
};
