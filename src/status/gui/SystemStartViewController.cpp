/*
 * Builds and runs the System Status dashboard: the machine's picture, the system name and version,
 * four items (disk, memory, CPU, battery), a row of shortcuts (Wi-Fi, Bluetooth, desktop picture,
 * volume, brightness) and four power buttons. Reads that can block, such as CPU samples, the
 * volume, the Wi-Fi state, the disk and the power commands, run as JobRunner jobs that hand their
 * results back through post; a job still running makes a new request do nothing. A timer every
 * kRefreshMs refreshes CPU, memory, battery and Bluetooth, and the disk is read once, a second
 * after construction. At most one popover is open at a time, held in m_attachedWindow and closed
 * through mouseExitForPopVC.
 */
#include "status/gui/SystemStartViewController.h"

#include "common/CommUti.h"
#include "common/Log.h"
#include "common/PowerActions.h"
#include "common/RemovalSummary.h"
#include "platform/desktop/DesktopPanels.h"
#include "platform/devices/BluetoothRadio.h"
#include "platform/devices/NetworkRadio.h"
#include "status/DashboardDisk.h"
#include "status/MachineIdentity.h"
#include "status/PowerSources.h"
#include "status/gui/DashboardBar.h"
#include "status/gui/SystemItemView.h"
#include "system/CpuMonitor.h"
#include "system/MasterVolume.h"
#include "ui/AccessibleControl.h"
#include "ui/BrightnessPopover.h"
#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"
#include "ui/PowerQuestionDialog.h"
#include "ui/VolumePopover.h"

#include <QKeyEvent>
#include <QLabel>
#include <QNetworkInformation>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <thread>
#include <utility>

namespace {

constexpr int kAreaHeight = ModuleStyle::kModuleAreaHeight;
constexpr int kShortcutSize = 40;
constexpr int kShortcutTop = 520;
// Shortcut slots are 56 apart from x 48, so slot 4 (brightness) starts at 272.
constexpr int kShortcutStep = 56;
// How long the first CPU job waits before it takes its sample.
constexpr std::chrono::milliseconds kFirstCpuWindow{1000};
// NetworkManager answers at once or not at all; never keep the Wi-Fi icon waiting longer.
constexpr std::chrono::milliseconds kBusTimeout{1000};
// Time for NetworkManager to switch the radio before the icon asks again.
constexpr int kWifiSettleMs = 1500;

// Places a widget by the origin of its bottom-left corner within the module area.
void placeFromBottom(QWidget& widget, int x, int y) {
    // y counts up from the area's bottom: a 100 high item placed at y 250 has its top at
    // kAreaHeight minus 350.
    widget.move(x, kAreaHeight - y - widget.height());
}

QString onePlace(double value) {
    // One decimal and a percent sign: 82.5 becomes "82.5%".
    return QString::asprintf("%.1f%%", value);
}

// The first element is the program and the rest its arguments, started without a shell and not
// waited for; an empty command starts nothing.
void startProgram(const std::vector<std::string>& command) {
    if (command.empty()) {
        return;
    }
    QStringList arguments;
    for (std::size_t i = 1; i < command.size(); ++i) {
        arguments << QString::fromStdString(command[i]);
    }
    if (!QProcess::startDetached(QString::fromStdString(command[0]), arguments)) {
        Log::write("Could not start %s", command[0].c_str());
    }
}

// Names the reachability for the log only: Site and Local both read "Connection Required".
const char* reachabilityName(QNetworkInformation::Reachability reachability) {
    switch (reachability) {
    case QNetworkInformation::Reachability::Online:
        return "Reachable";
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Local:
        return "Connection Required";
    case QNetworkInformation::Reachability::Disconnected:
        return "Not Reachable";
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return "Unknown";
}

} // namespace

SystemStartViewController::SystemStartViewController(QWidget* parent)
    : QWidget(parent), m_cpuMonitor(std::make_shared<CpuMonitor>()) {
    ModuleStyle::usePageColours(*this);
    setupMachine();
    // The count feeds both the fallback upper text and every CPU load computation.
    m_cpuCount = m_cpuMonitor->getNumCPUs();
    const auto frequency = CpuMonitor::maxFrequencyGHz();
    // The upper CPU text is the highest frequency when it is known, else the counted number of
    // CPUs.
    m_cpuUpperText =
        frequency ? QString::asprintf("%.1f GHz", *frequency)
                  : QString::fromStdString(RemovalSummary::counted(m_cpuCount, "CPU", "CPUs"));
    setupItems();
    setupShortcuts();
    // The first CPU figure measures a second: one taken right after the first sample would
    // cover a few ticks at most and read 0 % or 100 %.
    updateSysStat(kFirstCpuWindow);
    // The battery is read once here so that it does not wait for the first timer tick.
    getPower();
    m_timer = new QTimer(this);
    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, &SystemStartViewController::changeCpuAndMemory);
    m_timer->start();
    watchNetwork();
    m_isCanClick = true;
    // Until this fires, the disk item keeps the blank texts set in setupItems.
    QTimer::singleShot(1000, this, &SystemStartViewController::getDiskInfo);
}

