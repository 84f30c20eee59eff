#pragma once

#include "shell/ModuleList.h"

class PrivilegedRemoval;

// The one place a module is registered: its row, in sidebar order. Only the composition root
// sees every module; it hands the rows to the shell with install(), and the removal handle
// to every screen that deletes.
class ModuleTable {
public:
    static std::vector<ModuleList::Row> rows(PrivilegedRemoval& removal);
    static void install(PrivilegedRemoval& removal) { ModuleList::install(rows(removal)); }
};
