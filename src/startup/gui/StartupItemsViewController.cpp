/*
 * The login items screen: a title, a hint, a table over LoginItemsModel on m_list, and a footer
 * with a message line and Add. Listing runs as a job on m_readJob; its result is posted back and
 * applied only if no newer read has started since. Hide, Remove and Add each run one
 * LoginItemService call on m_changeJob, and only a failure posts back, as a sentence under the
 * list. The list is read again when the folder watch reports a change. Clicks and Space or Delete
 * keys on the table route to setHideStar and removeItemsAction, and showSample swaps in fixed
 * entries for the named pages.
 */
#include "startup/gui/StartupItemsViewController.h"

#include "platform/base/Domains.h"
#include "startup/LoginItemService.h"
#include "startup/gui/LoginItemPanel.h"
#include "startup/gui/LoginItemsModel.h"
#include "ui/CheckImageDelegate.h"
#include "ui/ModuleStyle.h"
#include "ui/UiText.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTableView>

namespace {

constexpr int kLeft = 30;
// Margins are equal, so the content is centred: the area width minus kLeft on each side.
constexpr int kWidth = ModuleStyle::kModuleAreaWidth - 2 * kLeft;
constexpr int kTableTop = 84;
constexpr int kTableHeight = 440;

// Fixed data for the sample pages; missing defaults to false, so only samples that set it show a
// gone program.
struct Sample {
    const char* name;
    const char* target;
    const char* command;
    const char* icon;
    bool hidden;
    bool system;
    bool missing = false;
};

AutostartEntry sampleEntry(const Sample& sample) {
    AutostartEntry entry;
    entry.name = sample.name;
    entry.target = sample.target;
    entry.command = sample.command;
    entry.hidden = sample.hidden;
    entry.system = sample.system;
    entry.iconName = sample.icon;
    entry.missing = sample.missing;
    // The entry file follows the system flag: a system sample lives under /etc/xdg/autostart/ and
    // a user sample in the user folder, each as its name plus ".desktop".
    entry.entry =
        std::string(sample.system ? "/etc/xdg/autostart/" : "/home/ada/.config/autostart/") +
        sample.name + ".desktop";
    return entry;
}

// The engine's reasons may start in lower case, as the middle of the command line's
// "tidewell-cli: ..."; under the list they make a sentence, ended by a full stop.
QString asSentence(const std::string& message) {
    QString text = UiText::fromStd(message);
    // For example "the folder is gone" becomes "The folder is gone."; an empty message stays
    // empty, so clearing the line never leaves a stray full stop.
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.'))) {
        text += QLatin1Char('.');
    }
    return text;
}

} // namespace

StartupItemsViewController::StartupItemsViewController(PrivilegedRemoval& removal, QWidget* parent)
    : QWidget(parent), m_removal(removal) {
    setObjectName(QStringLiteral("StartupItemsViewController"));
    resize(ModuleStyle::kModuleAreaWidth, ModuleStyle::kModuleAreaHeight);
    ModuleStyle::usePageColours(*this);
    auto* title = new QLabel(QStringLiteral("Login Items"), this);
    title->setGeometry(kLeft, 24, kWidth, 28);
    title->setFont(ModuleStyle::font(20));
    ModuleStyle::setTextColor(*title, ModuleStyle::headline());
    auto* hint = new QLabel(
        QStringLiteral("These items open automatically when you log in. Hide keeps one from "
                       "starting without removing it."),
        this);
    hint->setGeometry(kLeft, 54, kWidth, 20);
    hint->setFont(ModuleStyle::font(12));
    ModuleStyle::setTextColor(*hint, ModuleStyle::secondaryText());
    // Order matters: the footer sets the tab order after the table, and the first listing needs
    // both the model and the view in place.
    setupTable();
    setupFooter();
    getAllItmes();
}

// The job runners ask running work to stop and never wait for it.
StartupItemsViewController::~StartupItemsViewController() = default;

