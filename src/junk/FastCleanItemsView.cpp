/*
 * Shows the items of one category with a title, a bottom line giving the ticked count and size,
 * and a select-all box placed inside the table header. The model holds the category node. After
 * any tick change, changeSelectLabel and setAllSelectBut read that node again, so the line and the
 * header box always follow the items. A click in the box column or Space on the current row goes
 * through selectListButton. The header box goes through setAllSelectOrNoSelect, which sets its own
 * state directly. The constructor builds the header line, table, box and tab order in that order,
 * since later steps use widgets made earlier.
 */
#include "junk/FastCleanItemsView.h"

#include "common/CommUti.h"
#include "junk/FastCleanCheckDelegate.h"
#include "junk/FastCleanItemsModel.h"
#include "junk/FastCleanTicks.h"
#include "junk/JunkClean.h"
#include "junk/TCTreeNode.h"
#include "ui/ImageCheckBox.h"
#include "ui/ModuleStyle.h"
#include "ui/UiText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

constexpr int kHeaderHeight = 40;
constexpr int kRowHeight = 36;
constexpr int kCheckColumnWidth = 42;
constexpr int kSizeColumnWidth = 150;

} // namespace

FastCleanItemsView::FastCleanItemsView(QWidget* parent) : QWidget(parent) {
    ModuleStyle::usePageColours(*this);
    setupHeaderLine();
    setupTable();
    setupSelectAllButton();
    // Tab order comes last because it needs the back button, the box and the table to exist.
    setupTabOrder();
}

void FastCleanItemsView::setupHeaderLine() {
    m_backToDetailButton = ModuleStyle::backButton(this);
    connect(m_backToDetailButton, &QPushButton::clicked, this,
            &FastCleanItemsView::backToDetailRequested);

    m_subDetailTitleLabel = new QLabel(this);
    m_subDetailTitleLabel->setGeometry(130, 14, 600, 32);
    m_subDetailTitleLabel->setAlignment(Qt::AlignCenter);
    m_subDetailTitleLabel->setFont(ModuleStyle::lightFont(20));

    m_selectFileLabel = new QLabel(this);
    m_selectFileLabel->setGeometry(30, 566, 800, 28);
    m_selectFileLabel->setFont(ModuleStyle::font(13));
}

void FastCleanItemsView::setupTable() {
    m_model = new FastCleanItemsModel(this);
    m_subDetailTableView = new QTableView(this);
    m_subDetailTableView->setGeometry(30, 60, 800, 496);
    m_subDetailTableView->setModel(m_model);
    m_subDetailTableView->setItemDelegateForColumn(FastCleanItemsModel::CheckBox,
                                                   new FastCleanCheckDelegate(this));
    ModuleStyle::setupListTable(*m_subDetailTableView, kRowHeight, kHeaderHeight);
    // The filter sees key presses before the table does, so Space never reaches the table's own
    // handling.
    m_subDetailTableView->installEventFilter(this);

    QHeaderView* header = m_subDetailTableView->horizontalHeader();
    // Name stretches while box and size stay fixed at 42 and 150 px, leaving Name about 608 px of
    // the 800 px table, less frame and scrollbar.
    header->setSectionResizeMode(FastCleanItemsModel::CheckBox, QHeaderView::Fixed);
    header->setSectionResizeMode(FastCleanItemsModel::Name, QHeaderView::Stretch);
    header->setSectionResizeMode(FastCleanItemsModel::Size, QHeaderView::Fixed);
    header->resizeSection(FastCleanItemsModel::CheckBox, kCheckColumnWidth);
    header->resizeSection(FastCleanItemsModel::Size, kSizeColumnWidth);

    connect(m_subDetailTableView, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // Only clicks in the box column toggle; clicks on name or size just move the current row.
        if (index.column() == FastCleanItemsModel::CheckBox) {
            selectListButton(index.row());
        }
    });
}

