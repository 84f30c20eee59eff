/*
 * Lays out the fast-clean detail page: a centred rich-text headline that shows either the found
 * junk size or plain text, a path label below it, and one FastTypeView row per category. Rows are
 * placed by rowGeometry, which turns bottom-left-origin positions into Qt's top-left coordinates.
 */
#include "junk/FastCleanDetailView.h"

#include "junk/FastTypeView.h"
#include "ui/ModuleStyle.h"

#include <QLabel>

namespace {

// The rows' layout is given with the origin at the bottom left: row i at y = 432 - 82 i.
constexpr int kFirstRowBottomY = 432;
constexpr int kRowLeft = 60;

QRect rowGeometry(int index) {
    // With row height 82 and module height H, row 0 has bottomLeftY 432 and top H - 514, row 1 has
    // 350 and top H - 432, so each row sits 82 pixels below the one before it.
    const int bottomLeftY = kFirstRowBottomY - FastTypeView::kHeight * index;
    return {kRowLeft, ModuleStyle::kModuleAreaHeight - bottomLeftY - FastTypeView::kHeight,
            FastTypeView::kWidth, FastTypeView::kHeight};
}

} // namespace

FastCleanDetailView::FastCleanDetailView(QWidget* parent) : QWidget(parent) {
    ModuleStyle::usePageColours(*this);
    m_totalSizeLabel = new QLabel(this);
    m_totalSizeLabel->setGeometry(0, 36, ModuleStyle::kModuleAreaWidth, 40);
    m_totalSizeLabel->setAlignment(Qt::AlignCenter);
    m_totalSizeLabel->setTextFormat(Qt::RichText);
    m_totalSizeLabel->setFont(ModuleStyle::lightFont(14));
    ModuleStyle::setTextColor(*m_totalSizeLabel, ModuleStyle::headline());

    m_pathLabel = new QLabel(this);
    m_pathLabel->setGeometry(kRowLeft, 76, FastTypeView::kWidth, 20);
    m_pathLabel->setAlignment(Qt::AlignCenter);
    m_pathLabel->setFont(ModuleStyle::font(11));
    ModuleStyle::setTextColor(*m_pathLabel, ModuleStyle::secondaryText());
}

void FastCleanDetailView::createRows(const std::vector<std::shared_ptr<TCTreeNode>>& categories,
                                     FastTypeViewDelegate* delegate) {
    // Rows are built only while none exist, so later calls keep the first rows even if the
    // category count differs; an empty list builds nothing and leaves the next call free to build.
    if (!m_allListViewArr.empty()) {
        return;
    }
    for (int index = 0; index < static_cast<int>(categories.size()); ++index) {
        // Only the category count is used here; each row gets its index and the delegate and is
        // owned by this page, and show is needed because the page may already be visible.
        auto* row = new FastTypeView(index, delegate, this);
        row->setGeometry(rowGeometry(index));
        row->show();
        m_allListViewArr.push_back(row);
    }
}

void FastCleanDetailView::setFoundSize(const QString& size) {
    // The size is escaped because the label renders rich text, and only the size part is enlarged
    // to 18px.
    const QString sizePart =
        QStringLiteral("<span style=\"font-size:18px\">%1</span>").arg(size.toHtmlEscaped());
    m_totalSizeLabel->setText(QStringLiteral("%1 Junk files found.").arg(sizePart));
}

void FastCleanDetailView::setHeadline(const QString& text) {
    // Escaping makes the text show literally in the rich-text label.
    m_totalSizeLabel->setText(text.toHtmlEscaped());
}
