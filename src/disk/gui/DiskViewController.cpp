/*
 * Shows disks and their volumes as a two-level tree, with the chosen node's details and action
 * buttons beside it. Scans, ejects, renames, formats and the mount watch run as jobs off the
 * screen's thread and post their results back to it. A scan replaces m_allDiskArr, rebuilds the
 * tree and restores the row of m_selectVolumes; choosing a row sets m_selectVolumes and refills
 * the details. m_isScan, m_isCanClick and m_isFormat stop a second scan, a row change or a second
 * action while one is under way, and m_scanGeneration lets screenshot pages put a sample tree in
 * place of a scan's result.
 */
#include "disk/gui/DiskViewController.h"

#include "common/CommUti.h"
#include "disk/DiskOfferRules.h"
#include "disk/WatchMountUnmount.h"
#include "disk/gui/DiskSampleTree.h"
#include "disk/gui/UsageBarView.h"
#include "system/DiskAndVolumeInfo.h"
#include "system/DiskInventoryReader.h"
#include "ui/ImageStore.h"
#include "ui/ModuleStyle.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

namespace {

// Left edge of the details area; the tree fills the width to its left, less 20 on each side.
constexpr int kPanelX = 340;
// x positions the visible buttons take in order: the first visible button gets 128, the next 217
// and the third 305.
constexpr int kButtonSlots[] = {128, 217, 305};
// The button row stands 544 above the bottom of the module area.
constexpr int kButtonHeight = 26;
// The height is taken off as well, so it is the buttons' bottom edge that stands 544 above.
constexpr int kButtonTop = ModuleStyle::kModuleAreaHeight - 544 - kButtonHeight;
// Role under which each row keeps the raw address of its node; selectRow finds the node again by
// comparing that address with the nodes in m_allDiskArr.
constexpr int kNodeRole = Qt::UserRole + 1;

// An empty text shows as the fallback; a caller passes " " where a blank reads better than
// Unknown.
QString orUnknown(const std::string& text, const char* fallback = "Unknown") {
    return text.empty() ? QString::fromLatin1(fallback) : QString::fromStdString(text);
}

// The words that are known, one space apart: a missing one leaves no gap.
QString knownWords(const QStringList& words) {
    // Words made only of blanks are dropped, but kept words are not trimmed: {"USB", "",
    // "External"} gives "USB External".
    QStringList known;
    for (const QString& word : words) {
        if (!word.trimmed().isEmpty()) {
            known << word;
        }
    }
    return known.join(QLatin1Char(' '));
}

// An ejectable node always shows the removable icon; only other nodes are split by the startup
// test between the two disk icons.
QString iconName(const DiskAndVolume& node) {
    if (node.bCanEject) {
        return QStringLiteral("ic_usb");
    }
    return DiskOfferRules::isStartupVolume(node) ? QStringLiteral("ic_diskos")
                                                 : QStringLiteral("ic_diska");
}

QLabel* makeLabel(QWidget* parent, const QRect& geometry, int pixelSize, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setFont(ModuleStyle::font(pixelSize));
    ModuleStyle::setTextColor(*label, colour);
    return label;
}

// Every action button shares this blue style plus the module's focus sheet.
QPushButton* makeButton(QWidget* parent, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: rgb(24, 106, 168); color: white;"
                       " border: none; border-radius: 4px; }") +
        ModuleStyle::focusSheet());
    button->setFont(ModuleStyle::font(13));
    return button;
}

} // namespace

// The watcher starts last, because each change it reports runs getDiskInfo, which uses the tree
// and the message label.
DiskViewController::DiskViewController(QWidget* parent) : QWidget(parent) {
    ModuleStyle::usePageColours(*this);
    setupTree();
    setupDetails();
    setupWatcher();
}

DiskViewController::~DiskViewController() = default;

