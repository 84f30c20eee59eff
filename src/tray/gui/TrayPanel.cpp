/*
 * Builds the tray panel as a frameless tool window of fixed size. It has a header row of commands,
 * the quick switches view and a foot row of commands, each placed at fixed geometry. Every button
 * wraps one Commands callback and is disabled when that callback is empty; buttons flagged to
 * close the panel emit cleanWindow before running. The volume and brightness buttons ask a
 * Commands factory for a level panel placed over the foot row, and it is torn down through
 * mouseExitForPopVC. The dark scheme is read once, at construction, and drives the style sheet,
 * icon tinting and the painted colours.
 */
#include "tray/gui/TrayPanel.h"

#include "platform/base/ResourceFolder.h"
#include "tray/gui/QuickSwitchesView.h"
#include "ui/ImageStore.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QPushButton>

namespace {

// %1 is the text colour and %2 the hover fill, both picked by scheme; the blue focus border shows
// only on the button that has keyboard focus.
QString commandSheet(bool dark) {
    return QStringLiteral("QPushButton { border: none; border-radius: 6px; background: transparent;"
                          " color: %1; font-size: 13px; }"
                          "QPushButton:hover { background: %2; }"
                          "QPushButton:focus { border: 2px solid rgb(20, 110, 190); }")
        .arg(dark ? QStringLiteral("rgb(225, 229, 235)") : QStringLiteral("rgb(58, 64, 73)"),
             dark ? QStringLiteral("rgba(255, 255, 255, 24)")
                  : QStringLiteral("rgba(58, 64, 73, 20)"));
}

// The panel's fill, border and rules in the light and the dark scheme.
struct PanelColours {
    QColor fill;
    QColor border;
    QColor rule;
};
// Only the fill is translucent (alpha 222 of 255 in light, 240 in dark); border and rules are
// opaque.
const PanelColours kLight{{255, 255, 255, 222}, {200, 205, 212}, {225, 229, 235}};
const PanelColours kDark{{40, 44, 51, 240}, {78, 84, 94}, {62, 68, 78}};

constexpr int kIconButton = 32;
// The row of commands at the foot of the panel; the level panels open above their buttons.
constexpr int kFootY = TrayPanel::kHeight - 46;
// Both x values serve twice: as the foot button's left edge and as the left edge the level panel
// is moved to, so the panel lines up with its button.
constexpr int kBrightnessX = 21;
constexpr int kVolumeX = 61;
// A level panel's bottom edge lands at 240 − 13 = 227, just past the foot buttons' lower edge (194
// + 32 = 226), so it covers its own button and grows upward.
constexpr int kLevelPanelBottom = 13;

} // namespace

