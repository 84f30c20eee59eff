#pragma once

#include "platform/devices/PowerControl.h"
#include "shell/AppDelegateOptions.h"
#include "tray/gui/TrayPanel.h"
#include "ui/PowerQuestionDialog.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>

class ColorSchemeSource;
class Sidebar;
class MainWindow;
class QAction;
class QMenu;
class QMessageBox;
class QSystemTrayIcon;
class QuitWhenIdle;
class InhibitorSleepLock;
class JobRunner;
class TrayIcon;
class UpdateCheckDialog;
class QWidget;
class ViewDelegate;
class ScreenRegistry;

// Starts the application: assembles the main window (title bar, sidebar, the ten screens),
// creates the tray icon that follows the desktop's light or dark scheme, and answers the
// window and menu commands. Closing the window hides it where a tray icon leads back to it
// and quits where none can (once the running jobs have ended). Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate(ScreenRegistry& viewMan, ColorSchemeSource& colorScheme,
                AppDelegateOptions options = {}, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Instant tool tips, the assembled window fitted to its screen, the tray icon, then the
    // window shown.
    void applicationDidFinishLaunching();
    // The application's style and dark palette, for everything Qt draws by itself.
    static void applyLook();
    ScreenRegistry& viewMan() const { return m_viewMan; }
    // The notice shown when the window closes without a tray while a job still runs.
    QMessageBox* createQuitNotice();
    // The three assembly steps and the first screen shown; runs once.
    void assembleWindow();
    // Creates the tray icon and starts following the colour scheme.
    void addMenuBar();
    void darkModeChanged();

    void showMainWindow();
    void closeWindow();
    // A second launch: hides the window to the tray when it is the active one, otherwise
    // shows it, raised and focused, with the launch's activation token where it had one.
    bool applicationShouldHandleReopen(const QString& activationToken = {},
                                       const QString& startupId = {});

    void setTitleBar();
    void createLeftView();
    void creatrRightView();

    void supportCenterAction();
    void onlineHelp();
    void aboutAction();
    void checkUpdateAction();

    // Said once, at launch, on a desktop that shows no tray icons.
    void sayNoTray();
    TrayIcon* statusBarView() const { return m_statusBarView; }
    // The open question before the tray panel's restart or shut down, or null.
    PowerQuestionDialog* powerQuestion() const { return m_powerQuestion; }
    // The tray panel's volume and brightness panels and the output volume (the composition
    // root has them); set before launch. Without them the panel offers neither.
    void setTrayLevels(TrayPanel::Commands levels) { m_trayLevels = std::move(levels); }

    // The tray image chosen from the last reading of the colour scheme.
    const QString& logoName() const { return m_logoName; }
    Sidebar* leftView() const { return m_leftView; }
    QMenu* commandMenu() const { return m_commandMenu; }

    MainWindow* window = nullptr;
    QWidget* aLeftView = nullptr;
    QSystemTrayIcon* statusItem = nullptr;
    bool isOpenMainWindow = false;

private:
    void createCommandActions();
    void endLaunchFeedback(const QString& startupId);
    void quitWhenJobsEnd();
    void chooseLogo();
    void openLink(const std::string& key);
    void createTrayIcon();
    void openSettingsApp();
    using PowerCommand = PowerControl::Outcome (*)();
    void runPowerCommand(PowerCommand command);
    // Asks before command, over the main window, unless a question is open already.
    void askPowerCommand(PowerControl::Action action, PowerCommand command);

    ScreenRegistry& m_viewMan;
    ColorSchemeSource& m_colorScheme;
    // The last reading of the colour scheme: the tray panel opens in it.
    bool m_dark = false;
    AppDelegateOptions m_options;
    QuitWhenIdle* m_quitWhenIdle;
    QPointer<QMessageBox> m_quitNotice;
    std::unique_ptr<MainWindow> m_window;
    Sidebar* m_leftView = nullptr;
    QMenu* m_commandMenu = nullptr;
    QMenu* m_trayMenu = nullptr;
    QAction* m_openAction = nullptr;
    QString m_logoName;
    TrayIcon* m_statusBarView = nullptr;
    TrayPanel::Commands m_trayLevels;
    // Held while the tray panel's stay-awake switch is on, for the whole run.
    std::shared_ptr<InhibitorSleepLock> m_sleepLock;
    std::unique_ptr<JobRunner> m_powerRunner;
    QPointer<UpdateCheckDialog> m_checkUpdateWindow;
    QPointer<PowerQuestionDialog> m_powerQuestion;
    bool m_assembled = false;
};
