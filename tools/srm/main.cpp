// srm: overwrites files with random data and fixed patterns, then renames, truncates and
// unlinks them. Tidewell's File Shredder runs it once per file,
// with the identities its listing recorded.

#include "FileOverwriter.h"
#include "RandomStream.h"
#include "SecureRemover.h"
#include "SrmOptions.h"
#include "platform/base/OpenFileLimit.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    const auto options = SrmOptions::parse(args, error);
    if (!options) {
        std::cerr << "srm: " << error << '\n';
        return 2;
    }
    // A folder walk holds a descriptor for each level it is in.
    OpenFileLimit::raise();
    try {
        RandomStream random;
        FileOverwriter overwriter(random);
        SecureRemover remover(*options, overwriter, random, std::cout, std::cerr);
        bool allGone = true;
        for (const SrmOptions::Target& target : options->targets) {
            allGone = remover.removePath(target) && allGone;
        }
        return allGone ? 0 : 1;
    } catch (const std::exception& failure) {
        std::cerr << "srm: " << failure.what() << '\n';
        return 1;
    }
}
