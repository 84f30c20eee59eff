#!/usr/bin/env bash
# Packages an already built tree as a .deb, installs it on this machine with apt-get, checks
# the copy under /usr (files, desktop entry and metainfo, programs finding their data and
# helpers, the window drawing its screens), then purges it and checks nothing of it is left.
# It changes the machine's package database, so it runs only as root, when called on purpose
# (CI), and never over a copy of Tidewell that was installed before.
# Usage: tests/integration/package-roundtrip.sh [BUILD_DIR]
set -euo pipefail

build=$(realpath "${1:-build}")
here=$(dirname "$(realpath "$0")")

cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}

[[ $(id -u) -eq 0 ]] || { echo "package round trip skipped: needs root"; exit 0; }
# A timeout still purges what was installed.
trap 'exit 143' TERM INT
if dpkg-query -W -f='${Status}' tidewell 2>/dev/null | grep -q 'ok installed'; then
    echo "package round trip skipped: a tidewell package is already installed"
    exit 0
fi
if [[ "$(cache_value CMAKE_INSTALL_PREFIX)" != /usr ]]; then
    echo "the build tree must be configured with -DCMAKE_INSTALL_PREFIX=/usr" >&2
    exit 2
fi
version=$(cache_value CMAKE_PROJECT_VERSION)
gui=()
[[ "$(cache_value TIDEWELL_BUILD_GUI)" == ON ]] && gui=(--gui)

rm -f "$build"/tidewell_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(echo "$build"/tidewell_*.deb)
[[ -f "$deb" ]] || { echo "cpack made no package" >&2; exit 1; }

export DEBIAN_FRONTEND=noninteractive
purge() {
    apt-get purge -y -qq tidewell >/dev/null
}
apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
trap purge EXIT
status=0
"$here/installed-checks.sh" /usr "$version" "${gui[@]}" || status=1

# Every file of the package goes with it, and so do its own folders.
trap - EXIT
purge
left=$(find /usr -path /usr/local -prune -o -iname '*tidewell*' -print -quit)
[[ -z "$left" ]] || { echo "left behind: $left" >&2; status=1; }
[[ $status -eq 0 ]] && echo "package round trip: installed, checked and purged cleanly"
exit $status
