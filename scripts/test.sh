#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then checks and builds and runs every test:
#   0. every tracked C++ source as .clang-format has it, before the slow
#      builds, so that a change that breaks the format fails at once;
#   1. the release build's whole suite (GUI tests on the offscreen platform,
#      end-to-end runs under an Xvfb server the tests start themselves);
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. a short, bounded run of every fuzz target.
# Set TELVINO_SKIP_ASAN=1 or TELVINO_SKIP_FUZZ=1 to leave a stage out locally;
# the run then says what it left out. Under CI (CI=true) a stage that would
# be left out fails the run instead, before anything is built.
set -euo pipefail
cd "$(dirname "$0")/.."

stage() { printf '\n=== %s ===\n' "$*"; }

# A skipped stage must never end in the same words as a full run.
skipped=()
skip() {
    if [[ ${CI:-} == true ]]; then
        printf 'error: under CI every stage runs, but %s would be skipped: %s\n' "$1" "$2" >&2
        exit 1
    fi
    printf 'note: skipping %s: %s\n' "$1" "$2"
    skipped+=("$1 ($2)")
}

run_asan=1 run_fuzz=1
if [[ ${TELVINO_SKIP_ASAN:-0} == 1 ]]; then
    skip "the sanitizer stage" "TELVINO_SKIP_ASAN=1"
    run_asan=0
fi
if [[ ${TELVINO_SKIP_FUZZ:-0} == 1 ]]; then
    skip "fuzzing" "TELVINO_SKIP_FUZZ=1"
    run_fuzz=0
elif [[ ! -x scripts/fuzz.sh ]]; then
    skip "fuzzing" "scripts/fuzz.sh is not executable"
    run_fuzz=0
fi

scripts/install-deps.sh

stage "format"
scripts/check-format.sh

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
jobs=$(nproc)

# A test list that came out empty (a broken configure, a wrong filter) must
# not pass as a clean run.
stage "release build and tests"
scripts/build.sh release
ctest --preset release --no-tests=error -j "$jobs"

if ((run_asan)); then
    stage "AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
    scripts/build.sh asan
    ctest --preset asan --no-tests=error -j "$jobs"
fi

if ((run_fuzz)); then
    stage "fuzzing (short)"
    scripts/fuzz.sh short
fi

if ((${#skipped[@]} > 0)); then
    joined=$(printf '%s; ' "${skipped[@]}")
    stage "the tests that ran passed; skipped: ${joined%; }"
else
    stage "all tests passed"
fi
