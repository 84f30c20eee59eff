/*
 * Converts between the PlistValue tree and libplist nodes in both directions, which is how plists
 * are read from bytes or files and written out as XML. Reading walks a libplist node recursively
 * through fromNode, dictFromNode and arrayFromNode, copying every value out so the libplist tree
 * can be freed at once. Writing builds a fresh node tree with toNode and serialises it, and
 * writeXml replaces the target file through a temporary file in the same folder. The remaining
 * members read a value as another kind, giving fixed answers for kinds that do not convert, and
 * edit dictionaries and arrays in place.
 */
#include "common/PlistValue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct PlistDeleter {
    // plist_free releases the node together with every child below it.
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistHandle = std::unique_ptr<void, PlistDeleter>;

// libplist hands out malloc'ed strings.
std::string takeString(char* text) {
    // A null pointer reads as empty, and freeing null does nothing.
    std::string result = text != nullptr ? text : "";
    std::free(text);
    return result;
}

PlistValue fromNode(plist_t node);

PlistValue dictFromNode(plist_t node) {
    PlistValue::Dict items;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter, &key, &item);
        // A null item marks the end of the dictionary; any key handed out with it is still freed.
        if (item == nullptr) {
            std::free(key);
            break;
        }
        // Entries keep libplist's iteration order, and takeString frees the key's malloc'ed copy.
        items.emplace_back(takeString(key), fromNode(item));
    }
    std::free(iter);
    return PlistValue(std::move(items));
}

PlistValue arrayFromNode(plist_t node) {
    PlistValue::Array items;
    const uint32_t count = plist_array_get_size(node);
    items.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        items.push_back(fromNode(plist_array_get_item(node, i)));
    }
    return PlistValue(std::move(items));
}

PlistValue fromNode(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return PlistValue(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return PlistValue(static_cast<std::int64_t>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return PlistValue(value);
    }
    case PLIST_STRING: {
        // libplist's copying getter aborts on a string holding a NUL, so the bytes are taken
        // as they are, up to the first NUL.
        uint64_t length = 0;
        const char* value = plist_get_string_ptr(node, &length);
        return PlistValue(value != nullptr ? std::string(value, ::strnlen(value, length)) : "");
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        PlistValue::Data data(bytes, bytes + length);
        std::free(bytes);
        return PlistValue(std::move(data));
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        // Seconds and microseconds combine into one double: 10 seconds and 500000 microseconds
        // give 10.5.
        return PlistValue(PlistValue::Date{seconds + micros / 1e6});
    }
    case PLIST_ARRAY:
        return arrayFromNode(node);
    case PLIST_DICT:
        return dictFromNode(node);
    default:
        // Any other node type becomes a default-constructed PlistValue.
        return {};
    }
}

plist_t toNode(const PlistValue& value) {
    if (value.isBool()) {
        return plist_new_bool(value.toBool() ? 1 : 0);
    }
    if (value.isInteger()) {
        return plist_new_uint(static_cast<uint64_t>(value.toInteger()));
    }
    if (value.isReal()) {
        return plist_new_real(value.toReal());
    }
    if (const auto* text = value.string()) {
        // c_str stops at the first NUL, which matches the read side, since it also keeps only the
        // bytes before a NUL.
        return plist_new_string(text->c_str());
    }
    if (const auto* data = value.data()) {
        return plist_new_data(reinterpret_cast<const char*>(data->data()), data->size());
    }
    if (const auto* date = value.date()) {
        // libplist takes whole seconds as 32 bits: a date beyond them (or not a number, from
        // a damaged file) is written as the nearest one it can hold.
        const double clamped =
            std::isnan(date->secondsSince2001)
                ? 0.0
                : std::clamp(date->secondsSince2001, double{std::numeric_limits<int32_t>::min()},
                             double{std::numeric_limits<int32_t>::max()});
        const auto seconds = static_cast<int32_t>(clamped);
        // Truncation toward zero splits the value: 12.25 gives 12 and 250000, while -1.5 gives -1
        // and -500000.
        const auto micros = static_cast<int32_t>((clamped - seconds) * 1e6);
        return plist_new_date(seconds, micros);
    }
    if (const auto* items = value.arrayItems()) {
        plist_t node = plist_new_array();
        for (const auto& item : *items) {
            // plist_array_append_item takes ownership of the child node, so the child is freed
            // together with the array.
            plist_array_append_item(node, toNode(item));
        }
        return node;
    }
    // A value of none of the kinds above, the default value included, is written as a dictionary,
    // which stays empty unless the value holds dict items.
    plist_t node = plist_new_dict();
    if (const auto* items = value.dictItems()) {
        for (const auto& [key, item] : *items) {
            plist_dict_set_item(node, key.c_str(), toNode(item));
        }
    }
    return node;
}

} // namespace

