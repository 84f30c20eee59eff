/*
 * Builds the module sidebar: three group headers, then one entry per ModuleList row, each a
 * SidebarEntry owned by cellObjs and shown by a SidebarEntryController parented to the sidebar.
 * Entry positions are worked out in a y axis that counts up from the sidebar's bottom and are then
 * flipped into widget coordinates. The first resize records every header's and entry's geometry as
 * the design. Every resize scales heights and y positions by the current height over the design
 * height, never above 1. Selecting marks one entry, refreshes every cell and has the
 * ScreenRegistry show that module's screen.
 */
#include "shell/Sidebar.h"

#include "shell/MainWindow.h"
#include "shell/ModuleList.h"
#include "shell/ScreenRegistry.h"
#include "shell/SidebarEntryController.h"
#include "shell/SidebarEntryView.h"
#include "ui/AccessibleControl.h"

#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace {
constexpr QSize kSidebarSize(MainWindow::kSidebarWidth, MainWindow::kContentHeight);
constexpr QRect kFirstCellRect(0, 569, MainWindow::kSidebarWidth, 42);
constexpr int kHeaderHeight = 22;
// Header gap below an entry, then 7 points to the group's first entry.
constexpr int kHeaderSpacing = 49;
constexpr int kCellSpacing = 43;
} // namespace

Sidebar::Sidebar(ScreenRegistry& viewMan, QWidget* parent) : QWidget(parent), m_viewMan(viewMan) {
    // Resized to the design size before anything is placed, so height() matches the full size when
    // toWidgetRect and bottomLeftY flip coordinates.
    resize(kSidebarSize);
    // Headers take widget y from the top, and they must exist before createCellView, because
    // getNextRect reads their positions.
    cleanupView = createHeader(59, QStringLiteral("Cleanup"), cleanupLabel);
    viewTools = createHeader(267, QStringLiteral("Tools"), toolLabel);
    privacyView = createHeader(432, QStringLiteral("Privacy"), privacyLabel);
    createCellView();
    AccessibleControl::mark(*this, QAccessible::PageTabList);
    setAccessibleName(QStringLiteral("Modules"));
    setFocusPolicy(Qt::StrongFocus);
}

QWidget* Sidebar::createHeader(int top, const QString& text, QLabel*& label) {
    auto* header = new QWidget(this);
    header->setGeometry(0, top, kSidebarSize.width(), kHeaderHeight);
    label = new QLabel(text, header);
    label->setGeometry(30, 0, kSidebarSize.width() - 30, kHeaderHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    QFont font = label->font();
    font.setPixelSize(11);
    font.setBold(true);
    font.setCapitalization(QFont::AllUppercase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(170, 176, 186));
    label->setPalette(palette);
    return header;
}

void Sidebar::createCellView() {
    cellObjs.clear();
    QRect rect = kFirstCellRect;
    // CellID is the row index, which selectedIndex and the screenshot code rely on; only entry 0
    // starts selected.
    for (int i = 0; i < ModuleList::count(); ++i) {
        const ModuleInfo& module = ModuleList::rows().at(static_cast<size_t>(i)).info;
        auto entry = std::make_unique<SidebarEntry>();
        entry->CellName = QLatin1String(module.title);
        entry->CellIcon = QLatin1String(module.icon);
        entry->CellSelIcon = QLatin1String(module.activeIcon);
        entry->CellID = i;
        entry->CellSelected = i == 0;

        auto* cell = new SidebarEntryController(m_viewMan, this);
        cell->setItem(entry.get());
        cell->delegate = this;
        cell->refreshCellView();
        // The rectangle is in bottom-up coordinates until it is flipped here.
        cell->view()->setGeometry(toWidgetRect(rect));

        rect = getNextRect(rect, i);
        entry->CellCtl = cell;
        cellObjs.push_back(std::move(entry));
    }
}

// Group starts are fixed by index: after entry 0 the next goes under Cleanup, after 4 under Tools,
// after 7 under Privacy, and otherwise each entry sits 43 below the last (42 tall, a 1-point gap).
// Example at height 620: Cleanup's bottom is at widget y 81, its bottom-up y is 620 - 81 = 539,
// and 539 - 49 = 490 puts entry 1's top at 620 - (490 + 42) = 88, 7 below the header.
QRect Sidebar::getNextRect(const QRect& rect, int iID) const {
    int y = rect.y() - kCellSpacing;
    if (iID == 0) {
        y = bottomLeftY(cleanupView) - kHeaderSpacing;
    } else if (iID == 4) {
        y = bottomLeftY(viewTools) - kHeaderSpacing;
    } else if (iID == 7) {
        y = bottomLeftY(privacyView) - kHeaderSpacing;
    }
    return QRect(rect.x(), y, kFirstCellRect.width(), kFirstCellRect.height());
}

void Sidebar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Whatever geometry the widgets have at the first resize becomes the reference that every
    // later height is scaled from.
    if (m_design.empty()) {
        // The first layout is the full-size one every later height is scaled from.
        for (QWidget* header : {cleanupView, viewTools, privacyView}) {
            m_design.push_back({header, header->geometry(), nullptr});
        }
        for (const auto& entry : cellObjs) {
            m_design.push_back(
                {entry->CellCtl->view(), entry->CellCtl->view()->geometry(), entry->CellCtl});
        }
    }
    // Example: at height 500, the scale is 500 / 620 ≈ 0.806, so a 42-tall entry becomes
    // lround(33.87) = 34 and a header at y 59 moves to 48; x and widths stay unchanged.
    const double scale = std::min(1.0, static_cast<double>(height()) / kSidebarSize.height());
    const auto scaled = [scale](int value) {
        return static_cast<int>(std::lround(value * scale));
    };
    for (const Placed& placed : m_design) {
        const int height = scaled(placed.full.height());
        placed.view->move(placed.full.x(), scaled(placed.full.y()));
        // Entries are resized through their controller; headers resize the widget and every label
        // in it, so the bottom-aligned text follows.
        if (placed.cell != nullptr) {
            placed.cell->setHeight(height);
        } else {
            placed.view->resize(placed.full.width(), height);
            for (QWidget* label : placed.view->findChildren<QLabel*>()) {
                label->resize(label->width(), height);
            }
        }
    }
}