SystemStartViewController::~SystemStartViewController() = default;

QString SystemStartViewController::machinePicture(const MachineIdentity& system) {
    const QString name = QString::fromStdString(system.sysModelName().value_or(""));
    // A portable chassis, or a model name containing "macbook" in any case, gets the laptop
    // picture; everything else, including an unknown model, gets the desktop one.
    return system.isPortable() || name.contains(QLatin1String("macbook"), Qt::CaseInsensitive)
               ? QStringLiteral("ic_macbook")
               : QStringLiteral("ic_imac");
}

QString SystemStartViewController::percentText(int percent) {
    return QString::asprintf("%d%%", percent);
}

void SystemStartViewController::setupMachine() {
    // Reads the DMI table here; the identity is kept only for this setup.
    const MachineIdentity system;
    m_machineImage = new QLabel(this);
    m_machineImage->setGeometry(48, 44, 160, 110);
    m_machineImage->setPixmap(
        ImageStore::pixmap(machinePicture(system), {160, 110}, devicePixelRatioF()));
    m_machineImage->setAccessibleName(
        QString::fromStdString(system.sysModelName().value_or("This computer")));

    m_osNameLabel = new QLabel(this);
    m_osNameLabel->setFont(ModuleStyle::lightFont(26));
    ModuleStyle::setTextColor(*m_osNameLabel, ModuleStyle::headline());
    // Without os-release the name label stays empty.
    m_osNameLabel->setText(QString::fromStdString(MachineIdentity::getMinorVer().value_or("")));
    m_osNameLabel->resize(560, 34);
    placeFromBottom(*m_osNameLabel, 236, 500);

    m_versionLabel = new QLabel(this);
    m_versionLabel->setFont(ModuleStyle::font(14));
    ModuleStyle::setTextColor(*m_versionLabel, ModuleStyle::secondaryText());
    const auto version = MachineIdentity::productVersion();
    // An unknown version shows "Version" alone.
    m_versionLabel->setText(version
                                ? QStringLiteral("Version %1").arg(QString::fromStdString(*version))
                                : QStringLiteral("Version"));
    // The version line sits 6 pixels under the name label.
    m_versionLabel->setGeometry(236, m_osNameLabel->geometry().bottom() + 6, 400, 20);

    // The info button follows the end of the system's name.
    m_infoButton = new QPushButton(this);
    m_infoButton->setIcon(ModuleStyle::fixedIcon(QStringLiteral("ic_info"), {20, 20}));
    m_infoButton->setIconSize({20, 20});
    m_infoButton->resize(24, 24);
    m_infoButton->setFlat(true);
    m_infoButton->setFocusPolicy(Qt::TabFocus);
    m_infoButton->setStyleSheet(ModuleStyle::flatButtonSheet());
    m_infoButton->setAccessibleName(QStringLiteral("System information"));
    m_infoButton->setToolTip(QStringLiteral("System information"));
    // Measured from the text set above, so the button follows the name itself and not the 560 wide
    // label; it must come after setText.
    const int textEnd =
        m_osNameLabel->x() + m_osNameLabel->fontMetrics().horizontalAdvance(m_osNameLabel->text());
    m_infoButton->move(textEnd + 10, m_osNameLabel->y() + (m_osNameLabel->height() - 24) / 2);
    const auto infoCommand = DesktopPanels::command(DesktopPanels::Panel::SystemInformation);
    // Without a system information panel command the button stays disabled.
    m_infoButton->setEnabled(!infoCommand.empty());
    connect(m_infoButton, &QPushButton::clicked, this,
            [infoCommand] { startProgram(infoCommand); });
}

