/*
 * Removes one distribution package through PackageKit using three transactions on one system-bus
 * connection. Resolve turns the name into an installed package ID. A simulated RemovePackages then
 * lists what the removal would take. Only when that list names no other package does the real
 * removal run. Each Transaction subscribes to its own signals, then pumps the bus until Finished
 * or the deadline, and the caller reads the collected Report afterwards.
 */
#include "platform/apps/PackageKitClient.h"

#include "platform/base/SdBus.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <systemd/sd-bus.h>

namespace {

constexpr const char* kService = "org.freedesktop.PackageKit";
constexpr const char* kTransaction = "org.freedesktop.PackageKit.Transaction";
// Bit flags passed as the uint64 arguments: the filter of Resolve and the transaction flags of
// RemovePackages.
constexpr std::uint64_t kFilterInstalled = 1u << 2;
constexpr std::uint64_t kFlagSimulate = 1u << 2;
constexpr std::uint32_t kExitSuccess = 1;
// Long enough for a password prompt and a large package.
constexpr auto kTimeout = std::chrono::minutes(10);

using SdBus::Bus;
using SdBus::errnoText;

// What one transaction reported until it finished.
struct Report {
    std::vector<std::string> packageIds;
    std::string error;
    bool finished = false;
    std::uint32_t exit = 0;
};

// Fills one transaction's Report: each Package signal appends its ID, ErrorCode keeps only the
// latest details, and Finished ends the wait loop even when its arguments fail to read.
int onSignal(sd_bus_message* message, void* data, sd_bus_error* /*error*/) {
    auto& report = *static_cast<Report*>(data);
    const char* member = sd_bus_message_get_member(message);
    if (member == nullptr) {
        return 0;
    }
    if (std::strcmp(member, "Package") == 0) {
        std::uint32_t info = 0;
        const char* id = nullptr;
        const char* summary = nullptr;
        if (sd_bus_message_read(message, "uss", &info, &id, &summary) >= 0) {
            report.packageIds.emplace_back(id);
        }
    } else if (std::strcmp(member, "ErrorCode") == 0) {
        std::uint32_t code = 0;
        const char* details = nullptr;
        if (sd_bus_message_read(message, "us", &code, &details) >= 0) {
            report.error = details;
        }
    } else if (std::strcmp(member, "Finished") == 0) {
        std::uint32_t runtime = 0;
        sd_bus_message_read(message, "uu", &report.exit, &runtime);
        report.finished = true;
    }
    return 0;
}

class Transaction {
public:
    explicit Transaction(sd_bus* bus) : m_bus(bus) {}
    // Dropping the slot removes the signal match; removePackage declares the Bus before its
    // transactions, so each slot is released before the connection.
    ~Transaction() { sd_bus_slot_unref(m_slot); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Creates the transaction and listens to it; the reason when that fails.
    std::string open() {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        // The match is added here, before any method runs on the new transaction path, so its
        // Finished signal cannot arrive unheard.
        int result = sd_bus_call_method(m_bus, kService, "/org/freedesktop/PackageKit", kService,
                                        "CreateTransaction", &error, &reply, "");
        const char* path = nullptr;
        if (result >= 0) {
            result = sd_bus_message_read(reply, "o", &path);
        }
        if (result >= 0) {
            // Copied before the reply is unreferenced, because path points into the reply message.
            m_path = path;
            result = sd_bus_match_signal(m_bus, &m_slot, nullptr, m_path.c_str(), kTransaction,
                                         nullptr, onSignal, &m_report);
        }
        // Built before sd_bus_error_free, since describe reads error.message.
        std::string reason = result < 0 ? describe(error, result) : std::string();
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        if (result >= 0) {
            // Lets the daemon ask the user for the administrator password.
            sd_bus_call_method(m_bus, kService, m_path.c_str(), kTransaction, "SetHints", nullptr,
                               nullptr, "as", 1, "interactive=true");
        }
        return reason;
    }

    template <typename... Args>
    std::string call(const char* method, const char* types, Args... args) {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        const int result = sd_bus_call_method(m_bus, kService, m_path.c_str(), kTransaction, method,
                                              &error, nullptr, types, args...);
        std::string reason = result < 0 ? describe(error, result) : std::string();
        sd_bus_error_free(&error);
        // A failed call returns at once; otherwise the method has only started the work, and the
        // outcome comes from the signals gathered by waitForFinish.
        return reason.empty() ? waitForFinish() : reason;
    }

    const Report& report() const { return m_report; }

private:
    static std::string describe(const sd_bus_error& error, int result) {
        return error.message != nullptr ? error.message : errnoText(result);
    }

    // A positive sd_bus_process result means a message was handled and more may be queued, so it
    // loops without sleeping; zero means the queue is empty, and it sleeps for at most the time
    // left. The deadline is fixed once, so ten minutes bound the whole transaction, not each wait.
    std::string waitForFinish() {
        const auto deadline = std::chrono::steady_clock::now() + kTimeout;
        while (!m_report.finished) {
            const int processed = sd_bus_process(m_bus, nullptr);
            if (processed < 0) {
                return errnoText(processed);
            }
            if (processed > 0) {
                continue;
            }
            const auto left = deadline - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero()) {
                return "PackageKit did not answer in time";
            }
            sd_bus_wait(m_bus,
                        static_cast<std::uint64_t>(
                            std::chrono::duration_cast<std::chrono::microseconds>(left).count()));
        }
        if (m_report.exit != kExitSuccess) {
            return m_report.error.empty() ? "PackageKit could not finish" : m_report.error;
        }
        return {};
    }