void DiskViewController::setupTree() {
    m_tree = new QTreeWidget(this);
    m_tree->setGeometry(20, 20, kPanelX - 40, ModuleStyle::kModuleAreaHeight - 40);
    m_tree->setColumnCount(2);
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(32, 32));
    m_tree->setIndentation(16);
    // Column 0 stretches and column 1 keeps 28 pixels for the eject icon that reloadTree puts on
    // ejectable rows.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->resizeSection(1, 28);
    m_tree->setStyleSheet(
        QStringLiteral("QTreeWidget { background: transparent; border: 1px solid transparent; }"
                       "QTreeWidget:focus { border: 1px solid rgb(57, 184, 251); }"
                       "QTreeWidget::item { height: 40px; }"));
    m_tree->setFont(ModuleStyle::font(13));
    m_tree->setAccessibleName(QStringLiteral("Disks and volumes"));
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &DiskViewController::selectRow);
    // A click in the icon column ejects the selected node if it can be ejected; ejectButtonAction
    // still refuses while an action runs or a format question is open.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int column) {
        if (column == 1 && m_selectVolumes && m_selectVolumes->bCanEject) {
            ejectButtonAction();
        }
    });
}

void DiskViewController::setupDetails() {
    auto* area = new QWidget(this);
    area->setGeometry(kPanelX, 0, ModuleStyle::kModuleAreaWidth - kPanelX,
                      ModuleStyle::kModuleAreaHeight);
    // Empty rows and a bar mean nothing until a disk or volume is chosen.
    m_details = new QWidget(area);
    m_details->setGeometry(area->rect());
    m_details->hide();
    QWidget* panel = m_details;
    m_detailDiskImageView = new QLabel(panel);
    m_detailDiskImageView->setGeometry(36, 14, 64, 64);
    m_dNameLabel = makeLabel(panel, {128, 6, 380, 26}, 20, ModuleStyle::headline());
    m_dSubNameLabel = makeLabel(panel, {128, 32, 380, 18}, 12, ModuleStyle::secondaryText());

    // The rename view lies over the name label; showRenameField shows one and hides the other.
    m_reNameView = new QWidget(panel);
    m_reNameView->setGeometry(128, 4, 380, 28);
    m_reNameTextField = new QLineEdit(m_reNameView);
    m_reNameTextField->setGeometry(0, 0, 220, 28);
    m_reNameTextField->setAccessibleName(QStringLiteral("New name"));
    m_okButton = makeButton(m_reNameView, QStringLiteral("OK"));
    m_okButton->setGeometry(228, 1, 60, kButtonHeight);
    m_renameCancelButton = makeButton(m_reNameView, QStringLiteral("Cancel"));
    m_renameCancelButton->setGeometry(296, 1, 70, kButtonHeight);
    connect(m_okButton, &QPushButton::clicked, this, &DiskViewController::okButtonAction);
    // Return in the field confirms just as OK does.
    connect(m_reNameTextField, &QLineEdit::returnPressed, this,
            &DiskViewController::okButtonAction);
    connect(m_renameCancelButton, &QPushButton::clicked, this,
            &DiskViewController::renameCancelButtonAction);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_reNameView);
    // Escape cancels only while focus is inside the rename view.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &DiskViewController::renameCancelButtonAction);
    m_reNameView->hide();

    m_freeGroup = new QWidget(panel);
    m_freeGroup->setGeometry(128, 96, 380, 22);
    auto* freeIcon = new QLabel(m_freeGroup);
    freeIcon->setGeometry(0, 5, 12, 12);
    freeIcon->setPixmap(ImageStore::pixmap(QStringLiteral("ic_free"), QSize(12, 12)));
    auto* freeName = makeLabel(m_freeGroup, {18, 0, 80, 22}, 13, ModuleStyle::secondaryText());
    freeName->setText(QStringLiteral("Free:"));
    m_dFreeValueLabel = makeLabel(m_freeGroup, {100, 0, 200, 22}, 13, ModuleStyle::text());

    setupRows(panel);
    setupButtons(panel);
    // The message label belongs to the whole area, not m_details, so scan and action errors show
    // even when nothing is chosen.
    m_message = makeLabel(area, {36, 570, 470, 40}, 12, ModuleStyle::warningText());
    m_message->setWordWrap(true);
}

