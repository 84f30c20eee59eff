/*
 * Writes PNG images of the application's windows into a directory. It first renders the main
 * window at a reduced fixed size with the second sidebar entry selected, then one image per
 * sidebar entry plus every extra page its screen lists, then the quit notice, the tray panel in
 * both schemes, each update-dialog state and the About dialog. render shows a widget, lets pending
 * events run and grabs it, and save reports a failed write through error. The first failure ends
 * the run with false.
 */
#include "shell/ScreenshotWriter.h"

#include "shell/AppDelegate.h"
#include "shell/MainWindow.h"
#include "shell/PreferencesDialog.h"
#include "shell/ScreenRegistry.h"
#include "shell/Sidebar.h"
#include "tray/gui/QuickSwitchesView.h"
#include "tray/gui/TrayPanel.h"
#include "ui/ViewDelegate.h"
#include "update/gui/UpdateCheckDialog.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>

// Lower-cases the title, keeps letters and digits, and turns each run of other characters into one
// dash, never a leading one. Example: " System  Status!" skips the leading space, turns the double
// space into one dash and adds a dash for "!", which the loop below removes, giving
// "system-status". A title with no letters or digits gives an empty stem.
QString ScreenshotWriter::fileStem(const QString& title) {
    QString stem;
    for (const QChar c : title.toLower()) {
        if (c.isLetterOrNumber()) {
            stem += c;
        } else if (!stem.isEmpty() && !stem.endsWith(QLatin1Char('-'))) {
            stem += QLatin1Char('-');
        }
    }
    // Removes the dash that a trailing run of other characters leaves.
    while (stem.endsWith(QLatin1Char('-'))) {
        stem.chop(1);
    }
    return stem;
}

namespace {

bool save(const QPixmap& pixmap, const QString& file, QString* error) {
    if (pixmap.save(file)) {
        return true;
    }
    if (error != nullptr) {
        *error = QStringLiteral("cannot write %1").arg(file);
    }
    return false;
}

// A window of a page's own is rendered alone; otherwise the main window shows the page.
QPixmap render(QWidget& mainWindow, QWidget* ownWindow) {
    QWidget& shown = ownWindow != nullptr ? *ownWindow : mainWindow;
    shown.show();
    // Lets the show's layout and paint events run so that grab() captures a finished widget.
    QApplication::processEvents();
    return shown.grab();
}

} // namespace

bool ScreenshotWriter::write(AppDelegate& delegate, const QString& dir, QString* error) {
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(dir)) {
        if (error != nullptr) {
            *error = QStringLiteral("cannot create %1").arg(dir);
        }
        return false;
    }
    AppDelegate::applyLook();
    delegate.assembleWindow();
    Sidebar* sidebar = delegate.leftView();
    // The window as a 1920 by 1080 screen at scale 2 leaves it under a panel: the sidebar
    // whole, the Junk Cleaner's page scrolling.
    sidebar->selectCellView(sidebar->cellObjs.at(1).get());
    delegate.window->setFixedSize(960, 508);
    const bool small = save(render(*delegate.window, nullptr),
                            QDir(dir).filePath(QStringLiteral("shell-window-scale-2.png")), error);
    // The preferred size is restored before the result is checked, so a failed write still leaves
    // the window at full size.
    delegate.window->setFixedSize(MainWindow::kPreferredSize);
    if (!small) {
        return false;
    }
    for (const auto& entry : sidebar->cellObjs) {
        sidebar->selectCellView(entry.get());
        // Example: entry 3 titled "Large/Old File Cleaner" gives DIR/03-large-old-file-cleaner;
        // the id is padded with '0' to two digits.
        const QString stem = QDir(dir).filePath(QStringLiteral("%1-%2")
                                                    .arg(entry->CellID, 2, 10, QLatin1Char('0'))
                                                    .arg(fileStem(entry->CellName)));
        if (!save(render(*delegate.window, nullptr), stem + QStringLiteral(".png"), error)) {
            return false;
        }
        // Indexing by CellID requires the registry's n-th screen to belong to module n.
        ViewDelegate* screen = delegate.viewMan().viewObjs().at(static_cast<size_t>(entry->CellID));
        for (const ScreenshotPage& page : screen->screenshotPages()) {
            // A null window means the page is shown in the main window, which render then grabs;
            // otherwise the page's own window is grabbed and freed at the end of this iteration.
            const std::unique_ptr<QWidget> own = page.show();
            const QString file = stem + QLatin1Char('-') + page.name + QStringLiteral(".png");
            if (!save(render(*delegate.window, own.get()), file, error)) {
                return false;
            }
        }
    }
    // A dialog of the shell's own, to see the application's style on Qt's own widgets.
    const std::unique_ptr<QWidget> notice(delegate.createQuitNotice());
    if (!save(render(*delegate.window, notice.get()),
              QDir(dir).filePath(QStringLiteral("shell-quit-notice.png")), error)) {
        return false;
    }
    return writeTrayPages(*delegate.window, dir, error);
}

