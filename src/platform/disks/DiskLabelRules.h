#pragma once

#include <string>

// What each kind of file system accepts as a label. A label is refused whole, never cut.
class DiskLabelRules {
public:
    // Empty when fsType takes label as it is; else why not, for the user.
    static std::string check(const std::string& fsType, const std::string& label);
};