void DiskViewController::setupRows(QWidget* panel) {
    // Eight rows in two columns of four: rows 0 to 3 at x 36, rows 4 to 7 at x 276, each 44 below
    // the last. Row 5 gets its label at y 194 and its value at y 212.
    for (int row = 0; row < 8; ++row) {
        const int x = row < 4 ? 36 : 276;
        const int y = 150 + (row % 4) * 44;
        m_rowLabels[row] = makeLabel(panel, {x, y, 230, 18}, 12, ModuleStyle::secondaryText());
        m_rowValues[row] = makeLabel(panel, {x, y + 18, 230, 20}, 13, ModuleStyle::text());
        m_rowValues[row]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    m_dTotalNameLabel = makeLabel(panel, {36, 350, 200, 20}, 13, ModuleStyle::secondaryText());
    m_dTotalValueLabel = makeLabel(panel, {236, 350, 248, 20}, 13, ModuleStyle::text());
    m_dTotalValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_proSizeView = new UsageBarView(panel);
    m_proSizeView->setGeometry(36, 376, 448, 24);
}

void DiskViewController::setupButtons(QWidget* panel) {
    m_renameButton = makeButton(panel, QStringLiteral("Rename"));
    m_formatButton = makeButton(panel, QStringLiteral("Format"));
    m_ejectButton = makeButton(panel, QStringLiteral("Eject"));
    // Hidden until setDetailViewValue shows the ones offered for the chosen node; layoutButtons
    // then places them.
    for (QPushButton* button : {m_renameButton, m_formatButton, m_ejectButton}) {
        button->resize(80, kButtonHeight);
        button->hide();
    }
    connect(m_renameButton, &QPushButton::clicked, this, &DiskViewController::renamButtonAction);
    connect(m_formatButton, &QPushButton::clicked, this, &DiskViewController::formatButtonAction);
    connect(m_ejectButton, &QPushButton::clicked, this, &DiskViewController::ejectButtonAction);
}

void DiskViewController::setupWatcher() {
    // A watch, not work: it lives with the screen and never keeps the program from quitting.
    const auto changed = [this] {
        getDiskInfo();
    };
    m_watchJob.start(
        [changed, known = MountTable::read()](const std::stop_token& stop,
                                              const JobRunner::Post& post) {
            WatchMountUnmount::registerNotifications(
                stop, known, [&post, &changed](const std::string&, const MountWatcher::Change&) {
                    // A change only posts a rescan to the screen's thread; its details are not
                    // used.
                    post(changed);
                });
        },
        Job::Kind::Watch);
}

void DiskViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first scan waits for the first time the module is chosen.
    if (!m_scannedOnce) {
        m_scannedOnce = true;
        getDiskInfo();
    }
}

void DiskViewController::getDiskInfo() {
    // A request during a scan is only remembered: however many arrive, showScan starts just one
    // more scan once the current result is shown.
    if (m_isScan) {
        m_rescanPending = true;
        return;
    }
    m_isScan = true;
    m_rescanPending = false;
    // The old rows go with the list, so no row keeps the address of a node the list no longer
    // holds; the tree stays empty until the result is shown.
    if (!m_allDiskArr.empty()) {
        m_allDiskArr.clear();
        reloadTree();
    }
    const auto finished =
        [this, generation = m_scanGeneration](const std::shared_ptr<DiskInventoryReader>& scanner) {
            if (generation != m_scanGeneration) {
                m_isScan = false;
                return;
            }
            showScan(scanner->allValue(), scanner->selected(),
                     QString::fromStdString(scanner->error()));
        };
    // The scanner is built and run on the job thread with the stop token, then bound into finished
    // and posted, which keeps it alive until its result is read on the screen's thread.
    m_scanJob.start([finished](const std::stop_token& stop, const JobRunner::Post& post) {
        auto scanner =
            std::make_shared<DiskInventoryReader>(DiskInventoryReader::Consumer::DiskManager);
        scanner->getVolume(stop);
        post(std::bind_front(finished, scanner));
    });
}

