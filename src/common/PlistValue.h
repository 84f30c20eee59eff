#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// One property-list value (XML or binary plist), as a plain C++ value: settings, release
// descriptions, catalogues and disk dictionaries are read and written through it.
// Dictionaries keep the order of their keys so a rewritten file keeps its layout.
class PlistValue {
public:
    using Array = std::vector<PlistValue>;
    using Dict = std::vector<std::pair<std::string, PlistValue>>;
    using Data = std::vector<std::uint8_t>;
    // Seconds since 2001-01-01 00:00:00 UTC, the property-list epoch.
    struct Date {
        double secondsSince2001 = 0;
        bool operator==(const Date&) const = default;
    };

    PlistValue() = default;
    PlistValue(bool value) : m_value(value) {}
    PlistValue(int value) : m_value(std::int64_t{value}) {}
    PlistValue(std::int64_t value) : m_value(value) {}
    PlistValue(double value) : m_value(value) {}
    PlistValue(const char* value) : m_value(std::string(value)) {}
    PlistValue(std::string value) : m_value(std::move(value)) {}
    PlistValue(Data value) : m_value(std::move(value)) {}
    PlistValue(Date value) : m_value(value) {}
    PlistValue(Array value) : m_value(std::move(value)) {}
    PlistValue(Dict value) : m_value(std::move(value)) {}

    static PlistValue dict() { return PlistValue(Dict{}); }
    static PlistValue array() { return PlistValue(Array{}); }

    // Parses XML or binary property-list bytes; nothing when they are not a property list.
    static std::optional<PlistValue> parse(std::string_view bytes);
    // Reads and parses a file; nothing when it is missing, unreadable or not a property list.
    static std::optional<PlistValue> fromFile(const std::filesystem::path& path);

    std::string toXml() const;
    // Writes the XML form to a temporary file beside path and renames it into place, so a
    // reader never sees half a file. False when the folder is not writable.
    bool writeXml(const std::filesystem::path& path) const;

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isBool() const { return std::holds_alternative<bool>(m_value); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(m_value); }
    bool isReal() const { return std::holds_alternative<double>(m_value); }
    bool isString() const { return std::holds_alternative<std::string>(m_value); }
    bool isData() const { return std::holds_alternative<Data>(m_value); }
    bool isDate() const { return std::holds_alternative<Date>(m_value); }
    bool isArray() const { return std::holds_alternative<Array>(m_value); }
    bool isDict() const { return std::holds_alternative<Dict>(m_value); }

    // Lenient readers, as the settings readers use them: a missing or odd value reads as
    // false, 0 or the empty string. Integers also read from a string holding one.
    bool toBool() const;
    std::int64_t toInteger() const;
    double toReal() const;
    std::string toString() const;

    // Exact accessors: nothing (or null) when the value has another type.
    const std::string* string() const { return std::get_if<std::string>(&m_value); }
    const Array* arrayItems() const { return std::get_if<Array>(&m_value); }
    const Dict* dictItems() const { return std::get_if<Dict>(&m_value); }
    const Data* data() const { return std::get_if<Data>(&m_value); }
    const Date* date() const { return std::get_if<Date>(&m_value); }

    // Dictionary look-up; null when this is not a dictionary or has no such key.
    const PlistValue* find(std::string_view key) const;
    // Sets (or adds, at the end) a key; turns a non-dictionary into an empty dictionary first.
    void set(std::string_view key, PlistValue value);
    void append(PlistValue value);

    bool operator==(const PlistValue&) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Data, Date, Array, Dict>
        m_value;
};
