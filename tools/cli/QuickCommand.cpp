/*
 * Implements `quick`. Without NAME, it reads every switch from QuickActions and prints each name,
 * its on/off state and its availability, either as tab lines or as one JSON object. With NAME, it
 * validates the name and STATE, refuses sleep prevention, and asks QuickActions to set the switch.
 * Bad input returns CliExit::kUsage, and a refused or failed set returns 1, with messages on
 * stderr.
 */
#include "QuickCommand.h"

#include "CliExit.h"
#include "JsonText.h"
#include "tray/QuickActions.h"

#include <iostream>
#include <nlohmann/json.hpp>

QuickCommand::QuickCommand(CLI::App& app) {
    CLI::App* quick = app.add_subcommand("quick", "List or set the tray panel's quick switches");
    quick->add_flag("--json", m_json, "Print a JSON object");
    quick->add_option("NAME", m_name,
                      "A switch: desktop-icons, dark-mode, hidden-files, "
                      "screen-saver, prevent-sleep, do-not-disturb, night-shift "
                      "or dock-autohide");
    quick->add_option("STATE", m_state, "on or off");
    // An empty NAME selects listing. Positionals fill in order, so STATE cannot be given without
    // NAME.
    quick->callback([this] { throw CliExit(m_name.empty() ? list() : set()); });
}

int QuickCommand::list() const {
    nlohmann::ordered_json switches = nlohmann::ordered_json::array();
    for (const QuickSwitchState& state : QuickActions().readAll()) {
        const std::string name(QuickActions::name(state.id));
        const char* on = state.on ? "on" : "off";
        if (m_json) {
            switches.push_back({{"name", name}, {"state", on}, {"available", state.available}});
        } else {
            // An unavailable switch still prints its state, followed by an extra "unavailable"
            // column.
            std::cout << name << '\t' << on << (state.available ? "" : "\tunavailable") << '\n';
        }
    }
    if (m_json) {
        std::cout << JsonText::dump({{"switches", switches}}) << '\n';
    }
    return 0;
}

int QuickCommand::set() const {
    const std::optional<QuickSwitchId> id = QuickActions::fromName(m_name);
    if (!id) {
        std::cerr << "tidewell-cli: no quick switch " << m_name
                  << " (tidewell-cli quick --help lists them)\n";
        return CliExit::kUsage;
    }
    // Matching is exact, so "ON" or "true" is rejected.
    if (m_state != "on" && m_state != "off") {
        std::cerr << "tidewell-cli: say on or off: tidewell-cli quick " << m_name << " on|off\n";
        return CliExit::kUsage;
    }
    if (*id == QuickSwitchId::SleepPrevention) {
        std::cerr << "tidewell-cli: sleep prevention lasts only while Tidewell runs; switch it "
                     "in the tray panel\n";
        return 1;
    }
    // set answers an error message on failure and nothing on success.
    if (const std::optional<std::string> error = QuickActions().set(*id, m_state == "on")) {
        std::cerr << "tidewell-cli: " << *error << '\n';
        return 1;
    }
    std::cout << m_name << '\t' << m_state << '\n';
    return 0;
}
