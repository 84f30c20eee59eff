/*
 * Paints the cell that KeptRole marks as a centred, pill-shaped tag, and passes every other cell
 * to the standard delegate. The row's background and highlight are drawn first with the text
 * removed, so the word appears only inside the tag.
 */
#include "duplicates/gui/DuplicateKeptTagDelegate.h"

#include "duplicates/gui/DuplicateOutlineModel.h"
#include "ui/ModuleStyle.h"

#include <QPainter>

namespace {

constexpr int kTagHeight = 18;
constexpr int kTagPadding = 7;

} // namespace

void DuplicateKeptTagDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    if (!index.data(DuplicateOutlineModel::KeptRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The row's background and highlight first, then the tag alone.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    const QString text = background.text;
    // Without clearing the text, the base paint would draw "Kept" a second time under the tag.
    background.text.clear();
    QStyledItemDelegate::paint(painter, background, index);

    const QFont font = ModuleStyle::font(11, QFont::DemiBold);
    // The tag hugs the text. A word 30 px wide gives 30 + 2 × 7 = 44 px.
    const int width = QFontMetrics(font).horizontalAdvance(text) + 2 * kTagPadding;
    // Centred in the cell and nudged down 1 px. A corner radius of half the height gives fully
    // round ends.
    const QRect tag(option.rect.center().x() - width / 2,
                    option.rect.center().y() - kTagHeight / 2 + 1, width, kTagHeight);
    // save and restore keep this pen, brush, font and antialiasing from reaching later cells.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ModuleStyle::tagBackground());
    painter->drawRoundedRect(tag, kTagHeight / 2.0, kTagHeight / 2.0);
    painter->setFont(font);
    painter->setPen(ModuleStyle::tagText());
    painter->drawText(tag, Qt::AlignCenter, text);
    painter->restore();
}
