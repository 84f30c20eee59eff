#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Tidewell command-line tool", "tidewell-cli"};
    app.set_version_flag("--version", std::string("tidewell-cli ") + TIDEWELL_VERSION);
    CLI11_PARSE(app, argc, argv);
    std::cout << app.help();
    return 0;
}
