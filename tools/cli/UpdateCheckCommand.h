#pragma once

#include <CLI/CLI.hpp>
#include <string>

// `tidewell-cli update-check [--feed URL] [--json]`: whether a newer release is published,
// with its features.
class UpdateCheckCommand {
public:
    explicit UpdateCheckCommand(CLI::App& app);

private:
    int run() const;

    std::string m_feed;
    bool m_json = false;
};
