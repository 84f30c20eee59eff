/*
 * Builds the fixed-geometry results page: a title, a row of exclusive category buttons, the
 * outline tree over DuplicateOutlineModel, an empty-result panel, and a removal status line. The
 * empty panel covers exactly the outline's rectangle, and showResults swaps which of the two is
 * visible, together with the title. The removal line covers the title's band (y 60 to 90, against
 * the title's 62 to 88) and starts hidden, like the empty panel.
 */
#include "duplicates/DuplicateResultView.h"

#include "duplicates/DuplicateOutlineModel.h"
#include "duplicates/DuplicateTrees.h"
#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"
#include "ui/UiText.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace {

// Shared layout in pixels: every block starts 30 px from the left and is 800 px wide.
constexpr int kLeft = 30;
constexpr int kWidth = 800;
// The outline and the empty panel share the 380 px tall band that starts at y 132.
constexpr int kOutlineTop = 132;
constexpr int kOutlineHeight = 380;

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
}

void DuplicateResultView::setupSegment() {
    m_segment = new QButtonGroup(this);
    m_segment->setExclusive(true);
    const QString sheet = QStringLiteral(
        "QPushButton { color: rgb(225, 229, 235); background: rgb(62, 70, 81); border: none; "
        "padding: 0 6px; }"
        "QPushButton:checked { background: rgb(29, 130, 252); color: white; }"
        "QPushButton:hover:!checked { background: rgb(74, 83, 96); }");
    constexpr int kSegmentWidth = 92;
    // One button per category, with id equal to its index. Each is 92 px wide with a 1 px gap, so
    // button n starts at 30 + 93n; for n = 2 that is 216.
    for (int segment = 0; segment < DuplicateTrees::kCount; ++segment) {
        auto* button = new QPushButton(UiText::fromStd(DuplicateTrees::segmentName(segment)), this);
        button->setCheckable(true);
        button->setGeometry(kLeft + segment * (kSegmentWidth + 1), 96, kSegmentWidth, 26);
        button->setFont(ModuleStyle::font(12));
        button->setStyleSheet(sheet);
        button->setCursor(Qt::PointingHandCursor);
        m_segment->addButton(button, segment);
    }
    // The group is exclusive and starts with category 0 checked, so one category is always
    // selected.
    m_segment->button(0)->setChecked(true);
}

void DuplicateResultView::setupOutline() {
    m_model = new DuplicateOutlineModel(this);
    m_outline = new QTreeView(this);
    m_outline->setGeometry(kLeft, kOutlineTop, kWidth, kOutlineHeight);
    m_outline->setModel(m_model);
    // The expand arrows belong to the name, the tick column stays a narrow box.
    m_outline->setTreePosition(DuplicateOutlineModel::NameColumn);
    m_outline->setIconSize(
        {DuplicateOutlineModel::kGroupIconSide, DuplicateOutlineModel::kGroupIconSide});
    // Rows may differ in height, so the view measures each one.
    m_outline->setUniformRowHeights(false);
    m_outline->setSelectionMode(QAbstractItemView::SingleSelection);
    m_outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A right-click emits customContextMenuRequested instead of showing a default menu.
    m_outline->setContextMenuPolicy(Qt::CustomContextMenu);
    // Long paths are shortened in the middle, so both the start and the file name stay visible.
    m_outline->setTextElideMode(Qt::ElideMiddle);
    m_outline->setStyleSheet(QStringLiteral(
        "QTreeView { background: rgb(42, 48, 56); alternate-background-color: rgb(46, 52, 61);"
        " color: rgb(225, 229, 235); border: 1px solid rgb(62, 70, 81); border-radius: 4px; }"
        "QTreeView::item:selected { background: rgb(29, 80, 140); }"
        "QHeaderView::section { background: rgb(56, 64, 75); color: rgb(190, 196, 205);"
        " border: none; border-right: 1px solid rgb(46, 52, 61); padding: 4px; }"));
    m_outline->setAlternatingRowColors(true);

    QHeaderView* header = m_outline->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    // Only the name column stretches. The other four columns total 36 + 80 + 100 + 150 = 366 px,
    // and the name takes what remains of the width.
    header->setSectionResizeMode(DuplicateOutlineModel::NameColumn, QHeaderView::Stretch);
    header->resizeSection(DuplicateOutlineModel::Checkbox, 36);
    header->resizeSection(DuplicateOutlineModel::AllSelectNum, 80);
    header->resizeSection(DuplicateOutlineModel::FileSize, 100);
    header->resizeSection(DuplicateOutlineModel::ModifyDate, 150);
}

void DuplicateResultView::setupEmptyView() {
    m_empty = new QWidget(this);
    m_empty->setGeometry(kLeft, kOutlineTop, kWidth, kOutlineHeight);
    auto* picture = new QLabel(m_empty);
    // Centred horizontally at (800 - 180) / 2 = 310. The text below starts at y 250, under the
    // picture's bottom edge at 70 + 160 = 230.
    picture->setGeometry((kWidth - 180) / 2, 70, 180, 160);
    picture->setPixmap(ImageStore::pixmap(QStringLiteral("dup_empty"), {180, 160}));
    auto* text = new QLabel(QStringLiteral("No duplicate files found."), m_empty);
    text->setGeometry(0, 250, kWidth, 30);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(ModuleStyle::lightFont(20));
    ModuleStyle::setTextColor(*text, ModuleStyle::headline());
    m_empty->hide();
}

void DuplicateResultView::setupRemovalView() {
    m_removal = new QWidget(this);
    m_removal->setGeometry(kLeft, 60, kWidth, 30);
    m_removalIcon = new QLabel(m_removal);
    m_removalIcon->setGeometry(0, 3, 24, 24);
    m_removalPath = new QLabel(m_removal);
    // The path runs from x 34 to 694, leaving a 16 px gap before the stop button at 710.
    m_removalPath->setGeometry(34, 0, kWidth - 140, 30);
    m_removalPath->setFont(ModuleStyle::font(12));
    ModuleStyle::setTextColor(*m_removalPath, ModuleStyle::secondaryText());
    m_stopRemove = new QPushButton(QStringLiteral("Stop"), m_removal);
    m_stopRemove->setGeometry(kWidth - 90, 3, 90, 24);
    m_stopRemove->setFont(ModuleStyle::font(13));
    // The shared flat-button sheet gets right-aligned text added, so the label sits against the
    // page's right edge.
    m_stopRemove->setStyleSheet(ModuleStyle::flatButtonSheet() +
                                QStringLiteral("QPushButton { text-align: right; }"));
    m_stopRemove->setCursor(Qt::PointingHandCursor);
    m_removal->hide();
}

// The title and the outline share visibility; the empty panel always gets the opposite.
void DuplicateResultView::showResults(bool any) {
    m_title->setVisible(any);
    m_outline->setVisible(any);
    m_empty->setVisible(!any);
}
