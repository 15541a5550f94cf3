#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the window tests under valgrind's memcheck on the offscreen platform.
#
#   tests/valgrind/run.sh [BUILD_DIR]          (default: build/debug)
#
# Use a Debug build (scripts/build.sh debug) for readable stacks; not one
# built with the sanitizers, which cannot run under valgrind. The three
# tests are built first if they are out of date. Each test writes its
# memcheck log to BUILD_DIR/valgrind/<test>.log and its own output to
# <test>.out. The script fails if a test fails, memcheck reports an error
# (including definitely or possibly lost memory), or valgrind is missing.
#
# Environment: TELVINO_RANDOM_ACTIONS (default 1000) is the random-use test's
# length; VALGRIND_OPTS adds valgrind options, e.g. --gen-suppressions=all
# or --track-origins=yes; JOBS is the build parallelism (default 2).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/debug}
tests=(WindowLayoutTest LifecycleTest RandomUseTest)

if ! command -v valgrind >/dev/null; then
    echo "valgrind is not installed (apt-get install valgrind)" >&2
    exit 2
fi
if [[ ! -f $build/CMakeCache.txt ]]; then
    echo "$build is not a configured build directory (try: scripts/build.sh debug)" >&2
    exit 2
fi
if grep -q -- '-fsanitize' "$build/CMakeCache.txt"; then
    echo "$build is a sanitizer build; memcheck needs a build without -fsanitize" >&2
    exit 2
fi
build=$(cd "$build" && pwd)

cmake --build "$build" -j "${JOBS:-2}" --target "${tests[@]}"

logs=$build/valgrind
mkdir -p "$logs"
export QT_QPA_PLATFORM=offscreen
export TELVINO_RANDOM_ACTIONS=${TELVINO_RANDOM_ACTIONS:-1000}
# Memcheck runs the tests some ten to fifty times slower than usual.
export QTEST_FUNCTION_TIMEOUT=${QTEST_FUNCTION_TIMEOUT:-1800000}

status=0
total_start=$SECONDS
for name in "${tests[@]}"; do
    log=$logs/$name.log
    start=$SECONDS
    set +e
    valgrind --tool=memcheck --leak-check=full --error-exitcode=1 \
        --suppressions="$here/qt-system.supp" --num-callers=40 \
        --log-file="$log" "$build/tests/ui/$name" >"$logs/$name.out" 2>&1
    code=$?
    set -e
    errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9,]*\) errors.*/\1/p' "$log" | tail -n1)
    lost=$(sed -n 's/.*definitely lost: \([0-9,]*\) bytes.*/\1/p' "$log" | tail -n1)
    totals=$(grep -m1 '^Totals:' "$logs/$name.out" || echo 'Totals: none (did the test start?)')
    printf '%-17s exit %d in %4ds; memcheck errors: %s; definitely lost: %s bytes; %s\n' \
        "$name" "$code" $((SECONDS - start)) "${errors:-?}" "${lost:-0}" "$totals"
    if [[ $code -ne 0 || ${errors:-1} != 0 ]]; then
        status=1
        echo "  see $log and $logs/$name.out" >&2
    fi
done
printf 'all done in %ds: %s\n' $((SECONDS - total_start)) "$([[ $status == 0 ]] && echo clean || echo FAILED)"
exit $status
