/*
 * Builds the category list page: a headline, an optional selection line and a path line above one
 * FastTypeView row per category. The rows are placed from a bottom-left layout converted to Qt's
 * top-left coordinates. The rows are created once. Their check boxes and detail buttons are
 * filtered by this view, so Up and Down move focus along the same kind of control from row to row.
 * Callers fill the labels through setFoundSize, setHeadline and setSelection, or reach them
 * directly through the getters.
 */
#include "junk/gui/FastCleanDetailView.h"

#include "junk/gui/FastTypeView.h"
#include "ui/ImageCheckBox.h"
#include "ui/ModuleStyle.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The rows' layout is given with the origin at the bottom left: row i at y = 432 - 82 i.
constexpr int kFirstRowBottomY = 432;
// Shared by the rows and the path label so they line up on the left.
constexpr int kRowLeft = 60;

// Top edge = area height − (432 − h·i) − h, with h the row height. Each later row therefore sits
// exactly h lower on screen with no gap. With the 82 in the comment above, row 0's top is at
// height − 514 and row 1's at height − 432.
QRect rowGeometry(int index) {
    const int bottomLeftY = kFirstRowBottomY - FastTypeView::kHeight * index;
    return {kRowLeft, ModuleStyle::kModuleAreaHeight - bottomLeftY - FastTypeView::kHeight,
            FastTypeView::kWidth, FastTypeView::kHeight};
}

} // namespace

FastCleanDetailView::FastCleanDetailView(QWidget* parent) : QWidget(parent) {
    ModuleStyle::usePageColours(*this);
    m_totalSizeLabel = new QLabel(this);
    // The label spans the full page width, so centred text is centred on the page. Rich text is
    // needed for the larger size span.
    m_totalSizeLabel->setGeometry(0, 28, ModuleStyle::kModuleAreaWidth, 40);
    m_totalSizeLabel->setAlignment(Qt::AlignCenter);
    m_totalSizeLabel->setTextFormat(Qt::RichText);
    m_totalSizeLabel->setFont(ModuleStyle::lightFont(14));
    ModuleStyle::setTextColor(*m_totalSizeLabel, ModuleStyle::headline());

    m_selectionLabel = new QLabel(this);
    m_selectionLabel->setGeometry(0, 66, ModuleStyle::kModuleAreaWidth, 20);
    m_selectionLabel->setAlignment(Qt::AlignCenter);
    m_selectionLabel->setFont(ModuleStyle::font(13));
    ModuleStyle::setTextColor(*m_selectionLabel, ModuleStyle::secondaryText());
    // Stays hidden until setSelection gives it non-empty text.
    m_selectionLabel->hide();

    m_pathLabel = new QLabel(this);
    // Same left edge and width as the rows, so the path line sits centred over them.
    m_pathLabel->setGeometry(kRowLeft, 86, FastTypeView::kWidth, 18);
    m_pathLabel->setAlignment(Qt::AlignCenter);
    m_pathLabel->setFont(ModuleStyle::font(11));
    ModuleStyle::setTextColor(*m_pathLabel, ModuleStyle::secondaryText());
}

void FastCleanDetailView::createRows(const std::vector<std::shared_ptr<JunkTreeNode>>& categories,
                                     FastTypeViewDelegate* delegate) {
    // Any later call, with whatever list it is given, keeps the existing rows.
    if (!m_allListViewArr.empty()) {
        return;
    }
    for (int index = 0; index < static_cast<int>(categories.size()); ++index) {
        auto* row = new FastTypeView(index, delegate, this);
        row->setGeometry(rowGeometry(index));
        // With this view as their filter, both controls' key presses reach eventFilter before the
        // controls see them.
        row->checkBox()->installEventFilter(this);
        row->detailButton()->installEventFilter(this);
        row->show();
        m_allListViewArr.push_back(row);
    }
}

void FastCleanDetailView::setFoundSize(const QString& size) {
    const QString sizePart =
        QStringLiteral("<span style=\"font-size:18px\">%1</span>").arg(size.toHtmlEscaped());
    m_totalSizeLabel->setText(QStringLiteral("%1 Junk files found.").arg(sizePart));
}

void FastCleanDetailView::setHeadline(const QString& text) {
    // Escaped as well, since the label keeps its rich text format.
    m_totalSizeLabel->setText(text.toHtmlEscaped());
}

void FastCleanDetailView::setSelection(const QString& text) {
    m_selectionLabel->setText(text);
    m_selectionLabel->setVisible(!text.isEmpty());
}

bool FastCleanDetailView::eventFilter(QObject* watched, QEvent* event) {
    // Only Up and Down are taken; returning true keeps them from the control, and every other key
    // goes on as usual.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Only the rows' check boxes and detail buttons have this filter installed, so watched
            // is always one of them.
            moveFocus(*static_cast<QWidget*>(watched), key == Qt::Key_Down ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FastCleanDetailView::moveFocus(const QWidget& from, int step) {
    // Relies on each watched control being a direct child of its row.
    const auto* row = static_cast<const FastTypeView*>(from.parentWidget());
    const bool details = &from == row->detailButton();
    const int count = static_cast<int>(m_allListViewArr.size());
    // Rows that found nothing offer neither control and are passed over.
    for (int index = row->tag() + step; index >= 0 && index < count; index += step) {
        const FastTypeView* next = m_allListViewArr[static_cast<std::size_t>(index)];
        QWidget* target = details ? static_cast<QWidget*>(next->detailButton())
                                  : static_cast<QWidget*>(next->checkBox());
        if (target->isVisible() && target->isEnabled()) {
            // The focus is given as keyboard focus moved by Tab.
            target->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
