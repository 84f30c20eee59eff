/*
 * Turns the number of folders a walk could not read into a message on standard error and status 1,
 * or 0 when there were none.
 */
#include "CliExit.h"

#include "common/RemovalSummary.h"

#include <iostream>

int CliExit::reportUnread(std::uint64_t folders, const char* consequence) {
    if (folders == 0) {
        return 0;
    }
    std::cerr << "tidewell-cli: " << RemovalSummary::counted(folders, "folder", "folders")
              << " could not be read; " << consequence << '\n';
    return 1;
}