void SystemStartViewController::setupItems() {
    const auto make = [this](const char* icon, const QString& name, int x, int y) {
        auto* item = new SystemItemView(QLatin1String(icon), name, this);
        placeFromBottom(*item, x, y);
        return item;
    };
    // Blank texts until showDisk gives the volume's name and figures.
    m_itemHd = make("ic_diskos@2x", QStringLiteral(" "), 48, 250);
    m_itemHd->setFigures(QStringLiteral(" "), QStringLiteral(" "), 0);
    m_itemMen = make("ic_memory", QStringLiteral("Memory"), 442, 250);
    m_itemCpu = make("ic_cpu", QStringLiteral("CPU"), 48, 126);
    m_itemBet = make("ic_battery", QStringLiteral("Battery"), 442, 126);
    m_itemBet->systemSPro()->setBattery(true);
}

QPushButton* SystemStartViewController::shortcutButton(const QString& icon, const QString& name,
                                                       int x) {
    auto* button = new QPushButton(this);
    button->setFlat(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(ModuleStyle::flatButtonSheet());
    button->setIcon(ModuleStyle::fixedIcon(icon, {28, 28}));
    button->setIconSize({28, 28});
    button->setGeometry(x, kShortcutTop, kShortcutSize, kShortcutSize);
    button->setAccessibleName(name);
    button->setToolTip(name);
    return button;
}

void SystemStartViewController::setupShortcuts() {
    const auto make = [this](const QString& icon, const QString& name, int slot) {
        return shortcutButton(icon, name, 48 + slot * kShortcutStep);
    };
    m_wifiButton = make(QStringLiteral("ic_wifi_disable"), QStringLiteral("Wi-Fi"), 0);
    // Disabled until showWifi gets its first answer.
    m_wifiButton->setEnabled(false);
    AccessibleControl::mark(*m_wifiButton, QAccessible::CheckBox);
    connect(m_wifiButton, &QPushButton::clicked, this,
            &SystemStartViewController::wifiButtonAction);

    m_bluetoothButton =
        make(QStringLiteral("ic_bluetooth_disable"), QStringLiteral("Bluetooth settings"), 1);
    const auto bluetoothCommand = DesktopPanels::command(DesktopPanels::Panel::Bluetooth);
    m_bluetoothButton->setEnabled(!bluetoothCommand.empty());
    connect(m_bluetoothButton, &QPushButton::clicked, this,
            [bluetoothCommand] { startProgram(bluetoothCommand); });
    // The first Bluetooth state is shown right away; later ones come with each timer tick.
    showBluetooth(BluetoothRadio::powered());

    m_desktopButton = make(QStringLiteral("ic_wallpaper"), QStringLiteral("Desktop picture"), 2);
    const auto desktopCommand = DesktopPanels::command(DesktopPanels::Panel::DesktopPicture);
    m_desktopButton->setEnabled(!desktopCommand.empty());
    connect(m_desktopButton, &QPushButton::clicked, this,
            [desktopCommand] { startProgram(desktopCommand); });

    m_volumeButton = make(QStringLiteral("ic_volume"), QStringLiteral("Volume"), 3);
    connect(m_volumeButton, &QPushButton::clicked, this, [this] {
        auto* popover = new VolumePopover;
        popover->setVolumePopoverDelegate(this);
        // When another popover is open, the new one has already been deleted and must not be
        // touched, so it is filled only when shown.
        if (showPopoverWithViewController(popover, m_volumeButton)) {
            popover->changeSondValue();
        }
    });
    // Shows the volume icon's first state as soon as the volume job answers.
    refreshVolumeIcon();
    m_brightnessButton = make(QStringLiteral("ic_brightness"), QStringLiteral("Brightness"), 4);
    connect(m_brightnessButton, &QPushButton::clicked, this, [this] {
        auto* popover = new BrightnessPopover;
        popover->setBrightnessPopoverDelegate(this);
        if (showPopoverWithViewController(popover, m_brightnessButton)) {
            popover->changeLightValue();
        }
    });
    setupPowerButtons();
}

bool SystemStartViewController::showPopoverWithViewController(SliderPopover* popover,
                                                              QPushButton* button) {
    // Only one popover at a time: a second one is deleted and false tells the caller.
    if (m_attachedWindow != nullptr) {
        delete popover;
        return false;
    }
    // A popup: the desktop closes it on a click elsewhere, and it has the keyboard for Escape.
    m_attachedWindow = new QWidget(window(), Qt::Popup | Qt::FramelessWindowHint);
    m_attachedWindow->setWindowOpacity(0.8);
    ModuleStyle::usePageColours(*m_attachedWindow);
    m_attachedWindow->setAutoFillBackground(true);
    // The popup is as large as the popover, which fills it from its top-left corner.
    m_attachedWindow->setFixedSize(SliderPopover::kWidth, SliderPopover::kHeight);
    // The filter sees Escape and Hide on the popup, which close the popover.
    m_attachedWindow->installEventFilter(this);
    popover->setParent(m_attachedWindow);
    popover->move(0, 0);
    m_attachedWindow->move(popoverPlace(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()),
                                        m_attachedWindow->size()));
    m_attachedWindow->show();
    return true;
}