// m_dark reads m_commands in the initialiser list, which works only because m_commands is declared
// before m_dark; a scheme change while the panel is open is not picked up.
TrayPanel::TrayPanel(Commands commands, std::shared_ptr<SleepLock> sleepLock, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_commands(std::move(commands)), m_dark(m_commands.darkScheme && m_commands.darkScheme()) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing destroys the panel together with every child button, the quick switches and any
    // level panel.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    setWindowOpacity(0.99);
    setWindowTitle(QStringLiteral("Tidewell"));
    setStyleSheet(commandSheet(m_dark));
    // The panel itself holds the focus at first, so no ring shows until Tab is used.
    setFocusPolicy(Qt::StrongFocus);

    // Header row at y 10: logo at x 12, Open from 56 to 196, update at 212, quit at 252; quit
    // alone runs without closing the panel first.
    addCommand(m_dark ? QStringLiteral("logo_dark") : QStringLiteral("logo_light"),
               QStringLiteral("About Tidewell"), QRect(12, 10, kIconButton, kIconButton),
               m_commands.about, true);
    // With an empty icon name, addCommand sets no icon, so this button shows only the text set
    // next.
    QPushButton* open = addCommand({}, QStringLiteral("Open Tidewell"), QRect(56, 12, 140, 28),
                                   m_commands.showMainWindow, true);
    open->setText(QStringLiteral("Open Tidewell"));
    open->setStyleSheet(QStringLiteral("QPushButton { background: rgb(57, 184, 251);"
                                       " color: white; font-weight: bold; }"
                                       "QPushButton:hover { background: rgb(40, 160, 230); }"));
    addCommand(QStringLiteral("ic_update"), QStringLiteral("Check for Updates"),
               QRect(kWidth - 88, 10, kIconButton, kIconButton), m_commands.checkUpdate, true);
    addCommand(QStringLiteral("ic_exit"), QStringLiteral("Quit Tidewell"),
               QRect(kWidth - 48, 10, kIconButton, kIconButton), m_commands.quit, false);

    // The quick switches sit so their bottom is 60 px above the panel's; their closeWindows signal
    // is forwarded unchanged as cleanWindow.
    m_quickActions = new QuickSwitchesView(std::move(sleepLock), this, m_dark);
    m_quickActions->move(0, kHeight - 60 - QuickSwitchesView::kHeight);
    connect(m_quickActions, &QuickSwitchesView::closeWindows, this, &TrayPanel::cleanWindow);

    // Without a factory the action is an empty function, which disables the button; it does not
    // close the panel because the level panel opens inside it.
    addCommand(QStringLiteral("ic_brightness"), QStringLiteral("Brightness"),
               QRect(kBrightnessX, kFootY, kIconButton, kIconButton),
               m_commands.makeBrightnessPanel ? [this] {
                   showLevelPanel(m_commands.makeBrightnessPanel, kBrightnessX);
               } : std::function<void()>(),
               false);
    m_volumeButton = addCommand(QStringLiteral("ic_volume"), QStringLiteral("Volume"),
                             QRect(kVolumeX, kFootY, kIconButton, kIconButton),
                             m_commands.makeVolumePanel ? [this] {
                                 showLevelPanel(m_commands.makeVolumePanel, kVolumeX);
                             } : std::function<void()>(),
                             false);
    // Must follow the assignment of m_volumeButton, which setNormalValue dereferences.
    setNormalValue();
    addCommand(QStringLiteral("ic_settings"), QStringLiteral("Settings"),
               QRect(100, kFootY, kIconButton, kIconButton), m_commands.openSettings, true);
    addCommand(QStringLiteral("ic_sleepnow"), QStringLiteral("Sleep"),
               QRect(160, kFootY, kIconButton, kIconButton), m_commands.sleep, false);
    // Restart and shut down ask first, in a window of their own.
    addCommand(QStringLiteral("ic_restart"), QStringLiteral("Restart"),
               QRect(204, kFootY, kIconButton, kIconButton), m_commands.restart, true);
    addCommand(QStringLiteral("ic_shutdown"), QStringLiteral("Shut Down"),
               QRect(248, kFootY, kIconButton, kIconButton), m_commands.shutDown, true);
}

// The button is a child of the panel and is destroyed with it. It takes focus by Tab only, not by
// click. Its name serves as tooltip, accessible name and the key commandButton looks up.
QPushButton* TrayPanel::addCommand(const QString& icon, const QString& name, QRect geometry,
                                   const std::function<void()>& action, bool closesPanel) {
    auto* button = new QPushButton(this);
    button->setGeometry(geometry);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setFocusPolicy(Qt::TabFocus);
    if (!icon.isEmpty()) {
        button->setIcon(this->icon(icon));
        button->setIconSize(QSize(24, 24));
    }
    // An empty action leaves the button disabled, so the click lambda never calls an empty
    // function.
    button->setEnabled(static_cast<bool>(action));
    // The lambda holds its own copy of action, so the callback lives as long as the connection.
    connect(button, &QPushButton::clicked, this, [this, action, closesPanel] {
        // The panel goes first: a command may open a modal window.
        if (closesPanel) {
            emit cleanWindow();
        }
        action();
    });
    return button;
}

