#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Whole-process CPU time of telvino-cli --photo against djpeg decoding the
# same JPEG to nowhere, both pinned to one core, start included.
#
#   bench/photo/cli_speed.sh [BUILD_DIR [RUNS]]      (defaults: build/release, 41)
#
# Needs djpeg and cjpeg (Debian package libjpeg-turbo-progs, installed by
# scripts/install-deps.sh). Builds the command line, the reader module, the
# photo generator and photo_cputime in BUILD_DIR, installs the command line
# and the module into a temporary prefix (so the module is found as an
# installed program finds it), and generates the photos: four 2-megapixel
# scenes (1732 × 1155 JPEG, seeds 31 to 34, as photo_bench reads) and a
# white 64 × 48 JPEG, which shows what a reading costs before any photo is
# looked at. Each photo is read RUNS times by each program, the two
# programs alternating, after one discarded run each; every run is timed
# by photo_cputime (user + system time from wait4(), to the microsecond).
# Set CORE=N to pin to another core than 1, and CLI=/path/to/telvino-cli
# to time another build's command line (its module where it looks for it)
# instead of installing BUILD_DIR's.
#
# Prints, per photo, the medians and quartiles of both and the median of
# the ratios of runs side by side, then the median ratio over the
# 2-megapixel photos; exits 1 when that is above 6.
set -euo pipefail

build_dir=${1:-build/release}
runs=${2:-41}
core=${CORE:-1}
readonly target=6
((runs >= 11)) || { echo "cli_speed.sh: at least 11 runs, not $runs" >&2; exit 2; }
for tool in djpeg cjpeg taskset; do
    command -v $tool >/dev/null ||
        { echo "cli_speed.sh: needs $tool (scripts/install-deps.sh)" >&2; exit 2; }
done

cmake --build "$build_dir" -j2 \
    --target telvino-cli telvino-photo telvino-synth-photo photo_cputime >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/telvino-photo-speed.XXXXXX")
trap 'rm -rf "$work"' EXIT
cli=${CLI:-}
if [[ -z $cli ]]; then
    for component in cli photo; do
        cmake --install "$build_dir" --prefix "$work/prefix" --component $component >/dev/null
    done
    cli=$work/prefix/bin/telvino-cli
fi
cputime=$build_dir/bench/photo_cputime

mkdir "$work/photos"
"$build_dir/photo/synth/telvino-synth-photo" --size 1732x1155 --type jpeg 31 4 "$work/photos" \
    >/dev/null
photos=("$work"/photos/photo-3[1-4].jpg)
{ printf 'P6\n64 48\n255\n'; head -c $((64 * 48 * 3)) /dev/zero | tr '\0' '\377'; } \
    >"$work/white.ppm"
cjpeg -quality 90 -outfile "$work/photos/white-64x48.jpg" "$work/white.ppm"
photos+=("$work/photos/white-64x48.jpg")

# The same plain environment for both: no catalogue to look up, no
# variables of the shell that runs the script.
run() { # log program [argument...]
    local log=$1 line
    shift
    line=$(env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 \
        taskset -c "$core" "$cputime" "$@" 2>>"$work/errors") ||
        { cat "$work/errors" >&2; echo "cli_speed.sh: $1 failed" >&2; exit 1; }
    [[ -n $log ]] && echo "$line" >>"$log"
    return 0
}

echo "telvino-cli: $cli"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min; $(nproc) cores), core $core"
for photo in "${photos[@]}"; do
    run "" "$cli" --photo "$photo"
    run "" djpeg -outfile /dev/null "$photo"
done
for ((i = 0; i < runs; i++)); do
    for photo in "${photos[@]}"; do
        name=$(basename "$photo" .jpg)
        run "$work/$name.cli" "$cli" --photo "$photo"
        run "$work/$name.djpeg" djpeg -outfile /dev/null "$photo"
    done
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"

# cpu_ms of each run, one a line, in run order.
cpu() { sed -n 's/.*cpu_ms=\([0-9.]*\).*/\1/p' "$1"; }
# median, first and third quartile of numbers on standard input
quartiles() {
    sort -g | awk '
        function at(q,   k, f) { k = 1 + q * (NR - 1); f = int(k); return v[f] + (k - f) * (v[f + 1] - v[f]) }
        { v[NR] = $1 } END { v[NR + 1] = v[NR]; printf "%.3f %.3f %.3f\n", at(0.5), at(0.25), at(0.75) }'
}

echo
echo "CPU time (user + system) of whole processes on core $core, $runs runs each, ms:"
printf '%-16s %28s %28s %22s\n' photo "telvino-cli --photo" "djpeg" "ratio of runs"
printf '%-16s %28s %28s %22s\n' "" "median (quartiles)" "median (quartiles)" "median (quartiles)"
all_ratios=$work/ratios-2mp
: >"$all_ratios"
for photo in "${photos[@]}"; do
    name=$(basename "$photo" .jpg)
    read -r cm c1 c3 < <(cpu "$work/$name.cli" | quartiles)
    read -r dm d1 d3 < <(cpu "$work/$name.djpeg" | quartiles)
    paste <(cpu "$work/$name.cli") <(cpu "$work/$name.djpeg") |
        awk '{ print $1 / $2 }' >"$work/$name.ratios"
    read -r rm r1 r3 < <(quartiles <"$work/$name.ratios")
    [[ $name == photo-* ]] && cat "$work/$name.ratios" >>"$all_ratios"
    printf '%-16s %9.1f (%7.1f – %7.1f) %9.2f (%7.2f – %7.2f) %6.2f (%5.2f – %5.2f)\n' \
        "$name" "$cm" "$c1" "$c3" "$dm" "$d1" "$d3" "$rm" "$r1" "$r3"
done
read -r rm r1 r3 < <(quartiles <"$all_ratios")
awk -v m="$rm" -v a="$r1" -v b="$r3" -v target="$target" 'BEGIN {
    printf "\n2-megapixel photos: telvino-cli --photo / djpeg = %.2f (quartiles %.2f – %.2f), target <= %d %s\n",
        m, a, b, target, m <= target ? "ok" : "MISSED"
    exit m <= target ? 0 : 1
}'
