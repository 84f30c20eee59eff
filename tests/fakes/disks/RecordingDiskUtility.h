#pragma once

#include "platform/disks/LsblkDiskUtility.h"

#include <mutex>
#include <string>
#include <vector>

// The real inventory (lsblk on PATH, so a test puts a recorded answer first) with eject,
// rename and format only written down, one call a line: "eject sda1", "rename sda1 [NAME]",
// "format sda1". Every command answers outcome.
class RecordingDiskUtility : public LsblkDiskUtility {
public:
    Outcome eject(const DiskIdentity& device) const override {
        return record("eject " + device.identifier);
    }
    Outcome rename(const DiskIdentity& volume, const std::string& newName) const override {
        return record("rename " + volume.identifier + " [" + newName + "]");
    }
    Outcome format(const DiskIdentity& volume) const override {
        return record("format " + volume.identifier);
    }

    std::vector<std::string> calls() const {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

    Outcome outcome{true, {}};

private:
    Outcome record(std::string call) const {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
        return outcome;
    }

    mutable std::mutex m_mutex;
    mutable std::vector<std::string> m_calls;
};
