/*
 * Builds the items page for one category: a back button, a title, a filter box, a sortable table,
 * a select-all box in the table header and a line counting what is ticked. The table shows
 * FastCleanItemsModel through a QSortFilterProxyModel, so sorting and filtering never reorder the
 * category's own children. Every row the table reports is a proxy row and is mapped to a model row
 * before the model is touched. After each tick change, changeSelectLabel recounts the whole
 * category and setAllSelectBut sets the header box from the rows the filter shows. The setup steps
 * run in this order because each one uses widgets the earlier ones created.
 */
#include "junk/gui/FastCleanItemsView.h"

#include "junk/FastCleanTicks.h"
#include "junk/JunkClean.h"
#include "junk/JunkTreeNode.h"
#include "junk/gui/FastCleanCheckDelegate.h"
#include "junk/gui/FastCleanItemsModel.h"
#include "ui/ImageCheckBox.h"
#include "ui/ModuleStyle.h"
#include "ui/UiText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <algorithm>

namespace {

constexpr int kHeaderHeight = 40;
constexpr int kRowHeight = 36;
// Wide enough for the delegate's box, which is drawn at the same left offset as the header's
// select-all box.
constexpr int kCheckColumnWidth = 42;
constexpr int kNameColumnWidth = 220;
constexpr int kSizeColumnWidth = 110;

} // namespace

FastCleanItemsView::FastCleanItemsView(QWidget* parent) : QWidget(parent) {
    ModuleStyle::usePageColours(*this);
    setupHeaderLine();
    setupFilter();
    setupTable();
    setupSelectAllButton();
    setupTabOrder();
}

void FastCleanItemsView::setupHeaderLine() {
    m_backToDetailButton = ModuleStyle::backButton(this);
    connect(m_backToDetailButton, &QPushButton::clicked, this,
            &FastCleanItemsView::backToDetailRequested);

    m_subDetailTitleLabel = new QLabel(this);
    m_subDetailTitleLabel->setGeometry(130, 14, 420, 32);
    m_subDetailTitleLabel->setAlignment(Qt::AlignCenter);
    m_subDetailTitleLabel->setFont(ModuleStyle::lightFont(20));

    m_selectFileLabel = new QLabel(this);
    m_selectFileLabel->setGeometry(30, 566, 800, 28);
    m_selectFileLabel->setFont(ModuleStyle::font(13));
}

void FastCleanItemsView::setupFilter() {
    m_filterEdit = new QLineEdit(this);
    m_filterEdit->setGeometry(590, 18, 240, 26);
    m_filterEdit->setPlaceholderText(QStringLiteral("Filter by name or path"));
    m_filterEdit->setAccessibleName(QStringLiteral("Filter items"));
    m_filterEdit->setClearButtonEnabled(true);
    m_filterEdit->setFont(ModuleStyle::font(13));
}

void FastCleanItemsView::setupTable() {
    m_model = new FastCleanItemsModel(this);
    m_shown = new QSortFilterProxyModel(this);
    // The table only ever sees the proxy, so the model's rows keep their own order.
    m_shown->setSourceModel(m_model);
    // Each column sorts by the model's typed key, so Size compares exact bytes.
    m_shown->setSortRole(FastCleanItemsModel::SortRole);
    m_shown->setSortCaseSensitivity(Qt::CaseInsensitive);
    // The path holds the name, so one column answers for both.
    m_shown->setFilterKeyColumn(FastCleanItemsModel::Path);
    m_shown->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Filtering changes which rows are shown but not their ticks, so only the header box is worked
    // out again.
    connect(m_filterEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_shown->setFilterFixedString(text);
        setAllSelectBut();
    });

    m_subDetailTableView = new QTableView(this);
    m_subDetailTableView->setGeometry(30, 60, 800, 496);
    m_subDetailTableView->setModel(m_shown);
    m_subDetailTableView->setSortingEnabled(true);
    // The table starts with the largest items first.
    m_subDetailTableView->sortByColumn(FastCleanItemsModel::Size, Qt::DescendingOrder);
    m_subDetailTableView->setItemDelegateForColumn(FastCleanItemsModel::CheckBox,
                                                   new FastCleanCheckDelegate(this));
    ModuleStyle::setupListTable(*m_subDetailTableView, kRowHeight, kHeaderHeight);
    // The table's key presses pass through eventFilter first, where Space toggles the current row.
    m_subDetailTableView->installEventFilter(this);

    QHeaderView* header = m_subDetailTableView->horizontalHeader();
    header->setSectionResizeMode(FastCleanItemsModel::CheckBox, QHeaderView::Fixed);
    header->setSectionResizeMode(FastCleanItemsModel::Name, QHeaderView::Interactive);
    header->setSectionResizeMode(FastCleanItemsModel::Path, QHeaderView::Stretch);
    header->setSectionResizeMode(FastCleanItemsModel::Size, QHeaderView::Fixed);
    header->resizeSection(FastCleanItemsModel::CheckBox, kCheckColumnWidth);
    header->resizeSection(FastCleanItemsModel::Name, kNameColumnWidth);
    header->resizeSection(FastCleanItemsModel::Size, kSizeColumnWidth);
    // A click on a column's header sorts by it.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);

    // The index comes from the proxy; selectListButton maps its row to the model.
    connect(m_subDetailTableView, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == FastCleanItemsModel::CheckBox) {
            selectListButton(index.row());
        }
    });
}

