#include "shell/AppDelegate.h"

#include "common/Job.h"
#include "common/Log.h"
#include "common/MakerLinks.h"
#include "common/PowerActions.h"
#include "platform/desktop/X11StartupNotice.h"
#include "platform/desktop/gui/ColorSchemeSource.h"
#include "shell/InstantToolTipStyle.h"
#include "shell/MainContentView.h"
#include "shell/MainWindow.h"
#include "shell/ModuleList.h"
#include "shell/PreferencesDialog.h"
#include "shell/QuitWhenIdle.h"
#include "shell/ScreenRegistry.h"
#include "shell/Sidebar.h"
#include "shell/TitleBar.h"
#include "shell/TitleBarButton.h"
#include "tray/InhibitorSleepLock.h"
#include "tray/SettingsApp.h"
#include "tray/gui/TrayIcon.h"
#include "ui/AppPalette.h"
#include "ui/ImageStore.h"
#include "ui/JobRunner.h"
#include "ui/PowerQuestionDialog.h"
#include "ui/UiText.h"
#include "ui/ViewDelegate.h"
#include "update/gui/UpdateCheckDialog.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QStyle>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QUrl>
#include <cstdlib>

namespace {

const QString kNoTrayText = QStringLiteral("This desktop shows no tray icons, so Tidewell's tray "
                                           "panel is not available. Closing the window quits "
                                           "Tidewell.");

} // namespace