void DiskViewController::showScan(DiskNodes disks, std::shared_ptr<DiskAndVolume> selected,
                                  const QString& error) {
    m_allDiskArr = std::move(disks);
    m_selectVolumes = std::move(selected);
    m_message->setText(error);
    // reloadTree restores the selected row with signals blocked, so the details are filled
    // explicitly after it.
    reloadTree();
    m_tree->expandAll();
    setDetailViewValue();
    // Cleared before the pending rescan, or getDiskInfo would only mark it pending again.
    m_isScan = false;
    if (m_rescanPending) {
        getDiskInfo();
    }
}

void DiskViewController::reloadTree() {
    // Signals stay blocked while rows are removed and rebuilt, so selectRow never runs on a
    // half-built tree.
    const QSignalBlocker quiet(m_tree);
    m_tree->clear();
    const auto addRow = [this](QTreeWidgetItem* item, const std::shared_ptr<DiskAndVolume>& node) {
        item->setText(0, orUnknown(node->volumeName));
        item->setIcon(
            0, QIcon(ImageStore::pixmap(iconName(*node), QSize(32, 32), devicePixelRatioF())));
        item->setData(0, kNodeRole, QVariant::fromValue(static_cast<void*>(node.get())));
        if (node->bCanEject) {
            item->setIcon(1, QIcon(ImageStore::pixmap(QStringLiteral("eject"), QSize(16, 16),
                                                      devicePixelRatioF())));
            item->setData(1, Qt::AccessibleTextRole, QStringLiteral("Eject"));
        }
        // The selection is matched by address, so only a node object from the current list can be
        // found again.
        if (node.get() == m_selectVolumes.get()) {
            m_tree->setCurrentItem(item);
        }
    };
    for (const auto& disk : m_allDiskArr) {
        auto* diskItem = new QTreeWidgetItem(m_tree);
        addRow(diskItem, disk);
        for (const auto& volume : disk->chrArr) {
            addRow(new QTreeWidgetItem(diskItem), volume);
        }
    }
}

void DiskViewController::selectRow(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (current == nullptr) {
        return;
    }
    // While an action runs, a new row is refused by going back to the previous one, with signals
    // blocked so the revert does not call this again.
    if (!m_isCanClick) {
        const QSignalBlocker quiet(m_tree);
        m_tree->setCurrentItem(previous);
        return;
    }
    // The address is looked up among disks and their volumes; when nothing matches,
    // m_selectVolumes stays as it was.
    const auto* chosen = static_cast<DiskAndVolume*>(current->data(0, kNodeRole).value<void*>());
    for (const auto& disk : m_allDiskArr) {
        if (disk.get() == chosen) {
            m_selectVolumes = disk;
        }
        for (const auto& volume : disk->chrArr) {
            if (volume.get() == chosen) {
                m_selectVolumes = volume;
            }
        }
    }
    setDetailViewValue();
}

void DiskViewController::setDetailViewValue() {
    // Nothing chosen hides the whole details panel, rows, bar and buttons included.
    m_details->setVisible(m_selectVolumes != nullptr);
    if (!m_selectVolumes) {
        return;
    }
    const DiskAndVolume& node = *m_selectVolumes;
    m_dNameLabel->setText(orUnknown(node.volumeName));
    m_detailDiskImageView->setPixmap(
        ImageStore::pixmap(iconName(node), QSize(64, 64), devicePixelRatioF()));
    const QString location = node.isInter ? QStringLiteral("Internal") : QStringLiteral("External");
    if (node.isDisk) {
        fillDiskRows(node, location);
    } else {
        fillVolumeRows(node, location);
    }
    // Buttons are made visible first and placed after, since placing skips hidden ones.
    const auto offers = DiskOfferRules::offers(node);
    m_renameButton->setVisible(offers.rename);
    m_formatButton->setVisible(offers.format);
    m_ejectButton->setVisible(offers.eject);
    layoutButtons();
    // For the sample stick volume this gives its capacity text followed by "USB External Physical
    // Volume MS-DOS FAT32".
    m_dSubNameLabel->setText(
        knownWords({QString::fromStdString(node.totalSpace), QString::fromStdString(node.diskType),
                    location, QString::fromStdString(node.vORpStr),
                    node.isDisk ? QStringLiteral("Disk") : QStringLiteral("Volume"),
                    QString::fromStdString(node.diskEx)}));
}