QPoint SystemStartViewController::popoverPlace(const QRect& buttonFrame, const QSize& size) {
    constexpr int kGap = 6;
    // Centred over the button and 6 above it: a 40 wide button at x 200 and a 240 wide popover
    // give a left of 200 + (40 - 240) / 2 = 100.
    return {buttonFrame.left() + (buttonFrame.width() - size.width()) / 2,
            buttonFrame.top() - kGap - size.height()};
}

void SystemStartViewController::mouseExitForPopVC() {
    if (m_attachedWindow == nullptr) {
        return;
    }
    // Forgotten first: hiding it comes back here through the event filter.
    QWidget* closing = std::exchange(m_attachedWindow, nullptr);
    closing->hide();
    // The popover reported from its own event handler: delete it once that has returned.
    closing->deleteLater();
    // Re-read after every popover closes, since the volume popover may have changed the volume.
    refreshVolumeIcon();
}

bool SystemStartViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_attachedWindow && m_attachedWindow != nullptr) {
        const bool escape = event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (escape || event->type() == QEvent::Hide) {
            mouseExitForPopVC();
            // Escape is consumed; Hide still goes on to the widget.
            return escape;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SystemStartViewController::hideEvent(QHideEvent* event) {
    // Another module was chosen or the window went away: the popover goes with the screen.
    mouseExitForPopVC();
    QWidget::hideEvent(event);
}

QString SystemStartViewController::volumeIconName(double volume) {
    // Below 1 % counts as silent: 0.004 gives 0.4 and the disabled icon, 0.01 gives 1 and the
    // normal one.
    return volume * 100 < 1 ? QStringLiteral("ic_volume_disable") : QStringLiteral("ic_volume");
}

void SystemStartViewController::refreshVolumeIcon() {
    // A request while a read is running is dropped, not queued.
    if (m_volumeJob.isRunning()) {
        return;
    }
    // The sound server may be slow to answer or not there at all.
    m_volumeJob.start([this](const std::stop_token&, const JobRunner::Post& post) {
        const double volume = MasterVolume::getMasterVolume();
        // Only the value read in the job is handed back through post; the button is changed by
        // showVolume.
        post([this, volume] { showVolume(volume); });
    });
}

void SystemStartViewController::showVolume(double volume) {
    m_volumeButton->setIcon(ModuleStyle::fixedIcon(volumeIconName(volume), {28, 28}));
}

void SystemStartViewController::setupPowerButtons() {
    const struct {
        const char* icon;
        const char* name;
        PowerCommand command;
        // What the question names; sleep loses no work and goes at once.
        std::optional<PowerControl::Action> asked;
    } buttons[] = {
        {"ic_status_shutdown", "Shut Down", &PowerActions::shutDown,
         PowerControl::Action::ShutDown},
        {"ic_status_sleep", "Sleep", &PowerActions::sleep, std::nullopt},
        {"ic_status_restart", "Restart", &PowerActions::restart, PowerControl::Action::Restart},
        {"ic_status_logout", "Log Out", &PowerActions::logOut, PowerControl::Action::LogOut},
    };
    // Right-aligned, the way the shortcuts are left-aligned.
    const int first = ModuleStyle::kModuleAreaWidth - 48 - kShortcutSize - 3 * kShortcutStep;
    // Four, the number of entries in buttons.
    for (int i = 0; i < 4; ++i) {
        const auto& button = buttons[i];
        m_powerButtons[i] = shortcutButton(QLatin1String(button.icon), QLatin1String(button.name),
                                           first + i * kShortcutStep);
        connect(m_powerButtons[i], &QPushButton::clicked, this,
                [this, command = button.command, asked = button.asked] {
                    if (asked) {
                        askPower(*asked, command);
                    } else {
                        runPower(command);
                    }
                });
    }
    m_messageLabel = new QLabel(this);
    // The message spans from the first power button to the right margin, 8 under the buttons.
    m_messageLabel->setGeometry(first, kShortcutTop + kShortcutSize + 8,
                                ModuleStyle::kModuleAreaWidth - 48 - first, 36);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_messageLabel->setFont(ModuleStyle::font(12));
    ModuleStyle::setTextColor(*m_messageLabel, ModuleStyle::warningText());
}

void SystemStartViewController::askPower(PowerControl::Action action, PowerCommand command) {
    // While a question is open, another press brings it forward instead of opening a second one.
    if (m_powerQuestion) {
        m_powerQuestion->activateWindow();
        return;
    }
    // The question may be answered after this screen is gone; the guard then runs nothing.
    QPointer<SystemStartViewController> screen(this);
    m_powerQuestion = new PowerQuestionDialog(
        action,
        [screen, command] {
            if (screen) {
                screen->runPower(command);
            }
        },
        window());
    m_powerQuestion->placeOver(window());
    m_powerQuestion->open();
}

void SystemStartViewController::runPower(PowerCommand command) {
    // A press while a command is still running is ignored.
    if (m_powerJob.isRunning()) {
        return;
    }
    // Clears the previous failure before the new attempt.
    m_messageLabel->clear();
    // The commands wait for logind or the session manager (and maybe a password): never on
    // the GUI thread.
    m_powerJob.start([this, command](const std::stop_token&, const JobRunner::Post& post) {
        const PowerControl::Outcome outcome = command();
        // Only a failure reaches the screen; success leaves the label empty.
        if (!outcome.done) {
            post([this, message = outcome.message] {
                m_messageLabel->setText(QString::fromStdString(message));
            });
        }
    });
}

void SystemStartViewController::watchNetwork() {
    // Without a reachability backend the Wi-Fi state is read only once, below.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        auto* network = QNetworkInformation::instance();
        Log::write("Reachability: %s", reachabilityName(network->reachability()));
        connect(network, &QNetworkInformation::reachabilityChanged, this,
                [this](QNetworkInformation::Reachability reachability) {
                    Log::write("Reachability: %s", reachabilityName(reachability));
                    // Each reachability change reads the radio's state again.
                    refreshWifi();
                });
    }
    refreshWifi();
}

void SystemStartViewController::refreshWifi() {
    if (m_wifiJob.isRunning()) {
        return;
    }
    m_wifiJob.start([this](const std::stop_token&, const JobRunner::Post& post) {
        // The bus call is bounded by kBusTimeout, one second.
        const auto enabled = NetworkRadio::wirelessEnabled(kBusTimeout);
        post([this, enabled] { showWifi(enabled); });
    });
}

void SystemStartViewController::showWifi(std::optional<bool> enabled) {
    // An unknown state is shown as off, with the button disabled.
    m_isWifi = enabled.value_or(false);
    m_wifiButton->setEnabled(enabled.has_value());
    m_wifiButton->setIcon(ModuleStyle::fixedIcon(
        m_isWifi ? QStringLiteral("ic_wifi") : QStringLiteral("ic_wifi_disable"), {28, 28}));
    m_wifiButton->setToolTip(
        enabled ? (m_isWifi ? QStringLiteral("Wi-Fi: on") : QStringLiteral("Wi-Fi: off"))
                : QStringLiteral("Wi-Fi: not available"));
    // Tells screen readers whether the Wi-Fi check box is on.
    AccessibleControl::setChecked(*m_wifiButton, m_isWifi ? Qt::Checked : Qt::Unchecked);
}

void SystemStartViewController::wifiButtonAction() {
    // Asks for the opposite of the last known state, run through the shell as one command string
    // and not waited for.
    const QString command = QString::fromStdString(NetworkRadio::switchCommand(!m_isWifi));
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command})) {
        Log::write("Could not run %s", qPrintable(command));
    }
    // The switch runs detached, so the state is read again once NetworkManager has had 1.5
    // seconds.
    QTimer::singleShot(kWifiSettleMs, this, &SystemStartViewController::refreshWifi);
}

