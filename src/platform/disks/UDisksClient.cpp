/*
 * Drives the udisks2 daemon over the system bus with sd-bus. Session::open connects and lists the
 * daemon's objects once with GetManagedObjects, decoding the reply through readObjects,
 * readProperties and readVariant into Object values that later lookups search by path or device
 * node. Each public operation opens its own Session and runs recheck against the caller's
 * DiskIdentity before any method call goes through Session::call, which turns a failure into a
 * reason string. The object list is a snapshot, so eject opens a second Session after unmounting
 * to see the daemon's new state.
 */
#include "platform/disks/UDisksClient.h"

#include "platform/base/SdBus.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <variant>
#include <vector>

namespace {

// The daemon's bus name and interface names. Each Object keys its property maps by these interface
// names.
constexpr const char* kService = "org.freedesktop.UDisks2";
constexpr const char* kBlock = "org.freedesktop.UDisks2.Block";
constexpr const char* kDrive = "org.freedesktop.UDisks2.Drive";
constexpr const char* kFilesystem = "org.freedesktop.UDisks2.Filesystem";
constexpr const char* kPartition = "org.freedesktop.UDisks2.Partition";
constexpr const char* kLoop = "org.freedesktop.UDisks2.Loop";
constexpr const char* kAta = "org.freedesktop.UDisks2.Drive.Ata";
// Long enough for a password prompt; a format of a large volume takes longer still.
constexpr std::uint64_t kCallTimeout = 120ull * 1000 * 1000;
// sd-bus takes timeouts in microseconds, so this is one hour, against 120 s for other calls and 5
// s for the listing.
constexpr std::uint64_t kFormatTimeout = 3600ull * 1000 * 1000;
// Listing the daemon's objects asks nobody for anything; a daemon that takes longer is stuck.
constexpr std::uint64_t kListTimeout = 5ull * 1000 * 1000;

using Value =
    std::variant<std::monostate, std::string, std::uint64_t, bool, std::vector<std::string>>;
using Properties = std::map<std::string, Value>;

// One object of the daemon: its interfaces and their properties.
struct Object {
    std::string path;
    // Keyed by interface name, each entry holding that interface's properties as readProperties
    // decoded them.
    std::map<std::string, Properties> interfaces;

