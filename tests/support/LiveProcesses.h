#pragma once

#include "support/SpawnedChild.h"
#include "support/TempTree.h"

#include <filesystem>
#include <memory>
#include <string>

// A fixture whose system root shows the machine's real processes, and whose one desktop
// application, org.tidewell.Probe, is a private copy of sleep: no other process of the
// machine passes for it.
struct LiveProcesses {
    explicit LiveProcesses(const std::string& name = "Probe") {
        tree.symlink("/proc", "sysroot/proc");
        program = tree.root() / "opt/probe/probe-app";
        std::filesystem::create_directories(program.parent_path());
        std::filesystem::copy_file("/bin/sleep", program);
        entry = tree.write("sysroot/usr/share/applications/org.tidewell.Probe.desktop",
                           "[Desktop Entry]\nType=Application\nName=" + name +
                               "\nIcon=probe\nExec=" + program.string() + " 60\n");
    }
    // The application, started; it ends with the object.
    std::unique_ptr<SpawnedChild> start() const {
        return std::make_unique<SpawnedChild>(std::map<std::string, std::string>{},
                                              std::vector<std::string>{program.string(), "60"});
    }

    TempTree tree;
    std::filesystem::path program;
    std::filesystem::path entry;
};
