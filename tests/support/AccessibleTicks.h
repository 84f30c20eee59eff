#pragma once

#include <QAbstractItemView>
#include <QAccessible>
#include <QString>

// What a screen reader hears from the check cells of a view's column, top to bottom: 'x' for
// a ticked cell, '-' for one that is not, '?' for a cell that does not say it can be ticked.
inline QString accessibleTicks(QAbstractItemView& view, int column, int rows) {
    QAccessible::setActive(true);
    QString ticks;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
    for (int row = 0; row < rows; ++row) {
        QAccessibleInterface* cell = table && table->tableInterface()
                                         ? table->tableInterface()->cellAt(row, column)
                                         : nullptr;
        ticks += cell == nullptr || !cell->state().checkable ? QLatin1Char('?')
                 : cell->state().checked                     ? QLatin1Char('x')
                                                             : QLatin1Char('-');
    }
    QAccessible::setActive(false);
    return ticks;
}
