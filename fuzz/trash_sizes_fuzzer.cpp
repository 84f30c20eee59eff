#include "FuzzInput.h"
#include "junk/TrashCompanions.h"
#include "support/TempTree.h"

#include <string>

// A Trash's directorysizes cache, then (after a NUL) the name of the entry that went.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempTree tree;
    const auto parts = FuzzInput(data, size).parts(2);
    const std::string& name = parts[1];
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return 0;
    }
    const auto trash = tree.mkdir("home/.local/share/Trash");
    tree.write("home/.local/share/Trash/directorysizes", parts[0]);
    TrashCompanions::removeFor(trash / "files" / name);
    return 0;
}