void DiskViewController::fillDiskRows(const DiskAndVolume& node, const QString& location) {
    // Rename is never offered for a disk, so an open rename field is closed; a disk has no free
    // figure either.
    showRenameField(false);
    m_freeGroup->hide();
    setRow(0, QStringLiteral("Location:"), location);
    setRow(1, QStringLiteral("Connection:"), orUnknown(node.diskType));
    setRow(2, QStringLiteral("Partition Map:"), orUnknown(node.diskContent));
    setRow(3, QStringLiteral("S.M.A.R.T. status:"), orUnknown(node.diskSMARTStatus, " "));
    setRow(4, QStringLiteral("Capacity:"), orUnknown(node.totalSpace));
    setRow(5, QStringLiteral("Child count:"), QString::number(node.chrCount));
    setRow(6, QStringLiteral("Type:"),
           node.isSolidState ? QStringLiteral("Solid state") : QStringLiteral("Disk"));
    setRow(7, QStringLiteral("Device:"), orUnknown(node.diskId));
    m_dTotalNameLabel->setText(QStringLiteral("Total"));
    // A disk's bar is always full and shows its capacity, not what is used.
    m_proSizeView->setPercent(100);
    m_dTotalValueLabel->setText(QString::fromStdString(node.totalSpace));
}

void DiskViewController::fillVolumeRows(const DiskAndVolume& node, const QString& location) {
    m_freeGroup->show();
    m_dFreeValueLabel->setText(orUnknown(node.freeSpace));
    // Used comes from nUsedSize, not total less free, so space counted as neither stays out of
    // both figures.
    const QString usedText = QString::fromStdString(CommUti::convertVolSpace(node.nUsedSize));
    setRow(0, QStringLiteral("Mount Point:"), orUnknown(node.diskMount, "Not mounted"));
    setRow(1, QStringLiteral("Capacity:"), orUnknown(node.totalSpace));
    setRow(2, QStringLiteral("Used:"), usedText);
    setRow(3, QStringLiteral("Device:"), orUnknown(node.diskId));
    setRow(4, QStringLiteral("Type:"),
           knownWords({QString::fromStdString(node.diskType), location,
                       QString::fromStdString(node.vORpStr), QStringLiteral("Volume")}));
    setRow(5, QStringLiteral("Available:"), orUnknown(node.freeSpace));
    // Whether the file system keeps each file's owner and permissions (FAT and NTFS do not).
    setRow(6, QStringLiteral("File owners:"),
           node.honoursOwners ? QStringLiteral("Kept") : QStringLiteral("Not kept"));
    setRow(7, QStringLiteral("Connection:"), orUnknown(node.diskType));
    // The bar's free figure is total less used, clamped to zero when used exceeds total: for the
    // sample root volume, 979862159360 less 417654321152 gives 562207838208.
    m_dTotalNameLabel->setText(QStringLiteral("Used"));
    // The bar shows the same share as the figure beside it.
    m_proSizeView->setPercent(UsageBarView::usedPercent(
        node.nTotalSize, node.nTotalSize - std::min(node.nUsedSize, node.nTotalSize)));
    m_dTotalValueLabel->setText(usedText);
}

void DiskViewController::setRow(int row, const QString& label, const QString& value) {
    m_rowLabels[row]->setText(label);
    m_rowValues[row]->setText(value);
}

// Row texts read back; row runs from 0 to 7.
QString DiskViewController::rowLabel(int row) const {
    return m_rowLabels[row]->text();
}

