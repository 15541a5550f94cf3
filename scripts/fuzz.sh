#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz preset and runs every fuzz target one after the other.
#   scripts/fuzz.sh short [SECONDS]   bounded run, 30 s per target by default
#   scripts/fuzz.sh long  [SECONDS]   local run, 600 s per target by default
# Each target starts from its committed seeds (fuzz/corpus/<target>) plus
# what earlier runs found (build/fuzz/corpus/<target>); crashing inputs
# land in build/fuzz/artifacts/<target>/. Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: $0 short|long [SECONDS]" >&2; exit 2; }
case ${1:-} in
short) seconds=${2:-30} ;;
long) seconds=${2:-600} ;;
*) usage ;;
esac
[[ $seconds =~ ^[1-9][0-9]*$ ]] || usage

build=build/fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzzers

mapfile -t targets <"$build/fuzz/fuzzers.txt"
if ((${#targets[@]} == 0)); then
    echo "no fuzz targets were built" >&2
    exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
for target in "${targets[@]}"; do
    name=$(basename "$target")
    corpus=$build/corpus/$name
    artifacts=$build/artifacts/$name
    log=$build/logs/$name.log
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$artifacts/")
    [[ -f fuzz/dict/$name.dict ]] && options+=(-dict="fuzz/dict/$name.dict")
    seeds=()
    [[ -d fuzz/corpus/$name ]] && seeds+=("fuzz/corpus/$name")

    printf '\n--- %s: %s s ---\n' "$name" "$seconds"
    if "$target" "${options[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
        grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
        echo "corpus: $(find "$corpus" -type f | wc -l) inputs in $corpus"
    else
        tail -n 60 "$log"
        echo "FINDING in $name: see $log and $artifacts" >&2
        failed+=("$name")
    fi
done

if ((${#failed[@]} > 0)); then
    echo "fuzzing found problems in: ${failed[*]}" >&2
    exit 1
fi
echo "fuzzing: no findings"
