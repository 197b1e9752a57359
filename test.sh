#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs every test: the whole suite, then the core tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, the tests that run
# threads (label "threads") under ThreadSanitizer, and a short run of each
# fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
"$root/scripts/build.sh" "$root/build-asan" -DLUMETRA_CORE_ONLY=ON -DLUMETRA_SANITIZE=ON -DLUMETRA_BENCH=OFF
LUMETRA_BUILD_TARGET=threads_tests \
  "$root/scripts/build.sh" "$root/build-tsan" -DLUMETRA_TSAN=ON -DLUMETRA_BENCH=OFF
# The fuzz targets (the .cjf reader, the JPEG marker walks, the thumbnail
# reader), so that the README's fuzzing commands keep working; the suite runs
# each briefly over its seeds.
CC=clang CXX=clang++ LUMETRA_BUILD_TARGET=fuzz_targets \
  "$root/scripts/build.sh" "$root/build-fuzz" -DLUMETRA_FUZZ=ON -DLUMETRA_CORE_ONLY=ON -DLUMETRA_BENCH=OFF
export QT_QPA_PLATFORM=offscreen
status=0
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)") || status=1
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$(nproc)" -L core) || status=1
# Qt is not built with ThreadSanitizer: tests/tsan.supp names what of its own
# (and GLib's) it cannot see through. A race report fails the test.
# die_after_fork=0: QProcess starts its child through clone(), sharing the
# parent's memory until exec, so the sanitizer takes the parent for a forked
# child and would end it at its next new thread.
(cd "$root/build-tsan" && TSAN_OPTIONS="suppressions=$root/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1 die_after_fork=0" \
   ctest --output-on-failure -j "$(nproc)" -L threads) || status=1
(cd "$root/build-fuzz" && ctest --output-on-failure -L fuzz) || status=1
exit $status
