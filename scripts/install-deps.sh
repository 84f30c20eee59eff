#!/usr/bin/env bash
# Installs the Debian packages Tidewell needs to build, test and benchmark.
# Quick when everything is present: it asks dpkg first and runs apt-get only for what is
# missing. Usage: scripts/install-deps.sh [bench|fuzz]
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git ccache
    qt6-base-dev qt6-svg-dev libgl-dev
    libplist-dev libsqlite3-dev libcli11-dev nlohmann-json3-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    dbus xvfb xauth fonts-dejavu-core fonts-dejavu-extra
    libglib2.0-bin gsettings-desktop-schemas locales
    libxml2-utils polkitd
    libsystemd-dev python3-dbus python3-gi packagekit packagekit-tools
    libssl-dev
    curl
    libpulse-dev pulseaudio libxcb1-dev
    dpkg-dev desktop-file-utils appstream
    clang-tidy
    btrfs-progs
)
if [[ "${1:-}" == bench ]]; then
    packages+=(hyperfine jdupes fdupes)
    packages+=(ncdu gdu time)
fi
if [[ "${1:-}" == fuzz ]]; then
    packages+=(clang libfuzzer-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