void SystemStartViewController::showBluetooth(std::optional<bool> powered) {
    // An unknown state shows the off icon; only the description tells "No Bluetooth" from off.
    m_bluetoothButton->setIcon(ModuleStyle::fixedIcon(powered.value_or(false)
                                                          ? QStringLiteral("ic_bluetooth")
                                                          : QStringLiteral("ic_bluetooth_disable"),
                                                      {28, 28}));
    m_bluetoothButton->setAccessibleDescription(
        powered
            ? (*powered ? QStringLiteral("Bluetooth is on") : QStringLiteral("Bluetooth is off"))
            : QStringLiteral("No Bluetooth"));
}

// Each timer tick refreshes CPU and memory, the battery and the Bluetooth icon.
void SystemStartViewController::changeCpuAndMemory() {
    updateSysStat();
    getPower();
    showBluetooth(BluetoothRadio::powered());
}

void SystemStartViewController::updateSysStat(std::chrono::milliseconds window) {
    // A sample still being taken (a slow /proc) is not doubled up.
    if (!m_cpuJob.isRunning()) {
        m_cpuJob.start([this, monitor = m_cpuMonitor, count = m_cpuCount,
                        window](const std::stop_token&, const JobRunner::Post& post) {
            // The job waits the whole window before its sample; the first call passes one second.
            std::this_thread::sleep_for(window);
            // The load is a fraction: 0.942 is shown as 94.2 %.
            const auto load = CpuMonitor::overallLoad(monitor->monitorCPU(), count);
            post([this, load] { showCpuLoad(load); });
        });
    }
    // The monitor's call returns the whole memory reading, kept in m_memoryInfo.
    m_memoryInfo = m_memoryMonitor.usagePercent();
    // A reading without a total leaves the memory item as it was.
    if (m_memoryInfo.totalMemory == 0) {
        return;
    }
    const double percent = m_memoryInfo.usagePercent();
    m_itemMen->setFigures(
        QString::fromStdString(CommUti::convertVolSpace(m_memoryInfo.totalMemory)),
        onePlace(static_cast<float>(percent)), percent);
}

