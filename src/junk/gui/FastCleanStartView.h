#pragma once

#include <QWidget>

// The Junk Cleaner's start page: what the module does; the round button below starts it.
class FastCleanStartView : public QWidget {
    Q_OBJECT
public:
    explicit FastCleanStartView(QWidget* parent = nullptr);
};
