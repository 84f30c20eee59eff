#pragma once

#include <QStringList>

// Receives what happens on a DragView: dropped paths, or a click that asks for the chooser.
class DragViewDelegate {
public:
    virtual ~DragViewDelegate() = default;

    virtual void viewDragAction(const QStringList& paths) = 0;
    virtual void selectFileButtonAction() = 0;
};
