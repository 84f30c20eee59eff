#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QPushButton;
class QTableView;
class QWidget;

// Fonts, colours and flat buttons shared by the module screens.
class ModuleStyle {
public:
    // The module area right of the sidebar, which every module screen fills.
    static constexpr int kModuleAreaWidth = 860;
    static constexpr int kModuleAreaHeight = 620;

    // "Helvetica Light", else a light sans face. Sizes are logical pixels, like the round
    // button's caption, so the layout does not depend on the screen's dots per inch.
    static QFont lightFont(int pixelSize);
    static QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);

    static QColor background() { return {50, 57, 66}; }
    static QColor headline() { return {210, 215, 223}; }
    static QColor text() { return {225, 229, 235}; }
    // Small explanatory text, readable on the module background (5:1).
    static QColor secondaryText() { return {165, 171, 182}; }
    // An empty category's "0.00 KB", dimmer than the sizes that count.
    static QColor emptySizeText() { return {141, 146, 157}; }
    static QColor accent() { return {57, 184, 251}; }
    // What could not be done, on an end page (7:1).
    static QColor warningText() { return {255, 190, 92}; }
    // A small tag in a list row ("Kept"): its own background, so it reads the same on a
    // highlighted row (7.8:1).
    static QColor tagBackground() { return {28, 70, 48}; }
    static QColor tagText() { return {170, 235, 190}; }

    // The module colours for a page. The page paints no background of its own: inside the
    // main window the module area's rounded background shows through.
    static void usePageColours(QWidget& widget);
    // An image that looks the same on a disabled button ("disable" is an image of its own).
    static QIcon fixedIcon(const QString& name, QSize size);
    static void setTextColor(QWidget& widget, const QColor& color);
    // A flat button with an image and/or a text in the accent colour, framed while it has
    // the focus. Give it Qt::TabFocus so that only the keyboard brings the frame.
    static QString flatButtonSheet();
    // The focus frame of a filled button.
    static QString focusSheet();
    // A list table: its rows, header, highlight, focus border and scroll bar.
    static QString tableSheet();
    // Makes table a list of whole rows, one chosen at a time, read-only, with the table sheet
    // and fixed row and header heights.
    static void setupListTable(QTableView& table, int rowHeight, int headerHeight);
    // The "Back" link at the top left of a page.
    static QPushButton* backButton(QWidget* parent);
    // A start page's module name and description, centred across the page from top down.
    static void addIntroduction(QWidget& page, const QString& title, const QString& description,
                                int top);
};
