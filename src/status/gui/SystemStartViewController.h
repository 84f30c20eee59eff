#pragma once

#include "platform/devices/PowerControl.h"
#include "system/DiskInventoryReader.h"
#include "system/MemoryInfo.h"
#include "system/MemoryMonitor.h"
#include "ui/BrightnessPopoverDelegate.h"
#include "ui/JobRunner.h"
#include "ui/PowerQuestionDialog.h"
#include "ui/ViewDelegate.h"
#include "ui/VolumePopoverDelegate.h"

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;
class CpuMonitor;
class SliderPopover;
class SystemItemView;
class MachineIdentity;

// The System Status dashboard: the machine, its system, four live figures (main volume,
// memory, CPU, battery) and shortcuts to Wi-Fi, Bluetooth and the desktop's settings.
// CPU, memory and battery refresh every 3 seconds, the disk once.
class SystemStartViewController : public QWidget,
                                  public ViewDelegate,
                                  public VolumePopoverDelegate,
                                  public BrightnessPopoverDelegate {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 3000;

    explicit SystemStartViewController(QWidget* parent = nullptr);
    ~SystemStartViewController() override;

    QWidget* getView() override { return this; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isCanClick() const override { return m_isCanClick; }
    std::vector<ScreenshotPage> screenshotPages() override;

    // One refresh of the CPU (on a worker), memory and battery items.
    void changeCpuAndMemory();
    void getPower();
    // Fills the disk item from a scan of the disks, on a worker.
    void getDiskInfo();

    // Opens popover above button unless a popover is open already (then popover is dropped);
    // answers whether it opened.
    bool showPopoverWithViewController(SliderPopover* popover, QPushButton* button);
    // The pointer left the open popover: it closes, and the volume icon is read again. Escape,
    // a click elsewhere and leaving the screen close it the same way.
    void mouseExitForPopVC() override;
    // Where a popover of size stands for button at buttonFrame (global): centred above it,
    // so it covers neither its own icon nor the next one.
    static QPoint popoverPlace(const QRect& buttonFrame, const QSize& size);

    // The volume button's image for a master volume from 0 to 1.
    static QString volumeIconName(double volume);

    // The picture for the machine: a laptop for a portable chassis or a "MacBook" model.
    static QString machinePicture(const MachineIdentity& system);
    // A charge as the battery item prints it.
    static QString percentText(int percent);

    // For tests and screenshots: what the workers deliver.
    void showCpuLoad(std::optional<float> load);
    void showDisk(const DiskInventoryReader::MainVolume& volume);
    void showWifi(std::optional<bool> enabled);
    void showBluetooth(std::optional<bool> powered);
    void showVolume(double volume);

    SystemItemView* itemHd() const { return m_itemHd; }
    SystemItemView* itemMen() const { return m_itemMen; }
    SystemItemView* itemCpu() const { return m_itemCpu; }
    SystemItemView* itemBet() const { return m_itemBet; }
    QLabel* machineImage() const { return m_machineImage; }
    QLabel* osNameLabel() const { return m_osNameLabel; }
    QLabel* versionLabel() const { return m_versionLabel; }
    QPushButton* infoButton() const { return m_infoButton; }
    QPushButton* wifiButton() const { return m_wifiButton; }
    QPushButton* bluetoothButton() const { return m_bluetoothButton; }
    QPushButton* desktopButton() const { return m_desktopButton; }
    QPushButton* volumeButton() const { return m_volumeButton; }
    QPushButton* brightnessButton() const { return m_brightnessButton; }
    // The open popover's window, or null.
    QWidget* attachedWindow() const { return m_attachedWindow; }
    // Shut down, sleep, restart, log out.
    QPushButton* powerButton(int index) const { return m_powerButtons[index]; }
    // The open question before a power command, or null.
    PowerQuestionDialog* powerQuestion() const { return m_powerQuestion; }
    QLabel* messageLabel() const { return m_messageLabel; }
    QTimer* timer() const { return m_timer; }
    bool isWifi() const { return m_isWifi; }
    bool isCpuRunning() const { return m_cpuJob.isRunning(); }
    bool isPowerRunning() const { return m_powerJob.isRunning(); }
    const MemoryInfo& memoryInfo() const { return m_memoryInfo; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void setupMachine();
    void setupItems();
    void setupShortcuts();
    using PowerCommand = PowerControl::Outcome (*)();
    void setupPowerButtons();
    // Asks before command, unless a question is open already.
    void askPower(PowerControl::Action action, PowerCommand command);
    // Runs command on a worker and shows why it was refused.
    void runPower(PowerCommand command);
    QPushButton* shortcutButton(const QString& icon, const QString& name, int x);
    void watchNetwork();
    // CPU on a worker, after window has passed since the previous sample; memory here.
    void updateSysStat(std::chrono::milliseconds window = {});
    void refreshWifi();
    void refreshVolumeIcon();
    void wifiButtonAction();
    void showSample(double disk, double memory, float cpu, int battery);

    std::shared_ptr<CpuMonitor> m_cpuMonitor;
    MemoryMonitor m_memoryMonitor;
    MemoryInfo m_memoryInfo;
    std::uint32_t m_cpuCount = 0;
    QString m_cpuUpperText;
    bool m_isWifi = false;
    bool m_isCanClick = false;

    QLabel* m_machineImage = nullptr;
    QLabel* m_osNameLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    QPushButton* m_infoButton = nullptr;
    SystemItemView* m_itemHd = nullptr;
    SystemItemView* m_itemMen = nullptr;
    SystemItemView* m_itemCpu = nullptr;
    SystemItemView* m_itemBet = nullptr;
    QPushButton* m_wifiButton = nullptr;
    QPushButton* m_bluetoothButton = nullptr;
    QPushButton* m_desktopButton = nullptr;
    QPushButton* m_volumeButton = nullptr;
    QPushButton* m_brightnessButton = nullptr;
    QWidget* m_attachedWindow = nullptr;
    QPushButton* m_powerButtons[4] = {};
    QPointer<PowerQuestionDialog> m_powerQuestion;
    QLabel* m_messageLabel = nullptr;
    QTimer* m_timer = nullptr;

    JobRunner m_cpuJob{this};
    JobRunner m_diskJob{this};
    JobRunner m_wifiJob{this};
    JobRunner m_powerJob{this};
    JobRunner m_volumeJob{this};
};
