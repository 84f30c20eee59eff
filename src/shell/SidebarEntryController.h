#pragma once

#include "shell/MouseEvent.h"

#include <QObject>
#include <QString>

class SidebarEntryView;
class SidebarEntryDelegate;
class QLabel;
class QWidget;
class ScreenRegistry;
struct SidebarEntry;

// Controls one sidebar entry: its icon, name and highlight, and what a press does.
class SidebarEntryController : public QObject, public MouseEvent {
    Q_OBJECT
public:
    // The cell view is created as a child of parentView; viewMan decides whether a press
    // may switch screens.
    SidebarEntryController(ScreenRegistry& viewMan, QWidget* parentView);

    SidebarEntryView* view() const { return m_view; }
    // The image name the icon currently shows.
    const QString& iconName() const { return m_iconName; }

    // Takes the entry, hands it to the view, becomes the view's delegate, shows the name.
    void setItem(SidebarEntry* entry);
    // Shows the entry as selected (active icon, blue name, highlight) or not.
    void refreshCellView();
    // Lays the cell out at height (42 at the full size): a short window packs rows closer.
    void setHeight(int height);
    // Selects the entry through the delegate unless some screen is busy.
    void mouseDown(SidebarEntry* entry) override;

    SidebarEntry* dictItem = nullptr;
    QLabel* iconImageView = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* selectBgImageView = nullptr;
    SidebarEntryDelegate* delegate = nullptr;

private:
    ScreenRegistry& m_viewMan;
    SidebarEntryView* m_view;
    QString m_iconName;
};