    sd_bus* m_bus;
    sd_bus_slot* m_slot = nullptr;
    std::string m_path;
    Report m_report;
};

AppUninstaller::Outcome failed(std::string message) {
    return {false, std::move(message)};
}

} // namespace

// With no ';' find gives npos and the whole ID comes back; "libfoo;1.2;amd64;repo" gives "libfoo".
std::string PackageKitClient::packageName(const std::string& packageId) {
    return packageId.substr(0, packageId.find(';'));
}

AppUninstaller::Outcome PackageKitClient::removePackage(const std::string& name) {
    sd_bus* raw = nullptr;
    if (const int result = sd_bus_open_system(&raw); result < 0) {
        return failed("PackageKit is not available: " + errnoText(result));
    }
    Bus bus(raw);
    sd_bus_set_allow_interactive_authorization(bus.get(), 1);

    Transaction resolve(bus.get());
    std::string reason = resolve.open();
    if (reason.empty()) {
        reason = resolve.call("Resolve", "tas", kFilterInstalled, 1, name.c_str());
    }
    if (!reason.empty()) {
        return failed("PackageKit could not look up " + name + ": " + reason);
    }
    if (resolve.report().packageIds.empty()) {
        return failed(name + " is not an installed package");
    }
    // When several IDs are reported, the first one is used.
    const std::string id = resolve.report().packageIds.front();

    // A dry run with dependants allowed shows who would have to go along.
    Transaction simulate(bus.get());
    reason = simulate.open();
    if (reason.empty()) {
        reason = simulate.call("RemovePackages", "tasbb", kFlagSimulate, 1, id.c_str(), 1, 0);
    }
    if (!reason.empty()) {
        return failed("PackageKit could not plan the removal of " + name + ": " + reason);
    }
    std::string others;
    for (const auto& packageId : simulate.report().packageIds) {
        // IDs carrying the requested name itself are skipped; any other name stops the removal
        // before anything changes.
        if (const std::string other = packageName(packageId); other != name) {
            others += (others.empty() ? "" : ", ") + other;
        }
    }
    if (!others.empty()) {
        return failed("Removing " + name + " would also remove " + others +
                      "; nothing was removed");
    }

    Transaction remove(bus.get());
    reason = remove.open();
    if (reason.empty()) {
        // No flags and both booleans false, so this removal does not get the dependant permission
        // the dry run had.
        reason = remove.call("RemovePackages", "tasbb", std::uint64_t{0}, 1, id.c_str(), 0, 0);
    }
    if (!reason.empty()) {
        return failed("PackageKit could not remove " + name + ": " + reason);
    }
    return {true, {}};
}
