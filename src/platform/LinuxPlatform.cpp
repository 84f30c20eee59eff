#include "platform/LinuxPlatform.h"

#include "platform/LinuxAppUninstaller.h"
#include "platform/LinuxFileRemover.h"
#include "platform/LinuxOwnerResolver.h"
#include "platform/LinuxPowerControl.h"
#include "platform/LinuxSystemVersionSource.h"
#include "platform/LsblkDiskUtility.h"
#include "platform/OpenFileLimit.h"
#include "platform/PulseAudioOutput.h"
#include "platform/RemovalHelperProcess.h"
#include "platform/ResourceFolder.h"
#include "platform/SysfsBacklights.h"
#include "platform/UserLanguages.h"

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

void LinuxPlatform::install() {
    OpenFileLimit::raise();
    PlatformServices::install(services());
}
