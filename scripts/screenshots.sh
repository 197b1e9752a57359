#!/usr/bin/env bash
# Renews the screenshots of the AppStream metainfo: builds lumetra-screenshots
# and runs it on a virtual X display, writing resources/desktop/screenshots/.
#   scripts/screenshots.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target lumetra-screenshots
out="$root/resources/desktop/screenshots"
mkdir -p "$out"
# A private settings folder, so that the user's own settings play no part.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/lumetra-screenshots" "$out"
