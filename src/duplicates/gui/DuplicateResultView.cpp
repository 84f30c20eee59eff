/*
 * Lays out the results page with fixed geometry and hands each part out through getters. The page
 * itself only switches between the outline and the empty drawing, fills and places the removal
 * summary, and turns Space and Select All in the outline into signals. The constructor runs the
 * setup steps in order, and setupTabOrder comes last because it links buttons the earlier steps
 * create. The band from kOutlineTop down kOutlineHeight pixels is shared: placeSummary gives the
 * summary the bottom of it and leaves the rest to the outline or the empty drawing.
 */
#include "duplicates/gui/DuplicateResultView.h"

#include "common/RemovalSummary.h"
#include "duplicates/DuplicateRemoval.h"
#include "duplicates/DuplicateTrees.h"
#include "duplicates/gui/DuplicateKeptTagDelegate.h"
#include "duplicates/gui/DuplicateOutlineModel.h"
#include "ui/CheckImageDelegate.h"
#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"
#include "ui/UiText.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int kLeft = 30;
constexpr int kWidth = 800;
constexpr int kOutlineTop = 132;
constexpr int kOutlineHeight = 380;
// The boxes' left edge in the tick column, under the header's box.
constexpr int kBoxLeft = 6;
// The summary's heading, the line of what stayed, and the reasons shown with the line that
// counts the rest.
constexpr int kHeadingHeight = 22;
constexpr int kLineHeight = 18;
// One line for each shown reason plus the line counting the rest, each 18 px tall.
constexpr int kReasonsHeight = kLineHeight * (RemovalSummary::kReasonsShown + 1);
constexpr int kSummaryGap = 8;

QLabel* summaryLabel(QWidget* parent, int y, int height, const QFont& font, const QColor& color) {
    // A full-width label at height y in the summary, aligned top-left so short text does not float
    // in the middle.
    auto* label = new QLabel(parent);
    label->setGeometry(0, y, kWidth, height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    ModuleStyle::setTextColor(*label, color);
    return label;
}

} // namespace

DuplicateResultView::DuplicateResultView(QWidget* parent) : QWidget(parent) {
    ModuleStyle::usePageColours(*this);
    m_title = new QLabel(this);
    m_title->setGeometry(kLeft, 62, kWidth, 26);
    m_title->setFont(ModuleStyle::lightFont(18));
    ModuleStyle::setTextColor(*m_title, ModuleStyle::headline());
    setupSegment();
    setupOutline();
    setupEmptyView();
    setupRemovalView();
    setupSummaryView();
    setupTabOrder();
}

void DuplicateResultView::setupSegment() {
    m_segment = new QButtonGroup(this);
    // Exclusive, so one segment is checked at a time. The button ids equal the segment numbers, so
    // the checked id selects the tree.
    m_segment->setExclusive(true);
    const QString sheet =
        QStringLiteral(
            "QPushButton { color: rgb(225, 229, 235); background: rgb(62, 70, 81); border: none; "
            "padding: 0 6px; }"
            "QPushButton:checked { background: rgb(29, 130, 252); color: white; }"
            "QPushButton:hover:!checked { background: rgb(74, 83, 96); }") +
        ModuleStyle::focusSheet();
    constexpr int kSegmentWidth = 92;
    for (int segment = 0; segment < DuplicateTrees::kCount; ++segment) {
        auto* button = new QPushButton(UiText::fromStd(DuplicateTrees::segmentName(segment)), this);
        button->setCheckable(true);
        // x = 30 + segment × 93, leaving 1 px between segments; segment 2 starts at 216.
        button->setGeometry(kLeft + segment * (kSegmentWidth + 1), 96, kSegmentWidth, 26);
        button->setFont(ModuleStyle::font(12));
        button->setStyleSheet(sheet);
        button->setCursor(Qt::PointingHandCursor);
        // Left and Right move between the segments (an exclusive group).
        button->setFocusPolicy(Qt::TabFocus);
        m_segment->addButton(button, segment);
    }
    // The first segment starts checked.
    m_segment->button(0)->setChecked(true);
}

