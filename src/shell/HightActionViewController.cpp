/*
 * Lays out the quick switches as a grid of checkable buttons, four to a row, one per id from
 * QuickActions::all(), each drawn from the kLooks entry at that id's position. Cached states are
 * shown at construction. refresh() and a click both read every switch inside the JobRunner and
 * store the reading in QuickSwitchCache. They then hand it back through post to showStates, which
 * re-enables the buttons, before statesShown is emitted.
 */
#include "shell/HightActionViewController.h"

#include "common/Log.h"
#include "quick/QuickActions.h"
#include "quick/QuickSwitchCache.h"
#include "ui/ImageStore.h"
#include "ui/JobRunner.h"

#include <QIcon>
#include <QToolButton>

namespace {

// Title and image names of one switch: iconOn is shown while the switch reads on, iconOff
// otherwise.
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

// Each switch takes a cell a quarter of the width wide and half the height tall, so eight switches
// fill two rows.
constexpr int kColumns = 4;
constexpr int kCellWidth = HightActionViewController::kWidth / kColumns;
constexpr int kCellHeight = HightActionViewController::kHeight / 2;

const QString kSheet =
    QStringLiteral("QToolButton { border: none; border-radius: 8px; background: transparent;"
                   " color: rgb(58, 64, 73); font-size: 10px; padding: 4px 0 0 0; }"
                   "QToolButton:hover { background: rgba(58, 64, 73, 20); }"
                   "QToolButton:checked { background: rgb(57, 184, 251); color: rgb(16, 32, 48); }"
                   "QToolButton:disabled { color: rgb(118, 124, 133); }"
                   "QToolButton:focus { border: 2px solid rgb(20, 110, 190); }");

// The id's numeric value is its position both in kLooks and in m_buttons.
std::size_t index(QuickSwitchId id) {
    return static_cast<std::size_t>(id);
}

} // namespace

HightActionViewController::HightActionViewController(SleepLock* sleepLock, QWidget* parent)
    : QWidget(parent), m_sleepLock(sleepLock), m_runner(std::make_unique<JobRunner>(this)) {
    setFixedSize(kWidth, kHeight);
    setStyleSheet(kSheet);
    for (const QuickSwitchId id : QuickActions::all()) {
        const std::size_t i = index(id);
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setText(QString::fromLatin1(kLooks[i].title));
        button->setAccessibleName(button->text());
        button->setIconSize(QSize(24, 24));
        button->setFocusPolicy(Qt::TabFocus);
        // Position i goes to column i % 4 and row i / 4, inset one pixel at each side and two at
        // top and bottom; position 5, for example, lands at x = kCellWidth + 1, y = kCellHeight +
        // 2.
        button->setGeometry(static_cast<int>(i % kColumns) * kCellWidth + 1,
                            static_cast<int>(i / kColumns) * kCellHeight + 2, kCellWidth - 2,
                            kCellHeight - 4);
        button->setEnabled(false);
        connect(button, &QToolButton::clicked, this, [this, id] { clicked(id); });
        m_buttons[i] = button;
        // Until a reading arrives, each switch shows off and unavailable, except the sleep switch,
        // which is enabled whenever a sleep lock was given.
        showState({id, false, false});
    }
    // A stored reading, where one loads, replaces that default at once; refresh() later replaces
    // it with a live one.
    if (const auto cached = QuickSwitchCache::load()) {
        showStates(*cached);
    }
}

HightActionViewController::~HightActionViewController() = default;

QToolButton* HightActionViewController::button(QuickSwitchId id) const {
    return m_buttons.at(index(id));
}

bool HightActionViewController::isBusy() const {
    return m_runner->isRunning();
}

void HightActionViewController::showStates(const std::vector<QuickSwitchState>& states) {
    for (const QuickSwitchState& state : states) {
        showState(state);
    }
}

void HightActionViewController::showState(const QuickSwitchState& state) {
    QToolButton* shown = button(state.id);
    const SwitchLook& look = kLooks[index(state.id)];
    // The sleep switch is this application's own; the cache cannot know it.
    const bool available =
        state.id == QuickSwitchId::SleepPrevention ? m_sleepLock != nullptr : state.available;
    shown->setEnabled(available);
    // An unavailable switch never shows checked, though its icon still follows state.on.
    shown->setChecked(available && state.on);
    shown->setIcon(QIcon(ImageStore::pixmap(QLatin1String(state.on ? look.iconOn : look.iconOff),
                                            QSize(24, 24), 2.0)));
    // An available switch gets its tooltip cleared, which is why an error tooltip must be set
    // after showStates.
    shown->setToolTip(available ? QString() : QStringLiteral("Not available on this desktop"));
}

void HightActionViewController::refresh() {
    SleepLock* lock = m_sleepLock;
    // The lock pointer is copied into the job; the reading and the cache write happen inside the
    // runner, and only the display goes through post.
    m_runner->start([this, lock](std::stop_token, const JobRunner::Post& post) {
        std::vector<QuickSwitchState> states = QuickActions(lock).readAll();
        QuickSwitchCache::store(states);
        post([this, states] {
            showStates(states);
            emit statesShown();
        });
    });
}

void HightActionViewController::clicked(QuickSwitchId id) {
    // The button has flipped already; that is the state asked for.
    const bool on = button(id)->isChecked();
    // The screen saver is an action, not a state: its button springs back unchecked at once, and
    // the job always asks for on.
    if (id == QuickSwitchId::ScreenSaver) {
        button(id)->setChecked(false);
    }
    // No switch can be pressed while the job runs; showStates enables them again from the fresh
    // reading.
    for (QToolButton* each : m_buttons) {
        each->setEnabled(false);
    }
    SleepLock* lock = m_sleepLock;
    m_runner->start([this, lock, id, on](std::stop_token, const JobRunner::Post& post) {
        QuickActions actions(lock);
        const std::optional<std::string> error =
            actions.set(id, id == QuickSwitchId::ScreenSaver || on);
        std::vector<QuickSwitchState> states = actions.readAll();
        QuickSwitchCache::store(states);
        post([this, id, error, states] {
            showStates(states);
            // The error goes on the pressed button after showStates has run, since showState
            // clears the tooltip of any available switch.
            if (error) {
                Log::write("%s", error->c_str());
                button(id)->setToolTip(QString::fromStdString(*error));
            }
            emit statesShown();
            // Only a screen saver started without error closes the windows.
            if (id == QuickSwitchId::ScreenSaver && !error) {
                emit closeWindows();
            }
        });
    });
}