void StartupItemsViewController::setupTable() {
    // The model reads m_list by reference, so every change to m_list is followed by
    // m_model->reload().
    m_model = new LoginItemsModel(m_list, this);
    m_listTableView = new QTableView(this);
    m_listTableView->setGeometry(kLeft, kTableTop, kWidth, kTableHeight);
    m_listTableView->setModel(m_model);
    m_listTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Ticks and removals go through clicks and keys, never through cell editing.
    m_listTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listTableView->setTabKeyNavigation(false); // arrows move in the list, Tab leaves it
    m_listTableView->setDragEnabled(false);
    m_listTableView->setAcceptDrops(false);
    m_listTableView->setShowGrid(false);
    m_listTableView->setWordWrap(false);
    // Long commands and paths keep their start and end, cut in the middle.
    m_listTableView->setTextElideMode(Qt::ElideMiddle);
    m_listTableView->setIconSize({LoginItemsModel::kIconSide, LoginItemsModel::kIconSide});
    m_listTableView->verticalHeader()->hide();
    m_listTableView->verticalHeader()->setDefaultSectionSize(48);
    m_listTableView->setAlternatingRowColors(true);
    m_listTableView->setAccessibleName(QStringLiteral("Login items"));
    m_listTableView->setStyleSheet(QStringLiteral(
        "QTableView { background: rgb(42, 48, 56); alternate-background-color: rgb(46, 52, 61);"
        " color: rgb(225, 229, 235); border: 1px solid rgb(62, 70, 81); border-radius: 4px;"
        " selection-background-color: rgb(29, 92, 160); }"
        "QTableView:focus { border: 1px solid rgb(57, 184, 251); }"
        "QHeaderView::section { background: rgb(56, 64, 75); color: rgb(190, 196, 205);"
        " border: none; border-right: 1px solid rgb(46, 52, 61); padding: 4px; }"));
    QHeaderView* header = m_listTableView->horizontalHeader();
    header->setStretchLastSection(false);
    // Name takes whatever width the fixed Kind, Command, Hide and Remove sections leave.
    header->setSectionResizeMode(LoginItemsModel::Name, QHeaderView::Stretch);
    header->resizeSection(LoginItemsModel::Kind, 90);
    header->resizeSection(LoginItemsModel::Command, 330);
    header->resizeSection(LoginItemsModel::Hide, 70);
    m_listTableView->setItemDelegateForColumn(
        LoginItemsModel::Hide, new CheckImageDelegate(Qt::CheckStateRole, 4, m_listTableView));
    header->resizeSection(LoginItemsModel::Remove, 70);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Clicks on Hide toggle the row and clicks on Remove ask first; other columns only select.
    connect(m_listTableView, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == LoginItemsModel::Hide) {
            setHideStar(index.row());
        } else if (index.column() == LoginItemsModel::Remove) {
            removeItemsAction(index.row());
        }
    });
    // Key presses on the table pass through eventFilter first.
    m_listTableView->installEventFilter(this);
}

void StartupItemsViewController::setupFooter() {
    m_message = new QLabel(this);
    // The message is 140 narrower than the content, which leaves room for the 110-wide Add button
    // and a gap.
    m_message->setGeometry(kLeft, kTableTop + kTableHeight + 12, kWidth - 140, 44);
    m_message->setWordWrap(true);
    m_message->setFont(ModuleStyle::font(13));
    // The text can be selected, so a failure message can be copied.
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ModuleStyle::setTextColor(*m_message, ModuleStyle::warningText());
    m_addBut = new QPushButton(QStringLiteral("Add"), this);
    m_addBut->setGeometry(kLeft + kWidth - 110, kTableTop + kTableHeight + 16, 110, 34);
    m_addBut->setFont(ModuleStyle::font(14));
    m_addBut->setCursor(Qt::PointingHandCursor);
    m_addBut->setToolTip(QStringLiteral("Add a program, document or folder to open at login"));
    m_addBut->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: rgb(29, 130, 252); border: none;"
                       " border-radius: 4px; }") +
        ModuleStyle::focusSheet());
    connect(m_addBut, &QPushButton::clicked, this, &StartupItemsViewController::addButtonAction);
    // Tab goes from the list to Add.
    setTabOrder(m_listTableView, m_addBut);
}