void DuplicateResultView::setupOutline() {
    m_model = new DuplicateOutlineModel(this);
    m_outline = new QTreeView(this);
    m_outline->setGeometry(kLeft, kOutlineTop, kWidth, kOutlineHeight);
    m_outline->setModel(m_model);
    m_outline->setAccessibleName(QStringLiteral("Duplicate files"));
    // The expand arrows belong to the name, the tick column stays a narrow box.
    m_outline->setTreePosition(DuplicateOutlineModel::NameColumn);
    // Copy rows' "Kept" in this column is drawn as a tag.
    m_outline->setItemDelegateForColumn(DuplicateOutlineModel::AllSelectNum,
                                        new DuplicateKeptTagDelegate(m_outline));
    m_outline->setItemDelegateForColumn(
        DuplicateOutlineModel::Checkbox,
        new CheckImageDelegate(DuplicateOutlineModel::CheckImageRole, kBoxLeft, m_outline));
    m_outline->setIconSize(
        {DuplicateOutlineModel::kGroupIconSide, DuplicateOutlineModel::kGroupIconSide});
    // Group rows carry larger icons than copy rows, so rows may differ in height.
    m_outline->setUniformRowHeights(false);
    m_outline->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited; ticking arrives through the signals and the check delegate.
    m_outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Right-clicks emit customContextMenuRequested for the page's owner to handle.
    m_outline->setContextMenuPolicy(Qt::CustomContextMenu);
    m_outline->setTextElideMode(Qt::ElideMiddle);
    m_outline->setStyleSheet(QStringLiteral(
        "QTreeView { background: rgb(42, 48, 56); alternate-background-color: rgb(46, 52, 61);"
        " color: rgb(225, 229, 235); border: 1px solid rgb(62, 70, 81); border-radius: 4px; }"
        "QTreeView:focus { border: 1px solid rgb(57, 184, 251); }"
        "QTreeView::item:selected { background: rgb(29, 80, 140); }"
        "QHeaderView::section { background: rgb(56, 64, 75); color: rgb(190, 196, 205);"
        " border: none; border-right: 1px solid rgb(46, 52, 61); padding: 4px; }"));
    m_outline->setAlternatingRowColors(true);
    // The filter sees Space and Select All before the view handles them.
    m_outline->installEventFilter(this);

    QHeaderView* header = m_outline->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    // The name column takes whatever the fixed columns leave: 800 − 36 − 80 − 100 − 150 = 434 px,
    // less the frame.
    header->setSectionResizeMode(DuplicateOutlineModel::NameColumn, QHeaderView::Stretch);
    header->resizeSection(DuplicateOutlineModel::Checkbox, 36);
    header->resizeSection(DuplicateOutlineModel::AllSelectNum, 80);
    header->resizeSection(DuplicateOutlineModel::FileSize, 100);
    header->resizeSection(DuplicateOutlineModel::ModifyDate, 150);
}

void DuplicateResultView::setupEmptyView() {
    m_empty = new QWidget(this);
    // It has the same rectangle as the outline, so the two swap in place.
    m_empty->setGeometry(kLeft, kOutlineTop, kWidth, kOutlineHeight);
    // Centred in whatever height the summary leaves it.
    auto* layout = new QVBoxLayout(m_empty);
    layout->setSpacing(20);
    auto* picture = new QLabel(m_empty);
    picture->setPixmap(ImageStore::pixmap(QStringLiteral("dup_empty"), {180, 160}));
    picture->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(QStringLiteral("No duplicate files found."), m_empty);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(ModuleStyle::lightFont(20));
    ModuleStyle::setTextColor(*text, ModuleStyle::headline());
    layout->addStretch();
    layout->addWidget(picture);
    layout->addWidget(text);
    layout->addStretch();
    m_empty->hide();
}

void DuplicateResultView::setupRemovalView() {
    m_removal = new QWidget(this);
    // This line sits in the title's band at y 60.
    m_removal->setGeometry(kLeft, 60, kWidth, 30);
    m_removalIcon = new QLabel(m_removal);
    m_removalIcon->setGeometry(0, 3, 24, 24);
    m_removalPath = new QLabel(m_removal);
    // 800 − 140 = 660 px, leaving room for the 90 px stop button at the right end.
    m_removalPath->setGeometry(34, 0, kWidth - 140, 30);
    m_removalPath->setFont(ModuleStyle::font(12));
    ModuleStyle::setTextColor(*m_removalPath, ModuleStyle::secondaryText());
    m_stopRemove = new QPushButton(QStringLiteral("Stop"), m_removal);
    m_stopRemove->setGeometry(kWidth - 90, 3, 90, 24);
    m_stopRemove->setFont(ModuleStyle::font(13));
    m_stopRemove->setStyleSheet(ModuleStyle::flatButtonSheet() +
                                QStringLiteral("QPushButton { text-align: right; }"));
    m_stopRemove->setCursor(Qt::PointingHandCursor);
    m_stopRemove->setFocusPolicy(Qt::TabFocus);
    m_removal->hide();
}

