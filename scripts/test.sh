#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then builds and runs every test:
#   1. the release build's whole suite (GUI tests on the offscreen platform,
#      end-to-end runs under an Xvfb server the tests start themselves);
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. a short, bounded run of every fuzz target.
# Set TELVINO_SKIP_ASAN=1 or TELVINO_SKIP_FUZZ=1 to leave a stage out locally.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
jobs=$(nproc)

stage() { printf '\n=== %s ===\n' "$*"; }

stage "release build and tests"
scripts/build.sh release
ctest --preset release -j "$jobs"

if [[ ${TELVINO_SKIP_ASAN:-0} != 1 ]]; then
    stage "AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
    scripts/build.sh asan
    ctest --preset asan -j "$jobs"
fi

if [[ ${TELVINO_SKIP_FUZZ:-0} != 1 && -x scripts/fuzz.sh ]]; then
    stage "fuzzing (short)"
    scripts/fuzz.sh short
fi

stage "all tests passed"
