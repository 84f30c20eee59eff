/*
 * Starts the application: it registers the modules with one removal handle, then either renders
 * screenshots and exits or runs as the single instance. A second launch passes its details to the
 * running instance and exits, while the first listens and routes such launches to
 * applicationShouldHandleReopen.
 */
#include "app/ModuleTable.h"
#include "common/Job.h"
#include "common/PrivilegedRemoval.h"
#include "platform/LinuxPlatform.h"
#include "platform/desktop/gui/DesktopColorScheme.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenRegistry.h"
#include "shell/ScreenshotWriter.h"
#include "shell/SingleInstance.h"
#include "shell/TidewellApplication.h"
#include "tray/gui/TrayLevelPanels.h"

#include <QCommandLineParser>
#include <cstdio>

int main(int argc, char* argv[]) {
    // The one removal handle every deleting screen is given; a job left running at exit may
    // still hold it.
    static PrivilegedRemoval removal(LinuxPlatform::install());
    ModuleTable::install(removal);
    // The launch details are read before the application object is constructed.
    const SingleInstance::Launch launch = SingleInstance::thisLaunch();
    TidewellApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Render the main window once per module into DIR, then exit."),
        QStringLiteral("DIR"));
    parser.addOption(screenshot);
    parser.process(app);

    DesktopColorScheme colorScheme;
    // Screenshot mode returns before the single-instance check, so it runs even while another
    // instance is up.
    if (parser.isSet(screenshot)) {
        AppDelegate delegate(ScreenRegistry::instance(), colorScheme);
        QString error;
        if (!ScreenshotWriter::write(delegate, parser.value(screenshot), &error)) {
            std::fprintf(stderr, "tidewell: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }

    SingleInstance instance(SingleInstance::defaultSocketPath());
    // True when a running instance received this launch, which then ends here.
    if (instance.notifyRunning(launch)) {
        return 0;
    }
    // A failure to listen is only reported; the window still opens.
    if (!instance.listen()) {
        std::fprintf(stderr, "tidewell: cannot listen for later launches\n");
    }
    AppDelegate delegate(ScreenRegistry::instance(), colorScheme);
    delegate.setTrayLevels(TrayLevelPanels::commands());
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate,
                     &AppDelegate::applicationShouldHandleReopen);
    delegate.applicationDidFinishLaunching();
    const int status = app.exec();
    // Long work still running is asked to stop; a job held by a password prompt is not
    // waited for.
    Job::shutdown(std::chrono::seconds(2));
    return status;
}