    bool has(const char* interface) const { return interfaces.count(interface) > 0; }
    // Yields T{} when the interface or property is missing or holds another type. An absent bool
    // reads false, an absent Size reads 0 and an absent string reads empty, and recheck and eject
    // rely on these defaults.
    template <typename T> T get(const char* interface, const char* name) const {
        const auto found = interfaces.find(interface);
        if (found == interfaces.end()) {
            return T{};
        }
        const auto property = found->second.find(name);
        if (property == found->second.end() || !std::holds_alternative<T>(property->second)) {
            return T{};
        }
        return std::get<T>(property->second);
    }
};

using SdBus::errnoText;

DiskUtility::Outcome failed(std::string message) {
    return {false, std::move(message)};
}

// A byte-string property ("ay") without its closing NUL.
std::string readBytes(sd_bus_message* message) {
    const void* data = nullptr;
    std::size_t size = 0;
    if (sd_bus_message_read_array(message, 'y', &data, &size) < 0 || data == nullptr) {
        return {};
    }
    std::string bytes(static_cast<const char*>(data), size);
    // Strips every trailing NUL, so the bytes of /dev/sdb1 followed by a NUL come out as /dev/sdb1
    // and compare equal to a plain string.
    while (!bytes.empty() && bytes.back() == '\0') {
        bytes.pop_back();
    }
    return bytes;
}

// Reads one variant of the few types used here; skips any other.
Value readVariant(sd_bus_message* message) {
    char type = 0;
    const char* contents = nullptr;
    // contents is the signature inside the variant, such as aay for MountPoints. A failed peek
    // leaves the value as monostate.
    if (sd_bus_message_peek_type(message, &type, &contents) < 0 || contents == nullptr) {
        return {};
    }
    const std::string signature = contents;
    Value value;
    // Only these six signatures are decoded, and object paths (o) are kept as strings. Any other
    // variant is skipped whole, so the cursor still moves on to the next dict entry.
    if (signature == "s" || signature == "o" || signature == "ay" || signature == "aay" ||
        signature == "t" || signature == "b") {
        sd_bus_message_enter_container(message, 'v', contents);
        if (signature == "s" || signature == "o") {
            const char* text = nullptr;
            sd_bus_message_read_basic(message, signature[0], &text);
            value = std::string(text != nullptr ? text : "");
        } else if (signature == "t") {
            std::uint64_t number = 0;
            sd_bus_message_read_basic(message, 't', &number);
            value = number;
        } else if (signature == "b") {
            int flag = 0;
            sd_bus_message_read_basic(message, 'b', &flag);
            value = flag != 0;
        } else if (signature == "ay") {
            value = readBytes(message);
        } else {
            std::vector<std::string> list;
            sd_bus_message_enter_container(message, 'a', "ay");
            // Reads inner byte arrays until the array is exhausted, such as every mount point of a
            // file system.
            while (sd_bus_message_peek_type(message, nullptr, nullptr) > 0) {
                list.push_back(readBytes(message));
            }
            sd_bus_message_exit_container(message);
            value = std::move(list);
        }
        sd_bus_message_exit_container(message);
    } else {
        sd_bus_message_skip(message, "v");
    }
    return value;
}

Properties readProperties(sd_bus_message* message) {
    Properties properties;
    sd_bus_message_enter_container(message, 'a', "{sv}");
    // Each dict entry is a name and then a variant. A missing name is stored under the empty key,
    // and a repeated name keeps its last value.
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
        const char* name = nullptr;
        sd_bus_message_read(message, "s", &name);
        properties[name != nullptr ? name : ""] = readVariant(message);
        sd_bus_message_exit_container(message);
    }
    sd_bus_message_exit_container(message);
    return properties;
}

std::vector<Object> readObjects(sd_bus_message* message) {
    std::vector<Object> objects;
    // The reply nests object path, interface and property name down to a variant, and this walks
    // that nesting one level per loop.
    sd_bus_message_enter_container(message, 'a', "{oa{sa{sv}}}");
    while (sd_bus_message_enter_container(message, 'e', "oa{sa{sv}}") > 0) {
        const char* path = nullptr;
        sd_bus_message_read(message, "o", &path);
        Object object{path != nullptr ? path : "", {}};
        sd_bus_message_enter_container(message, 'a', "{sa{sv}}");
        while (sd_bus_message_enter_container(message, 'e', "sa{sv}") > 0) {
            const char* interface = nullptr;
            sd_bus_message_read(message, "s", &interface);
            object.interfaces[interface != nullptr ? interface : ""] = readProperties(message);
            sd_bus_message_exit_container(message);
        }
        // The first exit leaves the interface array and the second leaves the object's dict entry,
        // so the next enter finds the following object.
        sd_bus_message_exit_container(message);
        sd_bus_message_exit_container(message);
        objects.push_back(std::move(object));
    }
    return objects;
}

