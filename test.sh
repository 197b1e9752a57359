#!/usr/bin/env bash
# Sets up, builds and runs every test: the whole suite, then the core tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
"$root/scripts/build.sh" "$root/build-asan" -DLUMETRA_CORE_ONLY=ON -DLUMETRA_SANITIZE=ON -DLUMETRA_BENCH=OFF
export QT_QPA_PLATFORM=offscreen
status=0
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)") || status=1
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$(nproc)" -L core) || status=1
exit $status
