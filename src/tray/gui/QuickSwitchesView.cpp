/*
 * Draws the eight quick switches as a grid of checkable tool buttons, four columns by two rows,
 * and keeps them in step with the desktop. The constructor shows every switch disabled and off,
 * then the cached states. refresh and clicks run QuickActions on a JobRunner, store the fresh
 * states in the cache and post them back to the GUI thread. There showStates redraws each button
 * and statesShown is emitted. While a click's job runs all buttons are disabled, and the posted
 * states enable again those that are available.
 */
#include "tray/gui/QuickSwitchesView.h"

#include "common/Log.h"
#include "tray/QuickActions.h"
#include "tray/QuickSwitchCache.h"
#include "ui/ImageStore.h"
#include "ui/JobRunner.h"

#include <QIcon>
#include <QToolButton>
#include <QToolTip>

namespace {

struct SwitchLook {
    const char* title;
    const char* iconOn;
    const char* iconOff;
};

// In the order of QuickActions::all().
constexpr std::array<SwitchLook, 8> kLooks{{
    {"Hide Icons", "ic_hide_desktop", "ic_desktop"},
    {"Dark Mode", "ic_dark", "ic_light"},
    {"Hidden Files", "ic_unhide", "ic_hide"},
    {"Screen Saver", "ic_screensaver", "ic_screensaver"},
    {"Stay Awake", "ic_awake", "ic_awake"},
    {"Silence", "ic_notice_close", "ic_notice"},
    {"Night Shift", "ic_Nighton", "ic_Night"},
    {"Hide Dock", "ic_hide_desktop", "ic_dock"},
}};

// With the 300 by 120 view, each cell is 75 wide and 60 high.
constexpr int kColumns = 4;
constexpr int kCellWidth = QuickSwitchesView::kWidth / kColumns;
constexpr int kCellHeight = QuickSwitchesView::kHeight / 2;

QString sheet(bool dark) {
    return QStringLiteral(
               "QToolButton { border: none; border-radius: 8px; background: transparent;"
               " color: %1; font-size: 10px; padding: 4px 0 0 0; }"
               "QToolButton:hover { background: %2; }"
               "QToolButton:checked { background: rgb(57, 184, 251); color: rgb(16, 32, 48); }"
               "QToolButton:disabled { color: %3; }"
               "QToolButton:focus { border: 2px solid rgb(20, 110, 190); }")
        .arg(dark ? QStringLiteral("rgb(225, 229, 235)") : QStringLiteral("rgb(58, 64, 73)"),
             dark ? QStringLiteral("rgba(255, 255, 255, 24)")
                  : QStringLiteral("rgba(58, 64, 73, 20)"),
             dark ? QStringLiteral("rgb(130, 136, 146)") : QStringLiteral("rgb(118, 124, 133)"));
}

// The enum value is the index into kLooks and m_buttons, so both rely on the enum listing the
// switches in panel order.
std::size_t index(QuickSwitchId id) {
    return static_cast<std::size_t>(id);
}

} // namespace

QuickSwitchesView::QuickSwitchesView(std::shared_ptr<SleepLock> sleepLock, QWidget* parent,
                                     bool dark)
    : QWidget(parent), m_sleepLock(std::move(sleepLock)), m_dark(dark),
      m_runner(std::make_unique<JobRunner>(this)) {
    setFixedSize(kWidth, kHeight);
    setStyleSheet(sheet(dark));
    for (const QuickSwitchId id : QuickActions::all()) {
        const std::size_t i = index(id);
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setText(QString::fromLatin1(kLooks[i].title));
        button->setAccessibleName(button->text());
        button->setIconSize(QSize(24, 24));
        button->setFocusPolicy(Qt::TabFocus);
        // Switch 5, do-not-disturb, lands in column 1, row 1: x is 75 + 1 and y is 60 + 2, with a
        // size of 73 by 56, leaving a small gap between buttons.
        button->setGeometry(static_cast<int>(i % kColumns) * kCellWidth + 1,
                            static_cast<int>(i / kColumns) * kCellHeight + 2, kCellWidth - 2,
                            kCellHeight - 4);
        // Stays disabled until states are known; showState sets it from their availability.
        button->setEnabled(false);
        // Captures the id, so the handler does not depend on which button sent the signal.
        connect(button, &QToolButton::clicked, this, [this, id] { clicked(id); });
        m_buttons[i] = button;
        // Gives each button its off icon and the "not available" tooltip before any state arrives.
        showState({id, false, false});
    }
    // Cached states replace the defaults at once and may be stale until refresh posts the live
    // ones.
    if (const auto cached = QuickSwitchCache::load()) {
        showStates(*cached);
    }
}