std::optional<PlistValue> PlistValue::parse(std::string_view bytes) {
    // libplist takes a 32-bit length, so both larger input and empty input are refused before any
    // call.
    if (bytes.empty() || bytes.size() > UINT32_MAX) {
        return std::nullopt;
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (root == nullptr) {
        return std::nullopt;
    }
    // The handle frees the parsed tree on every way out of the function.
    PlistHandle owner(root);
    if (plist_is_binary(bytes.data(), static_cast<uint32_t>(bytes.size())) != 0) {
        // libplist aborts when asked for a binary list's key that holds a NUL; its XML form
        // read back has none, so a binary file is read through that (dates keep whole
        // seconds, as in XML).
        char* xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(root, &xml, &length);
        plist_t normalised = nullptr;
        if (xml != nullptr) {
            plist_from_xml(xml, length, &normalised);
        }
        plist_to_xml_free(xml);
        if (normalised == nullptr) {
            return std::nullopt;
        }
        // reset frees the tree read from the binary form and keeps the tree read back from XML in
        // its place.
        owner.reset(normalised);
    }
    return fromNode(owner.get());
}

std::optional<PlistValue> PlistValue::fromFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The whole file is read into memory and parsed as one buffer; a file that cannot be opened
    // gives nothing.
    if (!in) {
        return std::nullopt;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parse(bytes);
}

std::string PlistValue::toXml() const {
    PlistHandle root(toNode(*this));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    std::string result(xml != nullptr ? xml : "", length);
    plist_to_xml_free(xml);
    return result;
}

bool PlistValue::writeXml(const fs::path& path) const {
    // The temporary sits beside the target, for example ".settings.plist.XXXXXX", so the final
    // rename stays within one folder and replaces the file in one step.
    std::string name = path.filename().string();
    name.insert(0, 1, '.');
    name += ".XXXXXX";
    std::string temporary = (path.parent_path() / name).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    const std::string xml = toXml();
    // A short write counts as a failure, and no retry is made.
    bool ok = ::write(fd, xml.data(), xml.size()) == static_cast<ssize_t>(xml.size());
    // Each call comes before the &&, so fsync and close still run after a failed write.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    std::error_code error;
    if (ok) {
        // mkstemp makes the file private; a settings file is as readable as its folder.
        fs::permissions(temporary,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read,
                        error);
        // rename sets or clears error, so it alone decides ok; a failed permission change does not
        // stop the write.
        fs::rename(temporary, path, error);
        ok = !error;
    }
    if (!ok) {
        // On any failure the temporary is deleted and the target is left as it was.
        fs::remove(temporary, error);
    }
    return ok;
}

bool PlistValue::toBool() const {
    if (const auto* value = std::get_if<bool>(&m_value)) {
        return *value;
    }
    // Apart from a stored bool, only a nonzero integer reads as true; anything else reads as
    // false.
    return isInteger() && toInteger() != 0;
}

std::int64_t PlistValue::toInteger() const {
    if (const auto* value = std::get_if<std::int64_t>(&m_value)) {
        return *value;
    }
    if (const auto* value = std::get_if<double>(&m_value)) {
        // A damaged file may hold a real no integer can: not a number reads as 0, a real
        // beyond the range as its end.
        constexpr double kTwoTo63 = 9223372036854775808.0;
        if (std::isnan(*value)) {
            return 0;
        }
        // For example, 2.9 gives 2 by truncation, 1e19 gives INT64_MAX and -1e19 gives INT64_MIN.
        if (*value >= kTwoTo63) {
            return std::numeric_limits<std::int64_t>::max();
        }
        return *value < -kTwoTo63 ? std::numeric_limits<std::int64_t>::min()
                                  : static_cast<std::int64_t>(*value);
    }
    if (const auto* text = string()) {
        // strtoll reads a leading decimal number: "42abc" gives 42, text with no digits gives 0,
        // and an out-of-range number saturates.
        return std::strtoll(text->c_str(), nullptr, 10);
    }
    return 0;
}

double PlistValue::toReal() const {
    if (const auto* value = std::get_if<double>(&m_value)) {
        return *value;
    }
    return isInteger() ? static_cast<double>(toInteger()) : 0.0;
}

std::string PlistValue::toString() const {
    const auto* text = string();
    return text != nullptr ? *text : std::string();
}

const PlistValue* PlistValue::find(std::string_view key) const {
    // A linear search that answers the first entry with the key; a value that is not a dictionary
    // finds nothing.
    if (const auto* items = dictItems()) {
        for (const auto& [name, value] : *items) {
            if (name == key) {
                return &value;
            }
        }
    }
    return nullptr;
}

void PlistValue::set(std::string_view key, PlistValue value) {
    // Any value that is not a dictionary is replaced by an empty one, and its old content is
    // dropped.
    if (!isDict()) {
        m_value = Dict{};
    }
    auto& items = std::get<Dict>(m_value);
    for (auto& [name, existing] : items) {
        // An existing key keeps its place and takes the new value, while a new key goes to the
        // end.
        if (name == key) {
            existing = std::move(value);
            return;
        }
    }
    items.emplace_back(std::string(key), std::move(value));
}

void PlistValue::append(PlistValue value) {
    // A value that is not an array is likewise replaced by an empty array first.
    if (!isArray()) {
        m_value = Array{};
    }
    std::get<Array>(m_value).push_back(std::move(value));
}
