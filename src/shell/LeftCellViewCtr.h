#pragma once

#include "shell/MouseEvent.h"

#include <QObject>
#include <QString>

class LeftCellView;
class LeftCellViewDelegate;
class QLabel;
class QWidget;
class ViewMan;
struct LeftCellEntry;

// Controls one sidebar entry: its icon, name and highlight, and what a press does.
class LeftCellViewCtr : public QObject, public MouseEvent {
    Q_OBJECT
public:
    // The cell view is created as a child of parentView; viewMan decides whether a press
    // may switch screens.
    LeftCellViewCtr(ViewMan& viewMan, QWidget* parentView);

    LeftCellView* view() const { return m_view; }
    // The image name the icon currently shows.
    const QString& iconName() const { return m_iconName; }

    // Takes the entry, hands it to the view, becomes the view's delegate, shows the name.
    void setItem(LeftCellEntry* entry);
    // Shows the entry as selected (active icon, blue name, highlight) or not.
    void refreshCellView();
    // Lays the cell out at height (42 at the full size): a short window packs rows closer.
    void setHeight(int height);
    // Selects the entry through the delegate unless some screen is busy.
    void mouseDown(LeftCellEntry* entry) override;

    LeftCellEntry* dictItem = nullptr;
    QLabel* iconImageView = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* selectBgImageView = nullptr;
    LeftCellViewDelegate* delegate = nullptr;

private:
    ViewMan& m_viewMan;
    LeftCellView* m_view;
    QString m_iconName;
};
