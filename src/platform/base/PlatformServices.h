#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class AppUninstaller;
class AudioOutput;
class DiskUtility;
class DisplayBrightness;
class FileRemover;
class OwnerResolver;
class PowerControl;
class PrivilegedHelper;
class SystemVersionSource;

// The concrete adapters the shared code works through. The program wires them once at start
// (LinuxPlatform::install()); tests wire fixtures or fakes. Shared code never constructs a
// Linux class itself, so it can be tested without the machine it runs on.
struct PlatformServices {
    FileRemover* fileRemover = nullptr;
    // Makes the helper that removes with administrator rights (one per rights holder).
    std::function<std::unique_ptr<PrivilegedHelper>()> privilegedHelper;
    const SystemVersionSource* systemVersion = nullptr;
    // Where the settings file is; asked on every use, as the resource folder may move.
    std::function<std::filesystem::path()> settingsFile;
    // The user's first preferred interface language ("de", "pt_BR", ...).
    std::function<std::string()> firstLanguage;
    // Who installed an application, and the one who removes it again.
    OwnerResolver* ownerResolver = nullptr;
    AppUninstaller* appUninstaller = nullptr;
    // The disks, their volumes, and eject, rename and format.
    const DiskUtility* diskUtility = nullptr;
    // Shut down, sleep, restart, log out and the sleep inhibitor.
    PowerControl* power = nullptr;
    // The default sound output, and the displays' backlights.
    AudioOutput* audioOutput = nullptr;
    DisplayBrightness* displayBrightness = nullptr;

    // Wires the services for the whole process and returns the ones wired before. Call it
    // before any thread uses them.
    static PlatformServices install(PlatformServices services);
    // The wired services; ends the program with a message when nothing was wired.
    static const PlatformServices& current();
};