std::string lower(std::string text) {
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A connection to the daemon and its objects as they are now.
class Session {
public:
    // The reason when the daemon cannot be reached; empty on success.
    std::string open() {
        sd_bus* raw = nullptr;
        if (const int result = sd_bus_open_system(&raw); result < 0) {
            return "udisks2 is not available: " + errnoText(result);
        }
        m_bus.reset(raw);
        // Lets the daemon ask the user for a password through polkit instead of refusing outright.
        sd_bus_set_allow_interactive_authorization(m_bus.get(), 1);
        // Becomes the bus's default timeout, which the GetManagedObjects call below uses. Later
        // calls pass their own timeout to sd_bus_call.
        sd_bus_set_method_call_timeout(m_bus.get(), kListTimeout);
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        const int result = sd_bus_call_method(m_bus.get(), kService, "/org/freedesktop/UDisks2",
                                              "org.freedesktop.DBus.ObjectManager",
                                              "GetManagedObjects", &error, &reply, "");
        std::string reason;
        if (result < 0) {
            reason = "udisks2 is not available: " +
                     (error.message != nullptr ? std::string(error.message) : errnoText(result));
        } else {
            // This snapshot is all that later lookups on this session see, and it is not read
            // again.
            m_objects = readObjects(reply);
        }
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        return reason;
    }

    const Object* find(const std::string& path) const {
        for (const auto& object : m_objects) {
            if (object.path == path) {
                return &object;
            }
        }
        return nullptr;
    }

    const Object* blockOf(const std::string& deviceNode) const {
        for (const auto& object : m_objects) {
            // Either node name the user saw, Device or PreferredDevice, finds the block, and the
            // first match wins.
            if (object.has(kBlock) &&
                (object.get<std::string>(kBlock, "Device") == deviceNode ||
                 object.get<std::string>(kBlock, "PreferredDevice") == deviceNode)) {
                return &object;
            }
        }
        return nullptr;
    }

    // The whole-disk block of a block: the partition table holding it, or itself.
    const Object* wholeOf(const Object& block) const {
        // A partition resolves to its Table object. When that table is not listed, the block
        // itself comes back, as for a whole disk, and eject uses this to tell a whole disk from a
        // volume.
        if (block.has(kPartition)) {
            if (const Object* table = find(block.get<std::string>(kPartition, "Table"))) {
                return table;
            }
        }
        return &block;
    }

    // Every mounted file system on the same disk as block.
    std::vector<const Object*> mountedOnDisk(const Object& block) const {
        std::vector<const Object*> mounted;
        const Object* whole = wholeOf(block);
        for (const auto& object : m_objects) {
            // Comparing whole-disk pointers works because every pointer here points into the same
            // m_objects. A file system counts only with at least one mount point.
            if (object.has(kFilesystem) && wholeOf(object) == whole &&
                !object.get<std::vector<std::string>>(kFilesystem, "MountPoints").empty()) {
                mounted.push_back(&object);
            }
        }
        return mounted;
    }

    // Calls a method whose arguments are written by addArguments; empty on success.
    template <typename AddArguments>
    std::string call(const Object& object, const char* interface, const char* method,
                     std::uint64_t timeout, AddArguments addArguments) {
        sd_bus_message* raw = nullptr;
        int result = sd_bus_message_new_method_call(m_bus.get(), &raw, kService,
                                                    object.path.c_str(), interface, method);
        SdBus::Message request(raw);
        // Each step runs only if the one before succeeded, so result holds the first failure,
        // whether building the message, adding arguments or making the call.
        if (result >= 0) {
            result = addArguments(request.get());
        }
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        if (result >= 0) {
            result = sd_bus_call(m_bus.get(), request.get(), timeout, &error, &reply);
        }
        std::string reason;
        if (result < 0) {
            reason = error.message != nullptr ? error.message : errnoText(result);
            // The three polkit refusals get a prefix so the user can tell it was a question of
            // rights.
            if (sd_bus_error_has_name(&error, "org.freedesktop.UDisks2.Error.NotAuthorized") ||
                sd_bus_error_has_name(&error,
                                      "org.freedesktop.UDisks2.Error.NotAuthorizedCanObtain") ||
                sd_bus_error_has_name(&error,
                                      "org.freedesktop.UDisks2.Error.NotAuthorizedDismissed")) {
                reason = "not authorised (" + reason + ")";
            }
        }
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        return reason;
    }

    std::string callNoOptions(const Object& object, const char* interface, const char* method) {
        return call(object, interface, method, kCallTimeout,
                    [](sd_bus_message* m) { return sd_bus_message_append(m, "a{sv}", 0); });
    }

private:
    SdBus::Bus m_bus;
    std::vector<Object> m_objects;
};

bool sameSerial(const Object* drive, const std::string& expected) {
    if (drive == nullptr) {
        return false;
    }
    // The comparison ignores case, so an expected abc123 matches ABC123, and it may match the
    // drive's WWN instead of its serial. A null drive never matches.
    const std::string wanted = lower(expected);
    return lower(drive->get<std::string>(kDrive, "Serial")) == wanted ||
           lower(drive->get<std::string>(kDrive, "WWN")) == wanted;
}

// The block of the device node when it is still what the user saw; else the reason.
const Object* recheck(const Session& session, const DiskIdentity& expected, std::string& reason) {
    const Object* block = session.blockOf(expected.deviceNode);
    if (block == nullptr) {
        reason = expected.deviceNode + " is no longer there; nothing was changed.";
        return nullptr;
    }
    // Each check runs only when the expectation carries that field, so an empty UUID or serial, or
    // zero bytes, skips it.
    const bool otherVolume = !expected.volumeUUID.empty() &&
                             block->get<std::string>(kBlock, "IdUUID") != expected.volumeUUID;
    const bool otherDisk =
        (!expected.serial.empty() &&
         !sameSerial(session.find(block->get<std::string>(kBlock, "Drive")), expected.serial)) ||
        (expected.bytes != 0 && block->get<std::uint64_t>(kBlock, "Size") != expected.bytes);
    if (otherVolume || otherDisk) {
        // A disk mismatch decides the wording. A block of 32 GB where 64 GB was expected reports
        // another disk even when the UUID differs too.
        reason = expected.deviceNode + " now belongs to another " +
                 (otherDisk ? "disk" : "volume") + "; nothing was changed. Look again.";
        return nullptr;
    }
    return block;
}

bool isMountedAtRoot(const Object& block) {
    const auto points = block.get<std::vector<std::string>>(kFilesystem, "MountPoints");
    // Mount points arrive as byte strings with their NULs stripped, so the root reads as the plain
    // string /.
    return std::find(points.begin(), points.end(), "/") != points.end();
}

} // namespace