QuickSwitchesView::~QuickSwitchesView() = default;

QToolButton* QuickSwitchesView::button(QuickSwitchId id) const {
    return m_buttons.at(index(id));
}

bool QuickSwitchesView::isBusy() const {
    return m_runner->isRunning();
}

void QuickSwitchesView::showStates(const std::vector<QuickSwitchState>& states) {
    for (const QuickSwitchState& state : states) {
        showState(state);
    }
}

void QuickSwitchesView::showState(const QuickSwitchState& state) {
    QToolButton* shown = button(state.id);
    const SwitchLook& look = kLooks[index(state.id)];
    // The sleep switch is this application's own; the cache cannot know it.
    const bool available =
        state.id == QuickSwitchId::SleepPrevention ? m_sleepLock != nullptr : state.available;
    shown->setEnabled(available);
    // An unavailable switch never shows checked, even if its state says on.
    shown->setChecked(available && state.on);
    // The glyph follows state.on alone, so an unavailable switch that reads on keeps its on icon.
    const QPixmap drawn = ImageStore::pixmap(QLatin1String(state.on ? look.iconOn : look.iconOff),
                                             QSize(24, 24), 2.0);
    // A switch that is on sits on a light fill: its glyph stays dark.
    const bool light = m_dark && !(available && state.on);
    shown->setIcon(QIcon(light ? ImageStore::tinted(drawn, QColor(225, 229, 235)) : drawn));
    // An empty tooltip clears an earlier failure message once the switch is available again.
    shown->setToolTip(available ? QString() : QStringLiteral("Not available on this desktop"));
}

void QuickSwitchesView::showFailure(QuickSwitchId id, const QString& reason) {
    // Said at once, beside the switch: a click that changes nothing must not look ignored.
    QToolButton* failed = button(id);
    failed->setToolTip(reason);
    // Shown at the button's lower-left corner, mapped to screen coordinates.
    QToolTip::showText(failed->mapToGlobal(QPoint(0, failed->height())), reason, failed);
}

void QuickSwitchesView::refresh() {
    // Shared: the read may outlive the panel and its owner.
    std::shared_ptr<SleepLock> lock = m_sleepLock;
    m_runner->start([this, lock](const std::stop_token&, const JobRunner::Post& post) {
        std::vector<QuickSwitchState> states = QuickActions(lock.get()).readAll();
        // The cache write runs on the worker too, and its result is ignored.
        QuickSwitchCache::store(states);
        // states is copied into the posted callback, so the GUI thread works on its own vector.
        post([this, states] {
            showStates(states);
            emit statesShown();
        });
    });
}

void QuickSwitchesView::clicked(QuickSwitchId id) {
    // The button has flipped already; that is the state asked for.
    const bool on = button(id)->isChecked();
    // The screen saver is an action, so its button is unchecked at once and never stays on.
    if (id == QuickSwitchId::ScreenSaver) {
        button(id)->setChecked(false);
    }
    // No second click can start while this job runs. showStates enables buttons again from the
    // posted states.
    for (QToolButton* each : m_buttons) {
        each->setEnabled(false);
    }
    // Shared: the read may outlive the panel and its owner.
    std::shared_ptr<SleepLock> lock = m_sleepLock;
    m_runner->start([this, lock, id, on](const std::stop_token&, const JobRunner::Post& post) {
        QuickActions actions(lock.get());
        const std::optional<std::string> error =
            actions.set(id, id == QuickSwitchId::ScreenSaver || on);
        // The states are read again after the change, failed or not, so the panel shows what the
        // desktop kept.
        std::vector<QuickSwitchState> states = actions.readAll();
        QuickSwitchCache::store(states);
        post([this, id, error, states] {
            showStates(states);
            if (error) {
                Log::write("%s", error->c_str());
                // Comes after showStates, so the tooltip set here is not cleared by showState.
                showFailure(id, QString::fromStdString(*error));
            }
            emit statesShown();
            // Only a screen saver that started closes the panel.
            if (id == QuickSwitchId::ScreenSaver && !error) {
                emit closeWindows();
            }
        });
    });
}
