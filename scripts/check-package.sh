#!/usr/bin/env bash
# Builds the Debian package of a build tree into a scratch folder and checks it
# with lintian: no errors and no warnings pass.
#   scripts/check-package.sh [BUILD_DIR]      (default: build)
# Exits 77 (skipped) when lintian or the packaging tools are not installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
for tool in lintian cpack dpkg-shlibdeps file; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed: the package is not checked (scripts/setup.sh installs it)"
    exit 77
  fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/lumetra_*.deb)
echo "checking $(basename "$deb")"
# initial-upload-closes-no-bugs: Debian's own archive wants a first upload to
# close its "intent to package" bug; this package is not uploaded there.
status=0
lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs \
  --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || status=$?
grep -v "running with root privileges" "$scratch/lintian.log" || true
if [ "$status" -eq 0 ]; then echo "lintian: no errors, no warnings"; fi
exit "$status"