void DuplicateResultView::setupSummaryView() {
    m_summary = new QWidget(this);
    // The three labels are stacked at y 0, 22 and 40.
    m_summaryHeading = summaryLabel(m_summary, 0, kHeadingHeight,
                                    ModuleStyle::font(14, QFont::Medium), ModuleStyle::text());
    m_summaryStayed =
        summaryLabel(m_summary, kHeadingHeight, kLineHeight, ModuleStyle::font(12, QFont::Medium),
                     ModuleStyle::warningText());
    m_summaryReasons = summaryLabel(m_summary, kHeadingHeight + kLineHeight, kReasonsHeight,
                                    ModuleStyle::font(12), ModuleStyle::secondaryText());
    // The summary stays hidden and unsized until showSummary places it.
    m_summary->hide();
}

void DuplicateResultView::setupTabOrder() {
    // The segments, then the outline, then the removal's stop.
    setTabOrder(m_segment->button(DuplicateTrees::kCount - 1), m_outline);
    setTabOrder(m_outline, m_stopRemove);
}

void DuplicateResultView::showResults(bool any) {
    // The title hides together with the outline when nothing was found.
    m_title->setVisible(any);
    m_outline->setVisible(any);
    m_empty->setVisible(!any);
}

void DuplicateResultView::showSummary(const RemovalSummary* summary) {
    m_summary->setVisible(summary != nullptr);
    // Null gives the whole band back to the outline.
    if (!summary) {
        placeSummary(0);
        return;
    }
    const RemovalSummary::Wording& words = DuplicateRemoval::kEndWording;
    m_summaryHeading->setText(
        QStringLiteral("%1: %2 freed.")
            .arg(UiText::fromStd(summary->heading(words)), UiText::fromStd(summary->freedText())));
    m_summaryStayed->setText(UiText::fromStd(summary->stayedLine(words)));
    // Paths are cut in the middle, so that both the folder and the name show.
    const QFontMetrics metrics(m_summaryReasons->font());
    QStringList reasons;
    for (const std::string& reason : summary->firstReasons()) {
        // Each reason is cut to the full 800 px width.
        reasons << metrics.elidedText(UiText::fromStd(reason), Qt::ElideMiddle, kWidth);
    }
    m_summaryReasons->setText(reasons.join(QLatin1Char('\n')));
    // When nothing stayed, only the heading takes room: 22 px plus the 8 px gap.
    placeSummary(summary->anyStayed() ? kHeadingHeight + kLineHeight + kReasonsHeight
                                      : kHeadingHeight);
}

void DuplicateResultView::placeSummary(int summaryHeight) {
    // With a 22 px summary, the outline gets 380 − 22 − 8 = 350 px, and the summary starts at y
    // 132 + 350 + 8 = 490, ending at 512 where the outline used to end.
    const int gap = summaryHeight > 0 ? kSummaryGap : 0;
    const int outlineHeight = kOutlineHeight - summaryHeight - gap;
    m_outline->resize(kWidth, outlineHeight);
    m_empty->resize(kWidth, outlineHeight);
    m_summary->setGeometry(kLeft, kOutlineTop + outlineHeight + gap, kWidth, summaryHeight);
}

bool DuplicateResultView::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses in the outline are handled here; everything else goes to the base filter.
    if (watched != m_outline || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Space is consumed even with no current row, so the view never acts on it.
    if (key->key() == Qt::Key_Space) {
        const QModelIndex current = m_outline->currentIndex();
        if (current.isValid()) {
            // Whichever column is current, the request names that row's box cell.
            emit tickRequested(current.siblingAtColumn(DuplicateOutlineModel::Checkbox));
        }
        return true;
    }
    // Consumed, so the view does not run its own select-all.
    if (key->matches(QKeySequence::SelectAll)) {
        emit tickAllRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