void FastCleanItemsView::setupSelectAllButton() {
    // The box is a child of the header so that it sits in the header row above the delegates'
    // boxes, at the same left edge and size.
    m_selectAllButton = new ImageCheckBox(FastCleanCheckDelegate::kBoxSide,
                                          m_subDetailTableView->horizontalHeader());
    m_selectAllButton->setGeometry(FastCleanCheckDelegate::kBoxLeft, 12,
                                   FastCleanCheckDelegate::kBoxSide,
                                   FastCleanCheckDelegate::kBoxSide);
    m_selectAllButton->setAccessibleName(QStringLiteral("Select all"));
    // Starts as All before any category is shown; showCategory sets it from the actual rows.
    setSelectAllState(FastCleanTicks::All);
    connect(m_selectAllButton, &ImageCheckBox::clicked, this,
            &FastCleanItemsView::setAllSelectOrNoSelect);
}

void FastCleanItemsView::setupTabOrder() {
    // Top down: Back, the filter, the select-all box in the header, then the items.
    setTabOrder(m_backToDetailButton, m_filterEdit);
    setTabOrder(m_filterEdit, m_selectAllButton);
    setTabOrder(m_selectAllButton, m_subDetailTableView);
}

void FastCleanItemsView::showCategory(std::shared_ptr<JunkTreeNode> category) {
    // A null category clears the title and empties the table.
    m_subDetailTitleLabel->setText(category ? UiText::fromStd(category->title) : QString());
    // Another category starts unfiltered; the order the user chose stays.
    m_filterEdit->clear();
    m_model->setCategory(std::move(category));
    changeSelectLabel();
    setAllSelectBut();
}

const std::shared_ptr<JunkTreeNode>& FastCleanItemsView::selectTreeNode() const {
    return m_model->category();
}

void FastCleanItemsView::selectListButton(int row) {
    // Proxy row to model row: with the table sorted by size, proxy row 0 may be model row 7.
    m_model->toggle(m_shown->mapToSource(m_shown->index(row, FastCleanItemsModel::CheckBox)).row());
    changeSelectLabel();
    setAllSelectBut();
}

void FastCleanItemsView::setAllSelectOrNoSelect() {
    const std::vector<int> rows = shownRows();
    // When the filter shows nothing, a click changes neither the ticks nor the box.
    if (rows.empty()) {
        return;
    }
    // Any stored state other than 1 ticks every shown row, and 1 unticks them. For example, a Some
    // state with 3 of 5 shown rows ticked ticks all five.
    const bool tickAll = m_aSelectAllState != 1;
    // Set directly rather than recounted, since every shown row now has the same tick.
    setSelectAllState(tickAll ? FastCleanTicks::All : FastCleanTicks::None);
    m_model->setTicked(rows, tickAll);
    changeSelectLabel();
}

std::vector<int> FastCleanItemsView::shownRows() const {
    std::vector<int> rows;
    // Model rows of the shown rows, in the order the table shows them.
    rows.reserve(static_cast<std::size_t>(m_shown->rowCount()));
    for (int row = 0; row < m_shown->rowCount(); ++row) {
        rows.push_back(m_shown->mapToSource(m_shown->index(row, 0)).row());
    }
    return rows;
}

void FastCleanItemsView::focusFirstItem() {
    m_subDetailTableView->setFocus(Qt::TabFocusReason);
    // With no rows shown only the focus moves. Otherwise row 0's name cell becomes current, so
    // Space has a row to toggle.
    if (m_shown->rowCount() > 0) {
        m_subDetailTableView->setCurrentIndex(m_shown->index(0, FastCleanItemsModel::Name));
    }
}

bool FastCleanItemsView::eventFilter(QObject* watched, QEvent* event) {
    // Space is taken even when no cell is current, so the table's own Space handling never runs.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        const QModelIndex current = m_subDetailTableView->currentIndex();
        if (current.isValid()) {
            // The current index is a proxy index; its row goes through the same mapping as a
            // click.
            selectListButton(current.row());
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FastCleanItemsView::changeSelectLabel() {
    const auto& category = selectTreeNode();
    // Counted over the whole category, rows hidden by the filter included, unlike the header box.
    const std::int64_t ticked = category ? FastCleanTicks::tickedCount(*category) : 0;
    const std::uint64_t bytes = category ? JunkClean::exactTotal(*category, true) : 0;
    m_selectFileLabel->setText(
        UiText::fromStd(FastCleanTicks::selectionText(static_cast<std::size_t>(ticked), bytes)));
}

void FastCleanItemsView::setAllSelectBut() {
    const std::vector<int> rows = shownRows();
    // Only rows the filter shows are counted.
    const auto ticked =
        std::count_if(rows.begin(), rows.end(), [this](int row) { return m_model->isTicked(row); });
    FastCleanTicks::State state = FastCleanTicks::Some;
    // The zero test comes first, so an empty filtered list shows None.
    if (ticked == 0) {
        state = FastCleanTicks::None;
    } else if (ticked == static_cast<std::ptrdiff_t>(rows.size())) {
        state = FastCleanTicks::All;
    }
    setSelectAllState(state);
}

void FastCleanItemsView::setSelectAllState(int state) {
    // The stored state is what setAllSelectOrNoSelect reads on the next click.
    m_aSelectAllState = state;
    m_selectAllButton->setImage(
        QLatin1String(FastCleanTicks::image(static_cast<FastCleanTicks::State>(state))));
}
