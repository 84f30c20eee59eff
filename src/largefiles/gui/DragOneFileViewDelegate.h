#pragma once

#include <QString>

// Told what the drop area received: a folder dropped, or a click to choose one.
class DragOneFileViewDelegate {
public:
    virtual ~DragOneFileViewDelegate() = default;
    virtual void viewDragAction(const QString& folder) = 0;
    virtual void selectFileButtonAction() = 0;
};