AppDelegate::AppDelegate(ScreenRegistry& viewMan, ColorSchemeSource& colorScheme,
                         AppDelegateOptions options, QObject* parent)
    : QObject(parent), m_viewMan(viewMan), m_colorScheme(colorScheme),
      m_options(std::move(options)), m_quitWhenIdle(new QuitWhenIdle(m_options.quit, this)),
      m_window(std::make_unique<MainWindow>()), m_sleepLock(std::make_shared<InhibitorSleepLock>()),
      m_powerRunner(std::make_unique<JobRunner>(this)) {
    window = m_window.get();
    aLeftView = new QWidget;
    window->setSidebar(aLeftView);
    connect(window, &MainWindow::closeRequested, this, &AppDelegate::closeWindow);
    createCommandActions();
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applyLook() {
    // Fusion honours every role of the palette whatever the desktop's Qt theme, so dialogs,
    // menus and scroll bars come out as dark as the window.
    QApplication::setStyle(
        new InstantToolTipStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QApplication::setPalette(AppPalette::dark());
}

void AppDelegate::applicationDidFinishLaunching() {
    applyLook();
    // The tray icon keeps the application alive without its window; where there is none,
    // closeWindow() quits by itself.
    QApplication::setQuitOnLastWindowClosed(false);
    assembleWindow();
    window->fitToScreen();
    addMenuBar();
    showMainWindow();
    if (!m_options.systemTrayAvailable()) {
        sayNoTray();
    }
}

void AppDelegate::sayNoTray() {
    Log::write("No system tray: the tray panel is not available");
    // A desktop notification, so the window the user is looking at keeps the focus.
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    notify << QStringLiteral("Tidewell") << 0u << QStringLiteral("org.tidewell.Tidewell")
           << QStringLiteral("No tray on this desktop") << kNoTrayText << QStringList()
           << QVariantMap() << -1;
    QDBusConnection::sessionBus().send(notify);
}

void AppDelegate::assembleWindow() {
    if (m_assembled) {
        return;
    }
    m_assembled = true;
    setTitleBar();
    createLeftView();
    creatrRightView();
    m_viewMan.showView(0);
}

void AppDelegate::setTitleBar() {
    auto* titleBar = new TitleBar(window);
    window->setTitleBar(titleBar);
    connect(titleBar->closeButton(), &QAbstractButton::clicked, this, &AppDelegate::closeWindow);
    connect(titleBar->menuButton(), &QAbstractButton::clicked, this, [this, titleBar] {
        const TitleBarButton* button = titleBar->menuButton();
        m_commandMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
}

void AppDelegate::createLeftView() {
    m_leftView = new Sidebar(m_viewMan);
    delete aLeftView;
    window->setSidebar(m_leftView);
    aLeftView = nullptr;
}

void AppDelegate::creatrRightView() {
    const QRect bounds = window->moduleView()->rect();
    for (int id = 0; id < ModuleList::count(); ++id) {
        std::unique_ptr<ViewDelegate> screen = m_options.makeScreen(id);
        if (!screen) {
            continue;
        }
        QWidget* view = screen->getView();
        view->setParent(window->moduleView());
        view->setGeometry(bounds);
        // The content view owns the screen from here on (a screen is its own view).
        m_viewMan.addView(screen.release());
    }
}

void AppDelegate::createCommandActions() {
    m_commandMenu = new QMenu(window);
    QAction* about = m_commandMenu->addAction(QStringLiteral("About Tidewell"));
    QAction* update = m_commandMenu->addAction(QStringLiteral("Check for Updates…"));
    m_commandMenu->addSeparator();
    QAction* support = m_commandMenu->addAction(QStringLiteral("Support Center"));
    QAction* help = m_commandMenu->addAction(QStringLiteral("Online Help"));
    m_commandMenu->addSeparator();
    QAction* quit = m_commandMenu->addAction(QStringLiteral("Quit Tidewell"));
    // Spelled out: the standard key is empty under some desktops and platform themes.
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::ApplicationShortcut);
    window->addAction(quit);

    connect(about, &QAction::triggered, this, &AppDelegate::aboutAction);
    connect(update, &QAction::triggered, this, &AppDelegate::checkUpdateAction);
    connect(support, &QAction::triggered, this, &AppDelegate::supportCenterAction);
    connect(help, &QAction::triggered, this, &AppDelegate::onlineHelp);
    connect(quit, &QAction::triggered, this, [this] { m_options.quit(); });

    // The tray menu offers the same commands after one to open the window.
    m_trayMenu = new QMenu(window);
    m_openAction = m_trayMenu->addAction(QStringLiteral("Open Tidewell"));
    connect(m_openAction, &QAction::triggered, this, &AppDelegate::showMainWindow);
    m_trayMenu->addSeparator();
    m_trayMenu->addActions(m_commandMenu->actions());
}

void AppDelegate::addMenuBar() {
    if (statusItem != nullptr) {
        return;
    }
    statusItem = new QSystemTrayIcon(this);
    statusItem->setToolTip(QStringLiteral("Tidewell"));
    statusItem->setContextMenu(m_trayMenu);
    createTrayIcon();
    connect(statusItem, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    m_statusBarView->mouseDown();
                }
            });
    connect(&m_colorScheme, &ColorSchemeSource::changed, this, &AppDelegate::darkModeChanged);
    chooseLogo();
    statusItem->show();
}

void AppDelegate::createTrayIcon() {
    TrayPanel::Commands commands = m_trayLevels;
    commands.showMainWindow = [this] {
        showMainWindow();
    };
    commands.openSettings = [this] {
        openSettingsApp();
    };
    commands.about = [this] {
        aboutAction();
    };
    commands.darkScheme = [this] {
        return m_dark;
    };
    commands.checkUpdate = [this] {
        checkUpdateAction();
    };
    commands.sleep = [this] {
        runPowerCommand(&PowerActions::sleep);
    };
    commands.restart = [this] {
        askPowerCommand(PowerControl::Action::Restart, &PowerActions::restart);
    };
    commands.shutDown = [this] {
        askPowerCommand(PowerControl::Action::ShutDown, &PowerActions::shutDown);
    };
    // Quit from the panel ends at once, whatever runs.
    commands.quit = [] {
        std::_Exit(0);
    };
    m_statusBarView = new TrayIcon(statusItem, std::move(commands), m_sleepLock, this);
}

void AppDelegate::runPowerCommand(PowerCommand command) {
    // logind may wait for a password prompt; the window must not freeze meanwhile. A failure
    // is logged by the command.
    m_powerRunner->start([command](const std::stop_token&, const JobRunner::Post&) { command(); });
}

void AppDelegate::askPowerCommand(PowerControl::Action action, PowerCommand command) {
    if (m_powerQuestion) {
        m_powerQuestion->activateWindow();
        return;
    }
    // The question outlives the tray panel, which closes as it opens.
    m_powerQuestion = new PowerQuestionDialog(
        action, [this, command] { runPowerCommand(command); }, window);
    m_powerQuestion->placeOver(window);
    m_powerQuestion->open();
}

void AppDelegate::openSettingsApp() {
    if (const std::optional<std::string> program = SettingsApp::program()) {
        QProcess::startDetached(UiText::fromStd(*program), {});
    } else {
        Log::write("No settings application found");
        // The panel has closed already: without a word the click would look ignored.
        auto* notice = new QMessageBox(QMessageBox::Information, QStringLiteral("Tidewell"),
                                       QStringLiteral("No settings application was found on "
                                                      "this desktop."),
                                       QMessageBox::Ok);
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->setObjectName(QStringLiteral("noSettingsNotice"));
        notice->show();
    }
}

void AppDelegate::darkModeChanged() {
    Log::write("Dark mode changed");
    chooseLogo();
}

void AppDelegate::chooseLogo() {
    const ColorSchemeReading reading = m_colorScheme.read();
    Log::write("--%s", reading.text.toUtf8().constData());
    m_dark = reading.dark;
    m_logoName = reading.dark ? QStringLiteral("logo_dark") : QStringLiteral("logo_light");
    QIcon icon(ImageStore::pixmap(m_logoName, QSize(22, 22), 2.0));
    if (icon.isNull()) {
        // A tray entry without an image would leave no way back to a closed window.
        icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    }
    statusItem->setIcon(icon);
}

void AppDelegate::showMainWindow() {
    // Opening the window again means the user stays.
    m_quitWhenIdle->cancel();
    isOpenMainWindow = true;
    window->show();
    window->raise();
    window->activateWindow();
}

void AppDelegate::closeWindow() {
    isOpenMainWindow = false;
    if (m_options.systemTrayAvailable()) {
        window->hide();
    } else if (Job::anyRunning()) {
        quitWhenJobsEnd();
    } else {
        window->hide();
        m_options.quit();
    }
}

void AppDelegate::quitWhenJobsEnd() {
    m_quitWhenIdle->arm();
    if (m_quitNotice) {
        return;
    }
    m_quitNotice = createQuitNotice();
    m_quitNotice->setAttribute(Qt::WA_DeleteOnClose);
    // The window goes once the notice is read, unless the user has opened it again meanwhile.
    connect(m_quitNotice, &QDialog::finished, this, [this] {
        if (m_quitWhenIdle->isArmed()) {
            window->hide();
        }
    });
    m_quitNotice->open();
}

QMessageBox* AppDelegate::createQuitNotice() {
    return new QMessageBox(QMessageBox::Information, QStringLiteral("Tidewell"),
                           QStringLiteral("Tidewell will quit when the current task has finished."),
                           QMessageBox::Ok, window);
}

bool AppDelegate::applicationShouldHandleReopen(const QString& activationToken,
                                                const QString& startupId) {
    // A launcher click on a window behind others brings it forward; only the window the user
    // is looking at is put away, and only to a tray icon: without one, a launch that quit the
    // application would be a surprise.
    if (window->isVisible() && window->isActiveWindow() && m_options.systemTrayAvailable()) {
        closeWindow();
    } else {
        if (!activationToken.isEmpty()) {
            // Qt's Wayland window hands this to the compositor when it asks to be activated.
            qputenv("XDG_ACTIVATION_TOKEN", activationToken.toLatin1());
        }
        showMainWindow();
    }
    endLaunchFeedback(startupId);
    return true;
}

void AppDelegate::endLaunchFeedback(const QString& startupId) {
    // The later launch exits without a window, so on X11 its busy pointer would spin until
    // the desktop gives up.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr && !startupId.isEmpty()) {
        X11StartupNotice::sendRemove(x11->connection(), startupId.toStdString());
    }
}

void AppDelegate::supportCenterAction() {
    openLink("SupportTeam");
}

void AppDelegate::onlineHelp() {
    openLink("OnlineHelp");
}

void AppDelegate::openLink(const std::string& key) {
    if (const std::optional<std::string> address = MakerLinks::GetUrl(key)) {
        QDesktopServices::openUrl(QUrl(UiText::fromStd(*address)));
    }
}

void AppDelegate::aboutAction() {
    // A new About window each time, modal, then the application comes to the front.
    PreferencesDialog about(window->isVisible() ? window : nullptr);
    about.exec();
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}

void AppDelegate::checkUpdateAction() {
    // One update window at a time; each opening checks afresh.
    if (m_checkUpdateWindow) {
        m_checkUpdateWindow->raise();
        m_checkUpdateWindow->activateWindow();
        return;
    }
    UpdateCheckDialog update(window->isVisible() ? window : nullptr);
    m_checkUpdateWindow = &update;
    update.windowDidLoad();
    update.exec();
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}
