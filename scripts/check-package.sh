#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of a build tree into a scratch folder and checks it
# with lintian: no errors, no warnings, and no informational tags but those
# listed below, each for its reason.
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
# The informational tags that may remain, each as "tag details" (a regular
# expression), with its reason:
allowed_info=(
  # The user's guide lives beside the program's other data, where the program
  # opens it (the help window), not in /usr/share/doc.
  '^package-contains-documentation-outside-usr-share-doc \[usr/share/lumetra/'
  # The video module is compiled with _FORTIFY_SOURCE like the rest, but it
  # makes no libc call whose size the compiler can check (its copies are of
  # sizes known only at run time), so it imports no checked function; the
  # install test checks the program and the tool for them.
  '^hardening-no-fortify-functions \[usr/lib/([^ ]*/)?lumetra/modules/lumetra-video\.so\]$'
)
status=0
lintian --fail-on error,warning --display-info --suppress-tags initial-upload-closes-no-bugs \
  --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || status=$?
grep -v "running with root privileges" "$scratch/lintian.log" || true
# "I: package: tag details": every informational tag not allowed above fails,
# among them the hardening tags (hardening-no-bindnow,
# hardening-no-fortify-functions) and binary-has-unneeded-section.
unexpected=()
while IFS= read -r line; do
  ok=no
  for allowed in "${allowed_info[@]}"; do
    if [[ "$line" =~ $allowed ]]; then ok=yes; fi
  done
  if [ "$ok" = no ]; then unexpected+=("$line"); fi
done < <(awk '$1 == "I:" { $1 = ""; $2 = ""; sub(/^  /, ""); print }' "$scratch/lintian.log" | sort -u)
if [ "${#unexpected[@]}" -gt 0 ]; then
  echo "lintian: informational tags that should not be there:"
  printf '  %s\n' "${unexpected[@]}"
  if [ "$status" -eq 0 ]; then status=1; fi
fi
if [ "$status" -eq 0 ]; then echo "lintian: no errors, no warnings, no informational tags but the known ones"; fi
exit "$status"
