/*
 * Collects the fonts, palettes, style sheets and ready-made widgets the module screens share, so
 * every page gets its look from one place. The colour and font helpers build plain values. The
 * palette helpers change only the named roles on a copy of the widget's palette and then set it
 * back. backButton and addIntroduction create child widgets at fixed geometry, owned by the parent
 * passed in, while setupListTable configures an existing table in place.
 */
#include "ui/ModuleStyle.h"

#include "ui/ImageStore.h"
#include "ui/UiFonts.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

QFont ModuleStyle::lightFont(int pixelSize) {
    return UiFonts::light(pixelSize);
}

QFont ModuleStyle::font(int pixelSize, QFont::Weight weight) {
    // A default QFont is given only a pixel size and a weight, so its family stays the application
    // default.
    QFont result;
    result.setPixelSize(pixelSize);
    result.setWeight(weight);
    return result;
}

void ModuleStyle::usePageColours(QWidget& widget) {
    // Only Window and WindowText change; every other palette role keeps what the widget inherited.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, background());
    palette.setColor(QPalette::WindowText, text());
    widget.setPalette(palette);
}

QString ModuleStyle::flatButtonSheet() {
    // Hover and disabled each get their own text colour. The focus border appears on any focused
    // button, so the button's focus policy decides whether it shows only under the keyboard.
    return QStringLiteral("QPushButton { border: none; background: transparent; color: rgb(57, "
                          "184, 251); padding: 0; text-align: left; }"
                          "QPushButton:hover { color: rgb(120, 205, 252); }"
                          "QPushButton:disabled { color: rgb(100, 108, 120); }"
                          "QPushButton:focus { border: 1px solid rgb(57, 184, 251);"
                          " border-radius: 3px; }");
}

QString ModuleStyle::focusSheet() {
    return QStringLiteral("QPushButton:focus { border: 2px solid rgb(225, 229, 235); }");
}

// The same pixmap is added as both Normal and Disabled, so Qt does not grey the icon out on a
// disabled button.
QIcon ModuleStyle::fixedIcon(const QString& name, QSize size) {
    const QPixmap pixmap = ImageStore::pixmap(name, size);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Disabled);
    return icon;
}

void ModuleStyle::setTextColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    widget.setPalette(palette);
}

QPushButton* ModuleStyle::backButton(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("Back"), parent);
    // The geometry is absolute, in the parent's coordinates, and no layout manages it.
    button->setGeometry(30, 18, 80, 24);
    button->setIcon(fixedIcon(QStringLiteral("btn_back"), {20, 20}));
    button->setIconSize({20, 20});
    button->setFont(font(13));
    button->setStyleSheet(flatButtonSheet());
    button->setCursor(Qt::PointingHandCursor);
    // With TabFocus, a mouse click gives no focus, so the sheet's focus frame appears only when
    // the keyboard moves to the button.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void ModuleStyle::addIntroduction(QWidget& page, const QString& title, const QString& description,
                                  int top) {
    auto* titleLabel = new QLabel(title, &page);
    // The title spans the full module-area width, so AlignCenter centres it across the page. The
    // description's 600-wide box at x 130 is centred too, since 130 + 600 + 130 = 860.
    titleLabel->setGeometry(0, top, kModuleAreaWidth, 40);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setFont(lightFont(28));
    setTextColor(*titleLabel, headline());

    auto* descriptionLabel = new QLabel(description, &page);
    descriptionLabel->setGeometry(130, top + 52, 600, 48);
    descriptionLabel->setAlignment(Qt::AlignCenter);
    descriptionLabel->setFont(font(13));
    setTextColor(*descriptionLabel, secondaryText());
}

QString ModuleStyle::tableSheet() {
    return QStringLiteral(
        "QTableView { background: rgb(44, 50, 59); alternate-background-color: rgb(47, 54, 63);"
        " color: rgb(225, 229, 235); border: 1px solid rgb(62, 70, 81); border-radius: 4px;"
        " selection-background-color: rgb(36, 94, 150); selection-color: white;"
        " outline: 0; }"
        "QTableView:focus { border: 1px solid rgb(57, 184, 251); }"
        "QTableView::item { border: none; padding: 0 12px 0 0; }"
        "QHeaderView::section { background: rgb(57, 65, 79); color: rgb(141, 146, 157);"
        " border: none; border-bottom: 1px solid rgb(62, 70, 81); padding: 0 12px 0 8px; }"
        "QScrollBar:vertical { background: transparent; width: 8px; }"
        "QScrollBar::handle:vertical { background: rgb(85, 94, 107); border-radius: 4px;"
        " min-height: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }");
}

void ModuleStyle::setupListTable(QTableView& table, int rowHeight, int headerHeight) {
    table.setStyleSheet(tableSheet());
    // Rows cannot be edited, a click selects the whole row, and only one row can be selected at a
    // time.
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.setShowGrid(false);
    table.setAlternatingRowColors(true);
    table.setIconSize({20, 20});
    table.setWordWrap(false);
    // With word wrap off, a long cell is elided in the middle, so both ends of a path stay
    // visible.
    table.setTextElideMode(Qt::ElideMiddle);
    table.verticalHeader()->hide();
    // The vertical header is hidden, but its default section size still sets each row's height.
    table.verticalHeader()->setDefaultSectionSize(rowHeight);
    QHeaderView* header = table.horizontalHeader();
    header->setFixedHeight(headerHeight);
    // Header sections ignore clicks and do not highlight along with the selected row.
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
}
