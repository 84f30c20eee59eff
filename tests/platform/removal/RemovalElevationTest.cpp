#include "platform/PrivateBusConfig.h"
#include "platform/removal/RemovalHelperProcess.h"
#include "support/Jail.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/mount.h>

namespace fs = std::filesystem;

// The default route to administrator rights: pkexec runs the helper named in the command
// line, and polkit picks our action (its prompt text and defaults) only when that path is
// exactly the action's exec.path.
namespace {

constexpr const char* kActionId = "org.tidewell.remove";
constexpr const char* kExecPathKey = "org.freedesktop.policykit.exec.path";
constexpr const char* kPolkitDtd = "/usr/share/polkit-1/policyconfig-1.dtd";
constexpr const char* kPolkitd = "/usr/lib/polkit-1/polkitd";
constexpr const char* kPkaction = "/usr/bin/pkaction";
constexpr const char* kPolkitActions = "/usr/share/polkit-1/actions";

// Unsets a variable until the tree goes, which puts the old value back.
void unsetFor(TempTree& tree, const char* name) {
    tree.setEnv(name, "");
    ::unsetenv(name);
}

bool haveXmllint() {
    return ShellCommand::run("command -v xmllint >/dev/null 2>&1").status == 0;
}

// The helper's place once installed: the build tree mirrors the installed layout, so the
// path the app names from the build tree, moved to the install prefix, is what it names there.
fs::path installedHelper() {
    const fs::path built = RemovalHelperProcess::command().back();
    return fs::path(TIDEWELL_TEST_INSTALL_PREFIX) /
           built.lexically_relative(TIDEWELL_TEST_BUILD_DIR);
}

// What a policy file says about our action, as polkit's terms.
struct PolicyAction {
    std::string allowAny, allowInactive, allowActive, execPath;
};

void expectFitsTheHelper(const PolicyAction& action) {
    EXPECT_EQ(action.execPath, installedHelper().string());
    // One prompt, then polkit's grace period spares the next job's prompt.
    EXPECT_EQ(action.allowActive, "auth_admin_keep");
    for (const std::string& other : {action.allowAny, action.allowInactive}) {
        EXPECT_TRUE(other == "auth_admin" || other == "auth_admin_keep") << other;
    }
}

// One XPath value of the built policy file, without xmllint's closing newline.
std::string xpath(const std::string& expression) {
    std::string value =
        ShellCommand::run("xmllint --nonet --xpath " + ShellCommand::quoted(expression) + " " +
                          ShellCommand::quoted(TIDEWELL_TEST_POLICY) + " 2>/dev/null")
            .out;
    if (value.ends_with('\n')) {
        value.pop_back();
    }
    return value;
}

PolicyAction actionFromXml() {
    const std::string action = std::string("/policyconfig/action[@id='") + kActionId + "']";
    return {xpath("string(" + action + "/defaults/allow_any)"),
            xpath("string(" + action + "/defaults/allow_inactive)"),
            xpath("string(" + action + "/defaults/allow_active)"),
            xpath("string(" + action + "/annotate[@key='" + kExecPathKey + "'])")};
}

// "  implicit active:   auth_admin" lines of pkaction --verbose, keyed by their label; an
// annotation line keeps "KEY -> VALUE" as its value.
std::map<std::string, std::string> pkactionFields(const std::string& text) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(':');
        const auto start = line.find_first_not_of(' ');
        if (colon == std::string::npos || start >= colon) {
            continue;
        }
        const auto value = line.find_first_not_of(' ', colon + 1);
        fields[line.substr(start, colon - start)] =
            value == std::string::npos ? std::string() : line.substr(value);
    }
    return fields;
}

// Starts the bus and polkitd, asks pkaction about our action once polkitd answers (bounded
// tries), then ends both.
constexpr const char* kAskPolkitd = R"sh(
bus_pid=$(mktemp "$FIXTURE/bus-pid.XXXXXX")
address=$(dbus-daemon --config-file="$FIXTURE/bus.conf" --fork --print-address=1 \
    --print-pid=3 3>"$bus_pid") || exit 3
export DBUS_SYSTEM_BUS_ADDRESS="$address"
"$POLKITD" --no-debug >/dev/null 2>&1 &
polkitd=$!
trap 'kill "$polkitd" "$(cat "$bus_pid")" 2>/dev/null' EXIT
for try in $(seq 50); do
    timeout 5 "$PKACTION" --verbose --action-id "$ACTION" 2>/dev/null && exit 0
    sleep 0.2
done
exit 4
)sh";

} // namespace