bool StartupItemsViewController::eventFilter(QObject* watched, QEvent* event) {
    // Space hides or shows the current row, Delete removes it.
    if (watched == m_listTableView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With no current index the row is -1, so Space and Delete fall through to the table's own
        // handling.
        const int row = m_listTableView->currentIndex().row();
        if (key == Qt::Key_Space && row >= 0) {
            setHideStar(row);
            return true;
        }
        if (key == Qt::Key_Delete && row >= 0) {
            removeItemsAction(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StartupItemsViewController::getAllItmes() {
    // Without a valid watch descriptor no notifier is made, and the list is read only once here.
    if (m_watch.fd() >= 0) {
        m_notifier = new QSocketNotifier(m_watch.fd(), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            // A read is started only when the watch reports a change, not on every wakeup.
            if (m_watch.changed()) {
                updateLoginItemsList();
            }
        });
    }
    updateLoginItemsList();
}

void StartupItemsViewController::updateLoginItemsList() {
    // Each read is numbered so that only the newest result is applied. For example, if read 3 is
    // still running when read 4 starts, read 3's result finds 3 != 4 and is dropped.
    const int read = ++m_reads;
    // The screen may be destroyed before the job posts back; the null check then skips the update.
    QPointer<StartupItemsViewController> screen(this);
    m_readJob.start([screen, read](const std::stop_token& stop, const JobRunner::Post& post) {
        // The stop token lets listAllItems end its retries when the job is asked to stop.
        auto listed = LoginItemService::listAllItems(AutostartFolder::list, {}, stop);
        post([screen, read, listed = std::move(listed)] {
            if (screen && read == screen->m_reads) {
                screen->applyListing(listed);
            }
        });
    });
}

void StartupItemsViewController::applyListing(
    const std::optional<std::vector<AutostartEntry>>& listed) {
    // The reload forgets the current row; the keyboard stays on the same item.
    const int current = m_listTableView->currentIndex().row();
    const auto& items = m_list.allItems();
    // The current row's desktop-file ID is taken before the update replaces the rows; no current
    // row gives an empty ID, which skips reselecting.
    const std::string id = current >= 0 && current < static_cast<int>(items.size())
                               ? items[static_cast<std::size_t>(current)].bundleID
                               : std::string();
    m_list.update(listed);
    m_model->reload();
    // After the reload, the row with the same ID becomes current again.
    for (std::size_t row = 0; row < items.size() && !id.empty(); ++row) {
        if (items[row].bundleID == id) {
            m_listTableView->setCurrentIndex(m_model->index(static_cast<int>(row), 0));
        }
    }
}

void StartupItemsViewController::change(std::function<AutostartFolder::Outcome()> action) {
    // Any earlier failure is cleared before the new change starts.
    showMessage({});
    QPointer<StartupItemsViewController> screen(this);
    m_changeJob.start(
        [screen, action = std::move(action)](const std::stop_token&, const JobRunner::Post& post) {
            const auto outcome = action();
            // Success posts nothing; the list is refreshed when the folder watch reports the
            // change.
            if (!outcome.done) {
                post([screen, message = outcome.message] {
                    if (screen) {
                        screen->showMessage(asSentence(message));
                    }
                });
            }
        });
}

void StartupItemsViewController::showMessage(const QString& text) {
    m_message->setText(text);
}

void StartupItemsViewController::setHideStar(int row) {
    // Rows outside the list are ignored, such as a stale index.
    if (row < 0 || row >= static_cast<int>(m_list.allItems().size())) {
        return;
    }
    const StartupItem& item = m_list.allItems()[static_cast<std::size_t>(row)];
    // The entry path and the toggled value are copied, because the list may be replaced before the
    // job runs.
    change([entry = item.entry, hide = !item.bIsSelected] {
        return LoginItemService::setHidden(entry, hide);
    });
}

QMessageBox* StartupItemsViewController::makeRemoveQuestion(const StartupItem& item,
                                                            QWidget* parent) {
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("RemoveStartupItemQuestion"));
    box->setIcon(QMessageBox::Question);
    box->setWindowTitle(QStringLiteral("Remove"));
    box->setText(
        QStringLiteral("Remove the startup item \u201c%1\u201d?").arg(UiText::fromStd(item.name)));
    box->setInformativeText(
        QStringLiteral("Its entry %1 is deleted, so it no longer starts at login. Hide turns it "
                       "off and keeps the entry.")
            .arg(UiText::fromStd(item.entry)));
    box->addButton(QStringLiteral("Remove"), QMessageBox::DestructiveRole);
    // Removing cannot be undone here: Enter and Escape keep the entry.
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return box;
}

void StartupItemsViewController::removeItemsAction(int row) {
    if (row < 0 || row >= static_cast<int>(m_list.allItems().size()) ||
        m_removeQuestion != nullptr) {
        return;
    }
    const StartupItem& item = m_list.allItems()[static_cast<std::size_t>(row)];
    // A system entry is refused with a message, for example "Print Queue Applet: A system entry:
    // it can be turned off for you, not removed."
    if (item.isSystemApp) {
        showMessage(QStringLiteral("%1: %2.").arg(UiText::fromStd(item.name),
                                                  LoginItemsModel::systemEntryNote()));
        return;
    }
    m_removeQuestion = makeRemoveQuestion(item, window());
    // The box deletes itself on close; the pointer is reset in the finished handler so a new
    // question can open.
    m_removeQuestion->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_removeQuestion, &QMessageBox::finished, this,
            [this, entry = item.entry, found = item.found] {
                // Only the Remove button counts as yes; Cancel, Escape, Enter and closing the
                // window keep the entry.
                const bool yes = m_removeQuestion->buttonRole(m_removeQuestion->clickedButton()) ==
                                 QMessageBox::DestructiveRole;
                m_removeQuestion = nullptr;
                if (yes) {
                    // The removal handle is captured by reference, so m_removal must outlive the
                    // job.
                    change([&removal = m_removal, entry, found] {
                        return LoginItemService::removeWithPath(removal, entry, found);
                    });
                }
            });
    m_removeQuestion->open();
}

void StartupItemsViewController::addButtonAction() {
    // Only one panel at a time; pressing Add again while it is open does nothing.
    if (m_panel != nullptr) {
        return;
    }
    m_panel = new LoginItemPanel(
        window(), UiText::fromStd(Domains::system("/usr/share/applications").string()));
    m_panel->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_panel, &QDialog::finished, this, [this](int result) {
        // The chosen path is read in the finished handler, before the pointer is reset; the panel
        // deletes itself on close.
        const QString chosen = m_panel->chosenPath();
        m_panel = nullptr;
        if (result == QDialog::Accepted) {
            addChosenPath(chosen);
        }
    });
    m_panel->open();
}