void FastCleanItemsView::setupSelectAllButton() {
    // Parented to the header so it sits in the header row; size and left offset come from the
    // delegate's constants, and the top offset is 12 px.
    m_selectAllButton = new ImageCheckBox(FastCleanCheckDelegate::kBoxSide,
                                          m_subDetailTableView->horizontalHeader());
    m_selectAllButton->setGeometry(FastCleanCheckDelegate::kBoxLeft, 12,
                                   FastCleanCheckDelegate::kBoxSide,
                                   FastCleanCheckDelegate::kBoxSide);
    m_selectAllButton->setAccessibleName(QStringLiteral("Select all"));
    // Matches the initial m_aSelectAllState of 1; showCategory replaces it with the real state.
    setSelectAllState(FastCleanTicks::All);
    connect(m_selectAllButton, &ImageCheckBox::clicked, this,
            &FastCleanItemsView::setAllSelectOrNoSelect);
}

void FastCleanItemsView::setupTabOrder() {
    // Top down: Back, the select-all box in the header, then the items.
    setTabOrder(m_backToDetailButton, m_selectAllButton);
    setTabOrder(m_selectAllButton, m_subDetailTableView);
}

void FastCleanItemsView::showCategory(std::shared_ptr<TCTreeNode> category) {
    // The title is read before the move below, because category is null afterwards.
    m_subDetailTitleLabel->setText(category ? UiText::fromStd(category->title) : QString());
    m_model->setCategory(std::move(category));
    // Both refreshes read the category back from the model, so the model must be set first.
    changeSelectLabel();
    setAllSelectBut();
}

const std::shared_ptr<TCTreeNode>& FastCleanItemsView::selectTreeNode() const {
    return m_model->category();
}

void FastCleanItemsView::selectListButton(int row) {
    m_model->toggle(row);
    changeSelectLabel();
    setAllSelectBut();
}

void FastCleanItemsView::setAllSelectOrNoSelect() {
    // With no items the click changes nothing, not even the box image.
    if (m_model->rowCount() == 0) {
        return;
    }
    // Only a fully ticked category (1) is unticked; none (0) or some (2) ticks everything, e.g. a
    // click on a half box ticks all.
    const bool tickAll = m_aSelectAllState != 1;
    setSelectAllState(tickAll ? FastCleanTicks::All : FastCleanTicks::None);
    m_model->setAllTicked(tickAll);
    changeSelectLabel();
}

void FastCleanItemsView::focusFirstItem() {
    m_subDetailTableView->setFocus(Qt::TabFocusReason);
    if (m_model->rowCount() > 0) {
        // A current index at row 0 lets Space tick the first item straight away, since the filter
        // acts on the current index.
        m_subDetailTableView->setCurrentIndex(m_model->index(0, FastCleanItemsModel::Name));
    }
}

bool FastCleanItemsView::eventFilter(QObject* watched, QEvent* event) {
    // Space is swallowed even when no row is current, so it never reaches the table.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        const QModelIndex current = m_subDetailTableView->currentIndex();
        if (current.isValid()) {
            selectListButton(current.row());
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FastCleanItemsView::changeSelectLabel() {
    const auto& category = selectTreeNode();
    // A null category reads as 0 items of 0 bytes.
    const std::int64_t ticked = category ? FastCleanTicks::tickedCount(*category) : 0;
    // This is the exact byte sum of the ticked items, not the rounded size string from the scan.
    const std::uint64_t bytes = category ? JunkClean::exactTotal(*category, true) : 0;
    m_selectFileLabel->setText(QStringLiteral("Selected %1 item(s), size: %2")
                                   .arg(ticked)
                                   .arg(UiText::fromStd(CommUti::longlongConvertVolSpace(
                                       static_cast<std::int64_t>(bytes)))));
}

void FastCleanItemsView::setAllSelectBut() {
    const auto& category = selectTreeNode();
    // With no category the box shows none.
    setSelectAllState(category ? FastCleanTicks::state(*category) : FastCleanTicks::None);
}

void FastCleanItemsView::setSelectAllState(int state) {
    m_aSelectAllState = state;
    // The int is cast back to the enum; a value outside 0 to 2 falls to the "unsel" image.
    m_selectAllButton->setImage(
        QLatin1String(FastCleanTicks::image(static_cast<FastCleanTicks::State>(state))));
}
