#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// JSON output that keeps every file name. Linux names are bytes and need not be UTF-8: valid
// UTF-8 is written as it stands, and each byte that is not part of valid UTF-8 is written as
// the escape \udcXX (XX the byte), as Python's "surrogateescape" does, so that
// os.fsencode(json.loads(text)) gives the exact bytes back.
class JsonText {
public:
    // The compact text of a JSON value whose strings may hold such names.
    static std::string dump(const nlohmann::ordered_json& value);
    // A string as a JSON string literal, quotes included.
    static std::string quoted(std::string_view bytes);
};