void StartupItemsViewController::addChosenPath(const QString& path) {
    std::string chosen = UiText::toStd(path);
    const bool folder = QFileInfo(path).isDir();
    // A folder gets a trailing slash, matching how listed folder paths end, so "/docs/Notes"
    // becomes "/docs/Notes/" and the duplicate check below can match it.
    if (folder && !chosen.ends_with('/')) {
        chosen += '/';
    }
    // An empty choice or a path already in the list is dropped without a message.
    if (chosen.empty() || m_list.find(chosen) != nullptr) {
        return;
    }
    // New items start shown, not hidden.
    change([chosen] { return LoginItemService::addWithPath(chosen, false); });
}

void StartupItemsViewController::showSample() {
    // Stopping the read and bumping m_reads drops any listing in flight, so it cannot overwrite
    // the samples.
    m_readJob.requestStop();
    ++m_reads;
    m_list = {};
    const Sample samples[] = {
        {"Nextcloud", "/usr/bin/nextcloud", "nextcloud --background", "Nextcloud", false, false},
        {"Notes", "/home/ada/Documents/Notes/", "xdg-open /home/ada/Documents/Notes", "", false,
         false},
        {"todo.txt", "/home/ada/Documents/todo.txt", "xdg-open /home/ada/Documents/todo.txt", "",
         true, false},
        {"Sky Sync", "/home/ada/.local/bin/skysync", "/home/ada/.local/bin/skysync --tray", "",
         false, false, true},
        {"Print Queue Applet", "/usr/bin/system-config-printer-applet",
         "system-config-printer-applet", "printer", true, true}};
    std::vector<AutostartEntry> entries;
    for (const Sample& sample : samples) {
        entries.push_back(sampleEntry(sample));
    }
    m_list.update(entries);
    m_model->reload();
}

std::vector<ScreenshotPage> StartupItemsViewController::screenshotPages() {
    // Each page starts from the samples. "refused" tries to remove row 4, the system sample, to
    // show the refusal message; "remove-question" returns an unparented question for row 3; the
    // other pages return no widget of their own.
    return {{QStringLiteral("items"),
             [this] {
                 showSample();
                 showMessage({});
                 return std::unique_ptr<QWidget>();
             }},
            {QStringLiteral("refused"),
             [this] {
                 showSample();
                 removeItemsAction(4);
                 return std::unique_ptr<QWidget>();
             }},
            {QStringLiteral("remove-question"),
             [this]() -> std::unique_ptr<QWidget> {
                 showSample();
                 showMessage({});
                 return std::unique_ptr<QWidget>(makeRemoveQuestion(m_list.allItems()[3], nullptr));
             }},
            {QStringLiteral("linked-folder"), [this] {
                 showSample();
                 // A long reason becomes a capitalised sentence ending in a full stop.
                 showMessage(asSentence("the autostart folder is a link to "
                                        "/home/ada/dotfiles/config/autostart; Tidewell changes "
                                        "only a real folder"));
                 return std::unique_ptr<QWidget>();
             }}};
}
