#!/usr/bin/env bash
# Installs the build tree into a throwaway staging folder and checks the installed copy there.
# Usage: tests/integration/staged-install.sh BUILD_DIR PREFIX VERSION [--gui]
set -euo pipefail

build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" >/dev/null
DESTDIR=$stage "$(dirname "$0")/installed-checks.sh" "${@:2}"
