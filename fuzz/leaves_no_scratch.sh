#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a fuzzer briefly over its seed corpus with its scratch folder in a
# fresh place, and fails when anything is left there afterwards.
# usage: leaves_no_scratch.sh FUZZER PYTHON MAKE_SEEDS [SEED_KIND]
set -euo pipefail
fuzzer=$1 python=$2 seeds=$3 kind=${4:-cjf}
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
"$python" "$seeds" "$place/corpus" "$kind"
mkdir "$place/scratch"
LUMETRA_FUZZ_SCRATCH="$place/scratch" "$fuzzer" -runs=500 -seed=1 "$place/corpus" >"$place/log" 2>&1 || {
    cat "$place/log"; exit 1; }
grep -q "Done 500 runs" "$place/log" || { echo "the fuzzer did not run"; cat "$place/log"; exit 1; }
left=$(ls -A "$place/scratch")
if [ -n "$left" ]; then
    echo "left behind in the scratch folder: $left"
    exit 1
fi
