#pragma once

#include <Qt>

// Whether a custom-drawn control shows its focus ring: only while the keyboard brought the
// focus there or is in use on it, as the desktop toolkits do, so the ring never appears under
// the mouse or when a window opens.
class KeyboardFocus {
public:
    void focusIn(Qt::FocusReason reason) {
        m_ring = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                 reason == Qt::ShortcutFocusReason;
    }
    void focusOut() { m_ring = false; }
    void keyPressed() { m_ring = true; }
    bool showsRing() const { return m_ring; }

private:
    bool m_ring = false;
};