QString DiskViewController::rowValue(int row) const {
    return m_rowValues[row]->text();
}

void DiskViewController::layoutButtons() {
    // Visible buttons fill the slots from the left in the order rename, format, eject: with rename
    // and eject shown, rename goes to 128 and eject to 217.
    std::size_t slot = 0;
    for (QPushButton* button : {m_renameButton, m_formatButton, m_ejectButton}) {
        // isHidden tests the button's own flag, so placing works while the screen itself is not
        // shown.
        if (!button->isHidden()) {
            button->move(kButtonSlots[slot++], kButtonTop);
        }
    }
}

void DiskViewController::showRenameField(bool show) {
    m_reNameView->setVisible(show);
    m_dNameLabel->setVisible(!show);
    if (show) {
        // Focus moves into the field so typing goes straight to the new name.
        m_reNameTextField->setFocus();
    }
}

void DiskViewController::showFailure(const QString& message) {
    m_message->setText(message);
}

void DiskViewController::runAction(const std::function<DiskUtility::Outcome()>& action,
                                   const std::function<void(const DiskUtility::Outcome&)>& done) {
    // Clicks and row changes are refused until the posted result comes back, and the old message
    // is cleared first.
    m_isCanClick = false;
    m_message->clear();
    const auto finished = [this, done](const DiskUtility::Outcome& outcome) {
        m_isCanClick = true;
        // A failure always shows its message; a success shows one only when it carries one. done
        // runs in both cases.
        if (!outcome.succeeded || !outcome.message.empty()) {
            showFailure(QString::fromStdString(outcome.message));
        }
        done(outcome);
    };
    // The action runs on the job thread; its outcome is bound into finished and posted to the
    // screen's thread.
    m_actionJob.start([action, finished](const std::stop_token&, const JobRunner::Post& post) {
        post(std::bind_front(finished, action()));
    });
}

void DiskViewController::ejectButtonAction() {
    if (m_isFormat || !m_isCanClick || !m_selectVolumes) {
        return;
    }
    // The targets are worked out now, on the screen's thread, and copied into the job: the node's
    // children, or the node itself.
    const auto targets = DiskOfferRules::ejectTargets(*m_selectVolumes);
    // A device that held nothing mounted sends no unmount notification; rescan all the same.
    runAction([targets] { return DiskAndVolumeInfo::ejectAll(targets); },
              [this](const DiskUtility::Outcome& outcome) {
                  if (outcome.succeeded) {
                      getDiskInfo();
                  }
              });
}

void DiskViewController::renamButtonAction() {
    // Opening the field changes nothing on the device; only OK starts the rename.
    if (m_isFormat || !m_isCanClick) {
        return;
    }
    showRenameField(true);
}

void DiskViewController::okButtonAction() {
    const std::string name = m_reNameTextField->text().toStdString();
    // An empty or one-space name leaves the field open and does nothing.
    if (DiskOfferRules::isIgnoredName(name) || !m_selectVolumes || !m_isCanClick) {
        return;
    }
    // The node is held so the new name lands on the node that was renamed, whatever is selected
    // when the job finishes; on success the name is changed in place rather than by a rescan.
    const auto node = m_selectVolumes;
    const DiskIdentity identity = node->m_identity;
    runAction([identity, name] { return DiskAndVolumeInfo::renameDiskWithGuid(identity, name); },
              [this, node, name](const DiskUtility::Outcome& outcome) {
                  if (outcome.succeeded) {
                      node->volumeName = name;
                      node->m_identity.label = name;
                      reloadTree();
                      m_tree->expandAll();
                      setDetailViewValue();
                  }
                  // The field closes after a failure as well, with the message shown below.
                  showRenameField(false);
              });
}

void DiskViewController::renameCancelButtonAction() {
    // Cleared so the next rename starts from an empty field.
    m_reNameTextField->clear();
    showRenameField(false);
}

