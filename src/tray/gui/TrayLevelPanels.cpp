/*
 * Builds the tray panel's commands for making the volume and brightness popovers and for reading
 * the output volume. Each popover gets a relay object, parented to it, that turns the popover's
 * "pointer left" callback into the function the tray panel passed in.
 */
#include "tray/gui/TrayLevelPanels.h"

#include "system/MasterVolume.h"
#include "ui/BrightnessPopover.h"
#include "ui/BrightnessPopoverDelegate.h"
#include "ui/VolumePopover.h"
#include "ui/VolumePopoverDelegate.h"

namespace {

// Passes the panel's "pointer left" on to the tray panel; lives as long as the panel.
class LeaveRelay : public QObject, public VolumePopoverDelegate, public BrightnessPopoverDelegate {
public:
    // Qt deletes the relay together with its parent panel.
    LeaveRelay(QObject* panel, std::function<void()> left)
        : QObject(panel), m_left(std::move(left)) {}
    // Serves as the exit callback of both delegate interfaces, so one relay type works for either
    // popover.
    void mouseExitForPopVC() override { m_left(); }

private:
    std::function<void()> m_left;
};

} // namespace

TrayPanel::Commands TrayLevelPanels::commands() {
    TrayPanel::Commands commands;
    commands.makeVolumePanel = [](QWidget* parent, std::function<void()> left) -> QWidget* {
        auto* panel = new VolumePopover(parent);
        panel->setVolumePopoverDelegate(new LeaveRelay(panel, std::move(left)));
        // Called right after the delegate is set, before the panel is returned to the caller.
        panel->changeSondValue();
        return panel;
    };
    commands.makeBrightnessPanel = [](QWidget* parent, std::function<void()> left) -> QWidget* {
        auto* panel = new BrightnessPopover(parent);
        panel->setBrightnessPopoverDelegate(new LeaveRelay(panel, std::move(left)));
        panel->changeLightValue();
        return panel;
    };
    commands.outputVolume = &MasterVolume::getMasterVolume;
    return commands;
}
