#pragma once

#include "shell/ModuleList.h"

// The one place a module is registered: its row, in sidebar order. Only the composition root
// sees every module; it hands the rows to the shell with install().
class ModuleTable {
public:
    static std::vector<ModuleList::Row> rows();
    static void install() { ModuleList::install(rows()); }
};
