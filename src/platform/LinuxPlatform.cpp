/*
 * Builds the Linux service objects that the shared code uses, and installs them. Objects with
 * state are function-local statics, so every call to services() hands out pointers to the same
 * instances. The privileged helper is a factory instead, returning a new RemovalHelperProcess on
 * each call. install() raises the open-file limit before wiring the services, then returns the
 * file remover it installed.
 */
#include "platform/LinuxPlatform.h"

#include "platform/apps/LinuxAppUninstaller.h"
#include "platform/apps/LinuxOwnerResolver.h"
#include "platform/base/LinuxSystemVersionSource.h"
#include "platform/base/OpenFileLimit.h"
#include "platform/base/ResourceFolder.h"
#include "platform/desktop/UserLanguages.h"
#include "platform/devices/LinuxPowerControl.h"
#include "platform/devices/PulseAudioOutput.h"
#include "platform/devices/SysfsBacklights.h"
#include "platform/disks/LsblkDiskUtility.h"
#include "platform/removal/LinuxFileRemover.h"
#include "platform/removal/RemovalHelperProcess.h"

PlatformServices LinuxPlatform::services() {
    static const LinuxSystemVersionSource systemVersion;
    static LinuxOwnerResolver ownerResolver;
    static LinuxAppUninstaller appUninstaller;
    static const LsblkDiskUtility diskUtility;
    static LinuxPowerControl power;
    static PulseAudioOutput audioOutput;
    static SysfsBacklights displayBrightness;
    PlatformServices services;
    services.fileRemover = &LinuxFileRemover::shared();
    // Each call yields a helper that has not been started; its owner decides when to start it.
    services.privilegedHelper = [] {
        return std::make_unique<RemovalHelperProcess>();
    };
    services.systemVersion = &systemVersion;
    services.settingsFile = [] {
        return ResourceFolder::dataFile("StringMessage.plist");
    };
    services.firstLanguage = [] {
        return UserLanguages::first();
    };
    services.ownerResolver = &ownerResolver;
    services.appUninstaller = &appUninstaller;
    services.diskUtility = &diskUtility;
    services.power = &power;
    services.audioOutput = &audioOutput;
    services.displayBrightness = &displayBrightness;
    return services;
}

FileRemover& LinuxPlatform::install() {
    OpenFileLimit::raise();
    // The remover is read from the same value that was installed, so the caller gets exactly the
    // installed one.
    const PlatformServices wired = services();
    PlatformServices::install(wired);
    return *wired.fileRemover;
}