void SystemStartViewController::showCpuLoad(std::optional<float> load) {
    if (!load) {
        return;
    }
    m_itemCpu->setFigures(m_cpuUpperText, onePlace(*load * 100.0), *load * 100.0);
}

// Every battery with a known charge overwrites the item, so with several the last in name order is
// shown; with none the item is left alone.
void SystemStartViewController::getPower() {
    for (const auto& source : PowerSources::sources()) {
        const auto charge = PowerSources::charge(source);
        if (!charge) {
            continue;
        }
        // The upper text is the maximum as a percent, and the bar gets 100 minus the charge: a
        // charge of 55 draws a bar of 45.
        m_itemBet->setFigures(percentText(static_cast<int>(source.maxCapacity)),
                              percentText(*charge), 100 - *charge);
    }
}

void SystemStartViewController::getDiskInfo() {
    m_diskJob.start([this](const std::stop_token& stop, const JobRunner::Post& post) {
        const auto deliver = [this, &post](const DiskInventoryReader::MainVolume& volume) {
            post([this, volume] { showDisk(volume); });
        };
        // The version check chooses between the legacy reader, which delivers through deliver, and
        // DashboardDisk's figures.
        if (CommUti::getSystemVersion() < 1014) {
            DiskInventoryReader::legacyMainVolume(deliver);
        } else if (const auto figures = DashboardDisk::mainVolume(stop)) {
            deliver(figures->texts());
        }
    });
}

