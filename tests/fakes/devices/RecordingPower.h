#pragma once

#include "platform/base/PlatformServices.h"
#include "platform/devices/PowerControl.h"

#include <mutex>
#include <vector>

// Power commands written down instead of run, answered with a fixed outcome. Commands may
// come from a worker thread while the test reads on its own.
class RecordingPower : public PowerControl {
public:
    explicit RecordingPower(Outcome answer = {true, {}}) : m_answer(std::move(answer)) {}

    Outcome run(Action action) override {
        const std::lock_guard lock(m_mutex);
        m_asked.push_back(action);
        return m_answer;
    }
    bool available(Action) override { return true; }
    UniqueFd preventSleep(const std::string&, std::string&) override { return {}; }

    std::size_t askedCount() const {
        const std::lock_guard lock(m_mutex);
        return m_asked.size();
    }
    // Whether action, and only it, was asked for.
    bool askedOnly(Action action) const {
        const std::lock_guard lock(m_mutex);
        return m_asked.size() == 1 && m_asked.front() == action;
    }
    std::vector<Action> asked() const {
        const std::lock_guard lock(m_mutex);
        return m_asked;
    }

    // The current services with this one for the power commands (null: none at all).
    static PlatformServices wired(PowerControl* power) {
        PlatformServices services = PlatformServices::current();
        services.power = power;
        return services;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Action> m_asked;
    Outcome m_answer;
};
