#include "platform/LinuxPlatform.h"

#include "platform/LinuxFileRemover.h"
#include "platform/LinuxSystemVersionSource.h"
#include "platform/RemovalHelperProcess.h"
#include "platform/ResourceFolder.h"
#include "platform/UserLanguages.h"

PlatformServices LinuxPlatform::services() {
    static const LinuxSystemVersionSource systemVersion;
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
    return services;
}

void LinuxPlatform::install() {
    PlatformServices::install(services());
}
