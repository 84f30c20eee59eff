#!/usr/bin/env bash
# Installs two tiny packages of our own and removes them again with `tidewell-cli apps
# remove` through the real PackageKit daemon: first a removal that must be refused because
# another package depends on the chosen one, then one that must go through.
# It changes the machine's package database, so it is not a unit test: it runs only as root,
# when called on purpose (CI), and always purges its probe packages at the end.
# Without a system bus it starts a private one, with polkitd and packagekitd, in a mount
# namespace of its own (so /run/dbus of the machine is left alone).
# Usage: tests/integration/packagekit-roundtrip.sh [path/to/tidewell-cli]
set -uo pipefail

probe=tidewell-roundtrip-probe
dependant=tidewell-roundtrip-dependant
cli=$(realpath "${1:-build/bin/tidewell-cli}" 2>/dev/null)

skip() {
    echo "PackageKit round trip skipped: $*"
    exit 0
}

first_program() {
    local candidate
    for candidate in "$@"; do
        [[ -x "$candidate" ]] && { echo "$candidate"; return 0; }
    done
    return 1
}

# The part that needs the bus; exit 77 means the services could not run here.
run_removals() {
    echo "== Removing $probe while $dependant depends on it (must be refused)"
    local said
    said=$(timeout 300 "$cli" apps remove "$probe" --keep-related --yes 2>&1)
    local refused=$?
    echo "$said"
    echo "(exit $refused)"
    if [[ $refused -ne 1 || "$said" != *"would also remove $dependant"* ]] ||
        ! installed "$probe" || ! installed "$dependant"; then
        echo "FAIL: the removal was not refused for its dependant, or a package went"
        return 1
    fi
    dpkg --purge "$dependant" >/dev/null || return 1
    echo "== Removing $probe alone"
    timeout 60 "$cli" apps remove "$probe" --keep-related
    timeout 300 "$cli" apps remove "$probe" --keep-related --yes
    local removed=$?
    echo "(exit $removed)"
    if [[ $removed -ne 0 ]] || installed "$probe" ||
        [[ -e /usr/share/applications/$probe.desktop ]]; then
        echo "FAIL: $probe is still installed"
        return 1
    fi
    echo "PASS: $probe was removed through PackageKit, and the refusal named $dependant"
}

installed() {
    [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]
}

wait_for_name() {
    local name=$1
    for _ in $(seq 100); do
        busctl --system status "$name" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Runs inside the private mount namespace: a system bus of our own on a fresh /run/dbus.
private_bus() {
    mount -t tmpfs -o mode=755 tidewell-bus /run/dbus || exit 77
    dbus-daemon --system --nofork --nopidfile 2>"$work/bus.log" &
    for _ in $(seq 50); do
        [[ -S /run/dbus/system_bus_socket ]] && break
        sleep 0.1
    done
    "$polkitd" --no-debug >"$work/polkit.log" 2>&1 &
    wait_for_name org.freedesktop.PolicyKit1 || { kill $(jobs -p); exit 77; }
    "$packagekitd" >"$work/packagekit.log" 2>&1 &
    wait_for_name org.freedesktop.PackageKit || { kill $(jobs -p); exit 77; }
    run_removals
    local result=$?
    kill $(jobs -p) 2>/dev/null
    wait
    exit $result
}

build_package() {
    local name=$1 depends=$2 root=$work/$1
    mkdir -p "$root/DEBIAN" "$root/usr/share/applications"
    {
        echo "Package: $name"
        echo "Version: 1.0"
        echo "Architecture: all"
        echo "Maintainer: Tidewell tests <tests@localhost>"
        echo "Priority: optional"
        echo "Section: misc"
        [[ -n "$depends" ]] && echo "Depends: $depends"
        echo "Description: probe package of the Tidewell uninstall round trip"
        echo " Installed and removed again by tests/integration/packagekit-roundtrip.sh."
    } >"$root/DEBIAN/control"
    printf '[Desktop Entry]\nType=Application\nName=%s\nExec=/bin/true\n' "$name" \
        >"$root/usr/share/applications/$name.desktop"
    dpkg-deb --root-owner-group --build "$root" "$work/$name.deb" >/dev/null
}

[[ $(id -u) -eq 0 ]] || skip "it installs a package, so it runs only as root"
[[ -x "$cli" ]] || skip "no tidewell-cli at ${1:-build/bin/tidewell-cli}"
for tool in dpkg dpkg-deb dbus-daemon busctl unshare; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
packagekitd=$(first_program /usr/libexec/packagekitd /usr/lib/packagekit/packagekitd) ||
    skip "packagekitd is not installed"
polkitd=$(first_program /usr/lib/polkit-1/polkitd /usr/libexec/polkitd) ||
    skip "polkitd is not installed"

purge_probes() {
    dpkg --purge "$dependant" "$probe" >/dev/null 2>&1
}
purge_probes # leftovers of an interrupted run
work=$(mktemp -d)
trap 'purge_probes; rm -rf "$work"' EXIT

build_package "$probe" "" && build_package "$dependant" "$probe" || {
    echo "FAIL: could not build the probe packages"
    exit 1
}
dpkg -i "$work/$probe.deb" "$work/$dependant.deb" >/dev/null || {
    echo "FAIL: could not install the probe packages"
    exit 1
}

if busctl --system status org.freedesktop.DBus >/dev/null 2>&1; then
    run_removals
    exit $?
fi
export -f run_removals private_bus installed wait_for_name
export work cli probe dependant packagekitd polkitd
unshare --mount --propagation private bash -c private_bus
result=$?
if [[ $result -eq 77 ]]; then
    echo "--- bus: $(cat "$work/bus.log" 2>/dev/null)"
    echo "--- polkitd: $(cat "$work/polkit.log" 2>/dev/null)"
    echo "--- packagekitd: $(cat "$work/packagekit.log" 2>/dev/null)"
    skip "a system bus with polkitd and packagekitd could not be started here"
fi
exit $result