bool ScreenshotWriter::writeTrayPages(QWidget& mainWindow, const QString& dir, QString* error) {
    const auto file = [&dir](const char* name) {
        return QDir(dir).filePath(QStringLiteral("shell-%1.png").arg(QLatin1String(name)));
    };
    // The panel with sample states (some switches on, one the desktop lacks), in the light
    // and the dark scheme.
    std::vector<QuickSwitchState> states;
    // Casts 0 to 7 to QuickSwitchId. Every id but DockHide gets true in the second field, and only
    // DarkMode and NightShift get true in the third.
    for (int i = 0; i < 8; ++i) {
        const auto id = static_cast<QuickSwitchId>(i);
        states.push_back({id, id != QuickSwitchId::DockHide,
                          id == QuickSwitchId::DarkMode || id == QuickSwitchId::NightShift});
    }
    for (const bool dark : {false, true}) {
        TrayPanel::Commands scheme;
        // The panel reads its scheme through this callback, so each pass builds one panel in the
        // light scheme and one in the dark.
        scheme.darkScheme = [dark] {
            return dark;
        };
        TrayPanel panel(scheme, nullptr);
        panel.quickActions()->showStates(states);
        if (!save(render(mainWindow, &panel), file(dark ? "tray-panel-dark" : "tray-panel"),
                  error)) {
            return false;
        }
    }
    const struct {
        const char* name;
        // With no outcome the dialog is left as built, which is the checking state.
        std::optional<ReleaseOutcome> outcome; // none: still checking
    } updates[] = {
        {"update-checking", std::nullopt},
        {"update-no-network", ReleaseOutcome{ReleaseOutcome::Kind::NoNetwork, {}, {}}},
        {"update-unreadable", ReleaseOutcome{ReleaseOutcome::Kind::Unreadable, {}, {}}},
        {"update-up-to-date", ReleaseOutcome{ReleaseOutcome::Kind::UpToDate, {}, {}}},
        {"update-new-release",
         ReleaseOutcome{ReleaseOutcome::Kind::NewRelease,
                        "2.1",
                        {"Faster duplicate search on large folders.",
                         "A tray panel with quick switches for dark mode, hidden files, Night "
                         "Shift and more.",
                         "Clearer messages when a file could not be removed."}}},
    };
    for (const auto& update : updates) {
        // A fresh dialog for each state, so no earlier outcome carries over.
        UpdateCheckDialog window;
        if (update.outcome) {
            window.whatIsNewVersionDiff(*update.outcome);
        }
        if (!save(render(mainWindow, &window), file(update.name), error)) {
            return false;
        }
    }
    PreferencesDialog about;
    // About is last, and its write decides the overall result.
    return save(render(mainWindow, &about), file("about"), error);
}