DiskUtility::Outcome UDisksClient::eject(const DiskIdentity& device) const {
    Session session;
    std::string reason = session.open();
    const Object* block = reason.empty() ? recheck(session, device, reason) : nullptr;
    if (block == nullptr) {
        return failed(reason);
    }
    // A volume unmounts alone; a whole disk unmounts everything on it.
    const bool wholeDisk = session.wholeOf(*block) == block;
    std::vector<const Object*> toUnmount =
        wholeDisk ? session.mountedOnDisk(*block) : std::vector<const Object*>{block};
    for (const Object* volume : toUnmount) {
        // A single-volume eject may name a block with nothing mounted, which is skipped.
        // mountedOnDisk has already filtered out such blocks.
        if (volume->get<std::vector<std::string>>(kFilesystem, "MountPoints").empty()) {
            continue;
        }
        // Checked before the Unmount call, so the root file system is never unmounted here.
        if (isMountedAtRoot(*volume)) {
            return failed("The startup volume cannot be ejected.");
        }
        if (reason = session.callNoOptions(*volume, kFilesystem, "Unmount"); !reason.empty()) {
            return failed("Could not unmount " + device.deviceNode + ": " + reason);
        }
    }
    // The drive goes once nothing on it stays mounted; the daemon's view has changed, so ask
    // it again.
    Session after;
    // The first snapshot still lists the old mount points, so only a fresh listing shows whether
    // the disk is now free.
    if (reason = after.open(); !reason.empty()) {
        return failed(reason);
    }
    block = after.blockOf(device.deviceNode);
    // A node that vanished, or a disk that still has something mounted, ends here as success
    // without ejecting the drive. For example, one partition is ejected while a sibling partition
    // stays mounted.
    if (block == nullptr || !after.mountedOnDisk(*block).empty()) {
        return {true, {}};
    }
    // block points into after's object list. Moving that vector carries its buffer along, so block
    // stays valid in session.
    session = std::move(after);
    const Object* whole = session.wholeOf(*block);
    // A loop device is detached with Delete. Otherwise the drive is ejected if it is ejectable, or
    // else powered off if it can be, or else left as it is and the result is still success.
    if (whole->has(kLoop)) {
        reason = session.callNoOptions(*whole, kLoop, "Delete");
    } else if (const Object* drive = session.find(block->get<std::string>(kBlock, "Drive"))) {
        if (drive->get<bool>(kDrive, "Ejectable")) {
            reason = session.callNoOptions(*drive, kDrive, "Eject");
        } else if (drive->get<bool>(kDrive, "CanPowerOff")) {
            reason = session.callNoOptions(*drive, kDrive, "PowerOff");
        }
    }
    if (!reason.empty()) {
        return failed("Could not eject " + device.deviceNode + ": " + reason);
    }
    return {true, {}};
}