void DiskViewController::formatButtonAction() {
    if (m_isFormat || !m_isCanClick || !m_selectVolumes) {
        return;
    }
    // Set while the question is open and while the format runs, so the eject and rename buttons
    // and a second format are refused.
    m_isFormat = true;
    m_formatQuestion = new QMessageBox(
        QMessageBox::Warning, QStringLiteral("Tidewell"),
        QStringLiteral("Do you want to format the hard drive? All the data on the hard drive "
                       "will be lost after format."),
        QMessageBox::NoButton, window());
    m_formatQuestion->setInformativeText(QStringLiteral(" "));
    QPushButton* proceed =
        m_formatQuestion->addButton(QStringLiteral("Continue"), QMessageBox::AcceptRole);
    QPushButton* cancel =
        m_formatQuestion->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // The yes loses every file on the volume, so Enter does not give it.
    m_formatQuestion->setDefaultButton(cancel);
    m_formatQuestion->setEscapeButton(cancel);
    // Window-modal and opened without blocking; the answer arrives through finished.
    m_formatQuestion->setWindowModality(Qt::WindowModal);
    m_formatQuestion->setAttribute(Qt::WA_DeleteOnClose);
    // The box deletes itself on close, so the handler reads the clicked button before dropping the
    // pointer.
    connect(m_formatQuestion, &QMessageBox::finished, this, [this, proceed] {
        const bool yes = m_formatQuestion->clickedButton() == proceed;
        m_formatQuestion = nullptr;
        answerFormatQuestion(yes);
    });
    m_formatQuestion->open();
}

void DiskViewController::answerFormatQuestion(bool proceed) {
    // No, or a selection gone meanwhile, only ends the format state.
    if (!proceed || !m_selectVolumes) {
        m_isFormat = false;
        return;
    }
    const DiskIdentity identity = m_selectVolumes->m_identity;
    // The identity is copied before the job starts, and the format state ends when the outcome is
    // back, whatever it is.
    runAction([identity] { return DiskAndVolumeInfo::reformat(identity); },
              [this](const DiskUtility::Outcome&) { m_isFormat = false; });
}

std::vector<ScreenshotPage> DiskViewController::screenshotPages() {
    const auto showStick = [this] {
        // Raising the generation makes a scan still running drop its result instead of replacing
        // the sample tree.
        ++m_scanGeneration;
        auto disks = DiskSampleTree::disks();
        // disks[1] is the stick; its first child is its one volume.
        auto stick = disks[1]->chrArr[0];
        showScan(std::move(disks), stick, QString());
    };
    return {
        {QStringLiteral("usb-stick"),
         [showStick] {
             showStick();
             // No widget of its own: the page is the screen as just set up.
             return std::unique_ptr<QWidget>();
         }},
        {QStringLiteral("rename"),
         [this, showStick] {
             showStick();
             renamButtonAction();
             m_reNameTextField->setText(QStringLiteral("BACKUP"));
             return std::unique_ptr<QWidget>();
         }},
        {QStringLiteral("system-volume"),
         [this] {
             ++m_scanGeneration;
             auto disks = DiskSampleTree::disks();
             auto root = disks[0]->chrArr[0];
             showScan(std::move(disks), root, QString());
             // An earlier page may have left the rename field open, and filling volume rows does
             // not close it.
             showRenameField(false);
             return std::unique_ptr<QWidget>();
         }},
        {QStringLiteral("format-question"),
         [this, showStick]() -> std::unique_ptr<QWidget> {
             showStick();
             formatButtonAction();
             // The page shows the question on its own; the screen stays as it was.
             std::unique_ptr<QWidget> question(m_formatQuestion);
             // The page takes the box alone: detached from the window, cut off from
             // answerFormatQuestion, and no longer deleting itself on close. The format state is
             // reset so the screen accepts actions again.
             question->setParent(nullptr);
             m_formatQuestion->disconnect(this);
             m_formatQuestion->setAttribute(Qt::WA_DeleteOnClose, false);
             m_formatQuestion = nullptr;
             m_isFormat = false;
             return question;
         }},
    };
}
