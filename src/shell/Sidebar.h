#pragma once

#include "shell/SidebarEntry.h"
#include "shell/SidebarEntryDelegate.h"
#include "ui/KeyboardFocus.h"

#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class ScreenRegistry;

// The sidebar: System Status alone at the top, then the cleanup, tools and privacy groups
// under their headers. Picking an entry selects it and shows its screen through ScreenRegistry.
//
// The sidebar is one stop in the Tab order: Up and Down (Home and End) pick the entry above
// or below, under the same rule as a click.
//
// Entry rectangles are computed with the origin at the bottom left, y growing upwards, and
// placed with top = height - (y + h).
class Sidebar : public QWidget, public SidebarEntryDelegate {
    Q_OBJECT
public:
    Sidebar(ScreenRegistry& viewMan, QWidget* parent = nullptr);

    // The rectangle of the entry after entry iID, whose rectangle is rect.
    QRect getNextRect(const QRect& rect, int iID) const;
    // Marks entry (and only it) selected, refreshes every cell, shows its screen.
    void selectCellView(SidebarEntry* entry) override;

    std::vector<std::unique_ptr<SidebarEntry>> cellObjs;
    QWidget* cleanupView = nullptr;
    QLabel* cleanupLabel = nullptr;
    QWidget* viewTools = nullptr;
    QLabel* toolLabel = nullptr;
    QWidget* privacyView = nullptr;
    QLabel* privacyLabel = nullptr;

    // True while the selected entry shows the keyboard focus ring.
    bool showsFocusRing() const { return hasFocus() && m_keyboardFocus.showsRing(); }

protected:
    // Below the full height the rows move closer and get lower, so every entry stays in view.
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Asks the entry to be picked, as a click on it would.
    void pick(int index);
    int selectedIndex() const;
    // Builds the ten entries in module order, entry 0 selected.
    void createCellView();
    QWidget* createHeader(int top, const QString& text, QLabel*& label);
    // A view's bottom edge measured from the sidebar's bottom; 0 for a missing view.
    int bottomLeftY(const QWidget* view) const;
    QRect toWidgetRect(const QRect& bottomLeftRect) const;

    // A header or an entry and where it stands at the full height.
    struct Placed {
        QWidget* view;
        QRect full;
        SidebarEntryController* cell; // null for a header
    };

    ScreenRegistry& m_viewMan;
    KeyboardFocus m_keyboardFocus;
    std::vector<Placed> m_design;
};
