#pragma once

#include <string_view>

// Checks on the values that reach another program's command line from a file, a name or a
// user. A value that fails never reaches the program; one that passes still goes after "--"
// where the program takes it, so no value is ever read as an option.
class CommandValues {
public:
    // A reverse-DNS application id of at least three parts: org.example.App.
    static bool isFlatpakAppId(std::string_view id);
    // A snap's name (lower-case letters, digits, hyphens), with an instance key after "_".
    static bool isSnapName(std::string_view name);
    static bool isProcessId(long long pid) { return pid > 0; }
    // A login session id as logind gives it ("2", "c1").
    static bool isSessionId(std::string_view id);
    // An http or https address without blanks or control characters.
    static bool isWebAddress(std::string_view address);
};