TEST(RemovalElevation, DefaultCommandIsPkexecOnTheBuiltHelper) {
    TempTree tree;
    unsetFor(tree, "TIDEWELL_ELEVATE");
    unsetFor(tree, "TIDEWELL_TOOLS");
    // pkexec compares its argument with exec.path as a string: the built helper's absolute,
    // normal path, never a relative one.
    EXPECT_EQ(RemovalHelperProcess::command(),
              (std::vector<std::string>{"pkexec", TIDEWELL_TEST_HELPER}));
}

TEST(RemovalElevation, StartRunsPkexecFromPathWithTheHelper) {
    TempTree tree;
    unsetFor(tree, "TIDEWELL_ELEVATE");
    unsetFor(tree, "TIDEWELL_TOOLS");
    const fs::path args = tree.root() / "pkexec-args";
    const std::pair<const char*, RemovalHelperProcess::Start> prompts[] = {
        {"exit 126", RemovalHelperProcess::Start::Denied},
        {"exec \"$@\"", RemovalHelperProcess::Start::Ready},
    };
    for (const auto& [answer, expected] : prompts) {
        const fs::path pkexec = tree.write("bin/pkexec", "#!/bin/sh\nprintf '%s\\n' \"$@\" > " +
                                                             ShellCommand::quoted(args.string()) +
                                                             "\n" + answer + "\n");
        fs::permissions(pkexec, fs::perms::owner_all);
        tree.setEnv("PATH", pkexec.parent_path().string());

        RemovalHelperProcess helper;
        int code = 0;
        EXPECT_EQ(helper.start(code), expected) << answer;
        EXPECT_EQ(helper.stop(), 0) << answer;
        std::ifstream in(args);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                  std::string(TIDEWELL_TEST_HELPER) + "\n")
            << answer;
        if (expected == RemovalHelperProcess::Start::Denied) {
            EXPECT_EQ(code, 126);
        }
    }
}

TEST(RemovalElevation, PolicyFileIsValidPolkitXml) {
    if (!haveXmllint() || !fs::exists(kPolkitDtd)) {
        GTEST_SKIP() << "xmllint or polkit's DTD is missing (scripts/install-deps.sh)";
    }
    const ShellCommand valid =
        ShellCommand::run(std::string("xmllint --noout --nonet --dtdvalid ") + kPolkitDtd + " " +
                          ShellCommand::quoted(TIDEWELL_TEST_POLICY) + " 2>&1");
    EXPECT_EQ(valid.status, 0) << valid.out;
    EXPECT_EQ(xpath(std::string("count(//action[@id='") + kActionId + "'])"), "1");
}

TEST(RemovalElevation, PolicyActionRunsTheInstalledHelperAfterAnAdminPrompt) {
    if (!haveXmllint()) {
        GTEST_SKIP() << "xmllint is missing (scripts/install-deps.sh)";
    }
    expectFitsTheHelper(actionFromXml());
}

TEST(RemovalElevation, PolkitdReadsTheAction) {
    if (const auto reason = Jail::unavailable()) {
        GTEST_SKIP() << *reason;
    }
    if (!fs::exists(kPolkitd) || !fs::exists(kPkaction)) {
        GTEST_SKIP() << "polkitd is not installed";
    }
    TempTree tree;
    const fs::path actions = tree.mkdir("actions");
    fs::copy_file(TIDEWELL_TEST_POLICY, actions / fs::path(TIDEWELL_TEST_POLICY).filename());
    tree.write("bus.conf", kPrivateBusConfig);
    const std::string script = tree.write("ask-polkitd", kAskPolkitd).string();

    // polkitd reads only its fixed folder: ours is mounted there, seen by this child alone.
    const auto answer = Jail::runWithPrivateMounts([&] {
        if (::mount(actions.c_str(), kPolkitActions, nullptr, MS_BIND, nullptr) != 0) {
            return std::string("mount failed");
        }
        const std::string command = "FIXTURE=" + ShellCommand::quoted(tree.root().string()) +
                                    " POLKITD=" + kPolkitd + " PKACTION=" + kPkaction +
                                    " ACTION=" + kActionId + " /bin/sh " +
                                    ShellCommand::quoted(script);
        const ShellCommand run = ShellCommand::run(command);
        return run.status == 0 ? run.out : "exit " + std::to_string(run.status) + ": " + run.out;
    });
    ASSERT_TRUE(answer);
    auto fields = pkactionFields(*answer);
    ASSERT_TRUE(fields.contains(kActionId)) << *answer;
    const std::string annotation = std::string(kExecPathKey) + " -> ";
    const std::string execPath = fields["annotation"].starts_with(annotation)
                                     ? fields["annotation"].substr(annotation.size())
                                     : std::string();
    expectFitsTheHelper(
        {fields["implicit any"], fields["implicit inactive"], fields["implicit active"], execPath});
}
