/*
 * Gives the status view factories for the volume and brightness panels and a way to read the
 * output volume. Each panel gets a LeaveRelay as its delegate, which calls the callback the caller
 * passes when the pointer leaves.
 */
#include "TrayLevelPanels.h"

#include "status/LightVCDelegate.h"
#include "status/LightViewController.h"
#include "status/MasterVolume.h"
#include "status/SonderVCDelegate.h"
#include "status/SonderViewController.h"

namespace {

// Passes the panel's "pointer left" on to the tray panel; lives as long as the panel.
class LeaveRelay : public QObject, public SonderVCDelegate, public LightVCDelegate {
public:
    // Parented to the panel, so Qt deletes the relay together with the panel.
    LeaveRelay(QObject* panel, std::function<void()> left)
        : QObject(panel), m_left(std::move(left)) {}
    void mouseExitForPopVC() override { m_left(); }

private:
    std::function<void()> m_left;
};

} // namespace

StatusView::Commands TrayLevelPanels::commands() {
    StatusView::Commands commands;
    commands.makeVolumePanel = [](QWidget* parent, std::function<void()> left) -> QWidget* {
        auto* panel = new SonderViewController(parent);
        panel->setSonderVCDelegate(new LeaveRelay(panel, std::move(left)));
        panel->changeSondValue();
        return panel;
    };
    commands.makeBrightnessPanel = [](QWidget* parent, std::function<void()> left) -> QWidget* {
        auto* panel = new LightViewController(parent);
        panel->setLightVCDelegate(new LeaveRelay(panel, std::move(left)));
        panel->changeLightValue();
        return panel;
    };
    // The volume is read through MasterVolume::getMasterVolume whenever the view asks.
    commands.outputVolume = &MasterVolume::getMasterVolume;
    return commands;
}