DiskUtility::Outcome UDisksClient::setLabel(const DiskIdentity& volume,
                                            const std::string& label) const {
    Session session;
    std::string reason = session.open();
    const Object* block = reason.empty() ? recheck(session, volume, reason) : nullptr;
    if (block == nullptr) {
        return failed(reason);
    }
    // Only a block with the Filesystem interface can take a label.
    if (!block->has(kFilesystem)) {
        return failed(volume.deviceNode + " holds no file system to rename.");
    }
    reason = session.call(*block, kFilesystem, "SetLabel", kCallTimeout, [&](sd_bus_message* m) {
        return sd_bus_message_append(m, "sa{sv}", label.c_str(), 0);
    });
    if (!reason.empty()) {
        return failed("Could not rename " + volume.deviceNode + ": " + reason);
    }
    return {true, {}};
}

DiskUtility::Outcome UDisksClient::format(const DiskIdentity& volume) const {
    Session session;
    std::string reason = session.open();
    const Object* block = reason.empty() ? recheck(session, volume, reason) : nullptr;
    if (block == nullptr) {
        return failed(reason);
    }
    // Both fields come from the caller's view, not the daemon's: the type to create again, and a
    // UUID showing that a file system was seen.
    if (volume.fsType.empty() || volume.volumeUUID.empty()) {
        return failed(volume.deviceNode + " holds no file system to format.");
    }
    if (isMountedAtRoot(*block)) {
        return failed("The startup volume cannot be formatted.");
    }
    // Remembered so that the volume is mounted again after the format.
    const bool wasMounted =
        !block->get<std::vector<std::string>>(kFilesystem, "MountPoints").empty();
    if (wasMounted) {
        if (reason = session.callNoOptions(*block, kFilesystem, "Unmount"); !reason.empty()) {
            return failed("Could not unmount " + volume.deviceNode + ": " + reason);
        }
    }
    // Sends the type and, when a label was given, a one-entry options dictionary holding label.
    // The call runs under the one-hour timeout.
    reason = session.call(*block, kBlock, "Format", kFormatTimeout, [&](sd_bus_message* m) {
        return volume.label.empty() ? sd_bus_message_append(m, "sa{sv}", volume.fsType.c_str(), 0)
                                    : sd_bus_message_append(m, "sa{sv}", volume.fsType.c_str(), 1,
                                                            "label", "s", volume.label.c_str());
    });
    if (!reason.empty()) {
        return failed("Could not format " + volume.deviceNode + ": " + reason);
    }
    if (wasMounted) {
        if (reason = session.callNoOptions(*block, kFilesystem, "Mount"); !reason.empty()) {
            // The format itself succeeded, so this counts as success, with the mount failure as
            // its message.
            return {true,
                    volume.deviceNode + " was formatted but could not be mounted again: " + reason};
        }
    }
    return {true, {}};
}

std::string UDisksClient::smartStatus(const std::string& deviceNode) const {
    Session session;
    if (!session.open().empty()) {
        return {};
    }
    const Object* block = session.blockOf(deviceNode);
    if (block == nullptr) {
        return {};
    }
    const Object* drive = session.find(block->get<std::string>(kBlock, "Drive"));
    // No drive, no ATA interface or no SMART support all read as Not Supported. A missing
    // SmartFailing reads false, which gives Verified.
    if (drive == nullptr || !drive->has(kAta) || !drive->get<bool>(kAta, "SmartSupported")) {
        return "Not Supported";
    }
    return drive->get<bool>(kAta, "SmartFailing") ? "Failing" : "Verified";
}
