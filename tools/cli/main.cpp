#include "AppsCommand.h"
#include "AppsRunningCommand.h"
#include "BrowsersCommand.h"
#include "CliExit.h"
#include "DisksCommand.h"
#include "DuplicatesCommand.h"
#include "JunkCommand.h"
#include "LargeCommand.h"
#include "QuickCommand.h"
#include "ShredCommand.h"
#include "SizeCommand.h"
#include "StartupCommand.h"
#include "StatusCommand.h"
#include "UpdateCheckCommand.h"
#include "common/PrivilegedRemoval.h"
#include "platform/LinuxPlatform.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace {

// The command line stopped where a subcommand was needed: say where the choices are listed.
int missingSubcommand(const CLI::App& app) {
    std::string named = "tidewell-cli";
    const CLI::App* chosen = &app;
    while (!chosen->get_subcommands().empty()) {
        chosen = chosen->get_subcommands().front();
        named += " " + chosen->get_name();
    }
    std::cerr << "tidewell-cli: a subcommand is missing (" << named << " --help lists them)\n";
    return CliExit::kUsage;
}

} // namespace

int main(int argc, char** argv) {
    PrivilegedRemoval removal(LinuxPlatform::install());
    CLI::App app{"Tidewell command-line tool", "tidewell-cli"};
    app.set_version_flag("--version", std::string("tidewell-cli ") + TIDEWELL_VERSION);
    // At most one; none is reported below, after an unknown word has had its own message.
    app.require_subcommand(0, 1);
    const SizeCommand size(app);
    const JunkCommand junk(app, removal);
    const DuplicatesCommand duplicates(app);
    const AppsCommand apps(app, removal);
    const ShredCommand shred(app, removal);
    const LargeCommand large(app);
    const BrowsersCommand browsers(app, removal);
    const StartupCommand startup(app, removal);
    const DisksCommand disks(app);
    const StatusCommand status(app);
    const AppsRunningCommand appsRunning(app);
    const QuickCommand quick(app);
    const UpdateCheckCommand updateCheck(app);
    try {
        app.parse(argc, argv);
    } catch (const CliExit& exit) {
        return exit.code;
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return CliExit::kUsage;
    }
    // Every complete command ends in its callback; reaching here means one was left unsaid.
    return missingSubcommand(app);
}