// The search covers every QPushButton descendant, those of the quick switches and a level panel
// included, and returns the first with a matching name, or nullptr.
QPushButton* TrayPanel::commandButton(const QString& accessibleName) const {
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->accessibleName() == accessibleName) {
            return button;
        }
    }
    return nullptr;
}

void TrayPanel::showLevelPanel(const std::function<QWidget*(QWidget*, std::function<void()>)>& make,
                               int x) {
    // Only one level panel exists at a time: opening one deletes the other; m_levelPanel is a
    // QPointer, so it is null once deleted and deleting it is then a no-op.
    delete m_levelPanel;
    QWidget* panel = make(this, [this] { mouseExitForPopVC(); });
    // E.g. a panel 150 px tall opened from the volume button goes to (61, 240 − 13 − 150 = 77).
    panel->move(x, kHeight - kLevelPanelBottom - panel->height());
    panel->show();
    panel->raise();
    m_levelPanel = panel;
}

void TrayPanel::mouseExitForPopVC() {
    // Called from inside the panel's own event: let it finish first.
    if (m_levelPanel) {
        m_levelPanel->hide();
        // Hidden at once but deleted later; the QPointer clears itself when the deletion runs.
        m_levelPanel->deleteLater();
    }
    // The volume may have changed in the closed panel, so the icon is recomputed.
    setNormalValue();
}

void TrayPanel::setNormalValue() {
    // With no volume source the level counts as 1.0, so the normal icon shows. Below 0.01 counts
    // as silent: 0.004 gives 0.4 < 1, while 0.01 gives exactly 1, not silent.
    const double volume = m_commands.outputVolume ? m_commands.outputVolume() : 1.0;
    const bool silent = volume * 100 < 1;
    m_volumeButton->setIcon(
        icon(silent ? QStringLiteral("ic_volume_disable") : QStringLiteral("ic_volume")));
}

QIcon TrayPanel::icon(const QString& name) const {
    // Drawn at a device pixel ratio of 2, for 24-point icons at double density.
    const QPixmap drawn = ImageStore::pixmap(name, QSize(24, 24), 2.0);
    // The logo has its own dark variant; the glyphs are drawn dark and turned light here.
    const bool glyph = !name.startsWith(QLatin1String("logo_"));
    return QIcon(m_dark && glyph ? ImageStore::tinted(drawn, QColor(225, 229, 235)) : drawn);
}

void TrayPanel::readStates() {
    // isopen refreshes the cached states that the next opening shows at once.
    QProcess::startDetached(QString::fromStdString(ResourceFolder::tool("isopen").string()), {});
    m_quickActions->refresh();
}

void TrayPanel::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    emit mouseInWindow(true);
}

void TrayPanel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit mouseInWindow(false);
}

void TrayPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Fires whenever the panel stops being the active window, e.g. after a click elsewhere on the
    // desktop.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        emit isHiddenWindow();
    }
}

void TrayPanel::keyPressEvent(QKeyEvent* event) {
    // Escape closes the panel through the same signal as the commands; other keys take the default
    // handling.
    if (event->key() == Qt::Key_Escape) {
        emit cleanWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TrayPanel::paintEvent(QPaintEvent*) {
    // White at 87 % (or dark in a dark scheme), 4-point corners and a 1-point border, as the
    // desktop's own popovers.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset centres the 1 px border on pixels, so the window edge does not clip it.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    const PanelColours& colours = m_dark ? kDark : kLight;
    painter.fillPath(shape, colours.fill);
    painter.setPen(colours.border);
    painter.drawPath(shape);
    painter.setPen(colours.rule);
    // Rules under the header row (buttons end at 42) and 8 px above the foot row (194 − 8 = 186),
    // inset 12 px on each side.
    painter.drawLine(12, 52, kWidth - 12, 52);
    painter.drawLine(12, kFootY - 8, kWidth - 12, kFootY - 8);
}
