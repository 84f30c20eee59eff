/*
 * A label that lists names one per line, each elided in the middle to the label's current width,
 * and hidden while the list is empty.
 */
#include "ui/NamesList.h"

#include "ui/ModuleStyle.h"

#include <QFontMetrics>

NamesList::NamesList(QWidget* parent) : QLabel(parent) {
    setFont(ModuleStyle::font(12));
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ModuleStyle::setTextColor(*this, ModuleStyle::secondaryText());
    hide();
}

// Set the width before calling: elision uses width() at this moment, and the height becomes 18
// pixels per line, so three lines give 54.
void NamesList::setNames(const QStringList& lines) {
    m_lines = lines;
    const QFontMetrics metrics(font());
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString& line : lines) {
        shown.push_back(metrics.elidedText(line, Qt::ElideMiddle, width()));
    }
    setText(shown.join(QLatin1Char('\n')));
    resize(width(), linesHeight());
    setVisible(!lines.isEmpty());
}