void SystemStartViewController::showDisk(const DiskInventoryReader::MainVolume& volume) {
    m_itemHd->nameLabel()->setText(QString::fromStdString(volume.name));
    m_itemHd->setAccessibleName(QString::fromStdString(volume.name));
    m_itemHd->setFigures(QString::fromStdString(volume.total),
                         QString::fromStdString(volume.freeText),
                         static_cast<double>(volume.freePercent));
}

void SystemStartViewController::showSample(double disk, double memory, float cpu, int battery) {
    // Stops the timer so that the next tick cannot overwrite the sample figures.
    m_timer->stop();
    showDisk({"Main Volume", "512.11 GB",
              CommUti::convertVolSpace(static_cast<std::uint64_t>(512.11e9 * disk / 100)) + " Free",
              static_cast<std::int64_t>(disk)});
    // 16 << 30 bytes is 16 GiB.
    m_itemMen->setFigures(QString::fromStdString(CommUti::convertVolSpace(16ULL << 30)),
                          onePlace(memory), memory);
    // The percent is turned into a fraction because showCpuLoad multiplies by 100 again: 94.2
    // becomes 0.942, then 94.2 %.
    showCpuLoad(cpu / 100.0f);
    // A battery at 55 % draws a bar of 45, as getPower does.
    m_itemBet->setFigures(percentText(100), percentText(battery), 100 - battery);
}

std::vector<ScreenshotPage> SystemStartViewController::screenshotPages() {
    return {{QStringLiteral("busy"),
             [this] {
                 showSample(12, 82.5, 94.2, 55);
                 showWifi(true);
                 showBluetooth(true);
                 // This page returns no separate widget.
                 return std::unique_ptr<QWidget>();
             }},
            {QStringLiteral("shutdown-question"),
             [] {
                 // The sample question is made without a confirm action.
                 return std::unique_ptr<QWidget>(
                     new PowerQuestionDialog(PowerControl::Action::ShutDown, {}));
             }},
            VolumePopover::screenshotPage(),
            BrightnessPopover::screenshotPage()};
}
