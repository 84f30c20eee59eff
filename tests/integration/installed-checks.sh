#!/usr/bin/env bash
# Checks an installed copy of Tidewell under PREFIX: every file in its place, the shipped
# desktop entry and metainfo valid, and the installed programs finding their data and helper
# programs by themselves (nothing points them at the build tree). Runs in a fixture home.
# A staged copy (DESTDIR set) is checked as it will be once moved to PREFIX.
# Usage: [DESTDIR=DIR] tests/integration/installed-checks.sh PREFIX VERSION [--gui]
set -euo pipefail

installed=$1 version=$2 gui=${3:-}
prefix=${DESTDIR:-}$installed
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expected=(
    bin/tidewell-cli
    libexec/tidewell/srm libexec/tidewell/nshift libexec/tidewell/isopen
    libexec/tidewell/rmhelper
    share/tidewell/StringMessage.plist share/tidewell/SystemFile.plist
    share/tidewell/EraserHistory.plist share/tidewell/MachineNames.plist
    share/tidewell/ToDarkMode share/tidewell/ToNotDarkMode
    share/applications/org.tidewell.Tidewell.desktop
    share/icons/hicolor/scalable/apps/org.tidewell.Tidewell.svg
    share/metainfo/org.tidewell.Tidewell.metainfo.xml
    share/polkit-1/actions/org.tidewell.rmhelper.policy
)
[[ "$gui" == --gui ]] && expected+=(bin/tidewell)
for file in "${expected[@]}"; do
    [[ -e "$prefix/$file" ]] || fail "missing $prefix/$file"
done
for tool in bin/tidewell-cli libexec/tidewell/srm libexec/tidewell/rmhelper; do
    [[ -x "$prefix/$tool" ]] || fail "$prefix/$tool is not executable"
done

# The desktop finds the entry and the icon under the name the window gives itself.
entry=$prefix/share/applications/org.tidewell.Tidewell.desktop
grep -qx 'Icon=org.tidewell.Tidewell' "$entry" || fail "the desktop entry names another icon"
# X11 desktops match the window (class Tidewell) to the entry by this key.
grep -qx 'StartupWMClass=Tidewell' "$entry" || fail "the desktop entry names another window class"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/org.tidewell.Tidewell.metainfo.xml" ||
        fail "appstreamcli validate"
fi

# polkit matches the action by the exact path the app passes to pkexec.
policy=$prefix/share/polkit-1/actions/org.tidewell.rmhelper.policy
grep -q ">$installed/libexec/tidewell/rmhelper<" "$policy" ||
    fail "the policy names another helper path"

fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
export HOME=$fixture/home XDG_CACHE_HOME=$fixture/home/.cache
export XDG_CONFIG_HOME=$fixture/home/.config XDG_DATA_HOME=$fixture/home/.local/share
export XDG_STATE_HOME=$fixture/home/.local/state XDG_RUNTIME_DIR=$fixture/run
export TIDEWELL_SYSROOT=$fixture/sysroot TMPDIR=$fixture/tmp
unset TIDEWELL_RESOURCES TIDEWELL_TOOLS
mkdir -p "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$TIDEWELL_SYSROOT" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
head -c 3000 /dev/zero >"$XDG_CACHE_HOME/stale.bin"
cli=$prefix/bin/tidewell-cli

[[ "$("$cli" --version)" == "tidewell-cli $version" ]] || fail "tidewell-cli --version"

scan=$("$cli" junk scan --json) || fail "tidewell-cli junk scan"
grep -q '"title":"System Junk"' <<<"$scan" || fail "junk scan lacks its categories: $scan"
grep -q "\"path\":\"$XDG_CACHE_HOME/stale.bin\"" <<<"$scan" || fail "junk scan missed the cache file"

# The browser catalogue is a data file: without it the command fails.
[[ "$("$cli" browsers --json)" == '{"browsers":[]}' ]] || fail "tidewell-cli browsers"

# Shredding runs the installed srm.
victim=$fixture/home/secret.txt
echo secret >"$victim"
"$cli" shred --yes "$victim" >/dev/null || fail "tidewell-cli shred"
[[ ! -e "$victim" ]] || fail "tidewell-cli shred left the file"

if [[ "$gui" == --gui ]]; then
    shots=$fixture/shots
    QT_QPA_PLATFORM=offscreen timeout 120 "$prefix/bin/tidewell" --screenshot "$shots" ||
        fail "tidewell --screenshot"
    [[ $(find "$shots" -name '*.png' | wc -l) -ge 10 ]] || fail "tidewell drew too few screens"
fi

[[ $failures -eq 0 ]] || exit 1
echo "installed copy under $prefix: all checks passed"