void Sidebar::selectCellView(SidebarEntry* entry) {
    for (const auto& item : cellObjs) {
        // Exactly one entry ends up selected when entry is in the list, and every cell repaints
        // its state.
        item->CellSelected = item.get() == entry;
        item->CellCtl->refreshCellView();
    }
    m_viewMan.showView(entry->CellID);
}

int Sidebar::bottomLeftY(const QWidget* view) const {
    // The distance from the sidebar's bottom up to the view's bottom edge; a null view gives 0.
    return view == nullptr ? 0 : height() - (view->y() + view->height());
}

QRect Sidebar::toWidgetRect(const QRect& bottomLeftRect) const {
    // Example at height 620: a rect at bottom-up y 569 and 42 tall gets widget y 620 - 611 = 9.
    return QRect(bottomLeftRect.x(), height() - (bottomLeftRect.y() + bottomLeftRect.height()),
                 bottomLeftRect.width(), bottomLeftRect.height());
}

void Sidebar::keyPressEvent(QKeyEvent* event) {
    m_keyboardFocus.keyPressed();
    update();
    const int last = static_cast<int>(cellObjs.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Up:
        // Up and Down clamp at the ends, so Up on the first entry stays there.
        pick(std::max(selectedIndex() - 1, 0));
        break;
    case Qt::Key_Down:
        pick(std::min(selectedIndex() + 1, last));
        break;
    case Qt::Key_Home:
        pick(0);
        break;
    case Qt::Key_End:
        pick(last);
        break;
    default:
        // Other keys, Tab included, go on to QWidget so they are not swallowed.
        QWidget::keyPressEvent(event);
    }
}

void Sidebar::focusInEvent(QFocusEvent* event) {
    m_keyboardFocus.focusIn(event->reason());
    QWidget::focusInEvent(event);
    update();
}

void Sidebar::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus.focusOut();
    QWidget::focusOutEvent(event);
    update();
}

void Sidebar::pick(int index) {
    SidebarEntry* entry = cellObjs.at(static_cast<size_t>(index)).get();
    // Goes through the controller's mouseDown rather than selectCellView, so a key takes the same
    // path as a press on the cell.
    entry->CellCtl->mouseDown(entry);
}

// Returns the CellID of the first selected entry, which equals its index, or 0 when none is
// selected.
int Sidebar::selectedIndex() const {
    for (const auto& item : cellObjs) {
        if (item->CellSelected) {
            return item->CellID;
        }
    }
    return 0;
}
