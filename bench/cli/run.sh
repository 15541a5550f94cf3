#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Whole-process time of telvino-cli: --encode and --json against the plain
# decode of the same component, each started RUNS times by hyperfine without
# a shell in between.
#
#   bench/cli/run.sh [BUILD_DIR [RUNS]]      (defaults: build/release, 500)
#
# Needs hyperfine (Debian package hyperfine; not part of
# scripts/install-deps.sh, since only this benchmark uses it).
# Builds and installs the command line from BUILD_DIR into a temporary
# prefix, so the program finds its catalogue as an installed one does, then
# times it under a Turkish locale (the comma separator and the catalogue in
# use, when tr_TR.UTF-8 is installed) and under C.UTF-8.
# Set BASELINE=/path/to/another/build-dir to time that build's plain decode
# as well, for a before-and-after comparison; it is installed the same way,
# since where the program lies changes what the loader looks for (its
# $ORIGIN run path) and so the time of every start.
#
# Prints hyperfine's figures and the median ratios to the plain decode;
# exits 1 when --encode or --json is more than 10 % slower than it.
set -euo pipefail

build_dir=${1:-build/release}
runs=${2:-500}
readonly target=1.10
((runs >= 50)) || { echo "run.sh: at least 50 runs, not $runs" >&2; exit 2; }
command -v hyperfine >/dev/null ||
    { echo "run.sh: needs hyperfine (apt-get install hyperfine)" >&2; exit 2; }

cmake --build "$build_dir" -j2 --target telvino-cli >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/telvino-cli-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" --component cli >/dev/null
cli=$work/prefix/bin/telvino-cli
baseline=
if [[ -n ${BASELINE:-} ]]; then
    cmake --build "$BASELINE" -j2 --target telvino-cli >/dev/null
    cmake --install "$BASELINE" --prefix "$work/baseline" --component cli >/dev/null
    baseline=$work/baseline/bin/telvino-cli
fi

locales=(C.UTF-8)
if locale -a 2>/dev/null | grep -qx tr_TR.utf8; then
    locales=(tr_TR.UTF-8 C.UTF-8)
fi

# The same 4.7 kΩ ±5 % resistor all the way.
plain="$cli 0 Sarı Mor Kırmızı Altın"
encode="$cli --encode 0 4k7 5"
json="$cli --json 0 Sarı Mor Kırmızı Altın"
details="$cli --details 0 Sarı Mor Kırmızı Altın"

status=0
for locale in "${locales[@]}"; do
    commands=(-n plain "$plain" -n encode "$encode" -n json "$json" -n details "$details")
    if [[ -n $baseline ]]; then
        commands+=(-n baseline-plain "$baseline 0 Sarı Mor Kırmızı Altın")
    fi
    echo
    echo "=== LC_ALL=$locale, $runs runs each ==="
    env -i PATH=/usr/bin:/bin LC_ALL="$locale" \
        hyperfine -N --warmup 20 --runs "$runs" --style basic \
        --export-csv "$work/$locale.csv" "${commands[@]}"

    # command,mean,stddev,median,user,system,min,max (seconds)
    awk -F, -v target="$target" -v locale="$locale" '
        NR > 1 { median[$1] = $4 }
        END {
            p = median["plain"]
            printf "\nmedians (LC_ALL=%s): plain %.3f ms", locale, p * 1000
            for (name in median)
                if (name != "plain") printf ", %s %.3f ms (%.3f)", name, median[name] * 1000, median[name] / p
            printf "\n"
            bad = 0
            split("encode json", checked, " ")
            for (i in checked) {
                r = median[checked[i]] / p
                printf "%s / plain = %.3f (target <= %.2f) %s\n", checked[i], r, target, r <= target ? "ok" : "MISSED"
                if (r > target) bad = 1
            }
            if ("baseline-plain" in median)
                printf "plain / baseline plain = %.3f (before and after)\n", p / median["baseline-plain"]
            exit bad
        }' "$work/$locale.csv" || status=1
done
exit $status
