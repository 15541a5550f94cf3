#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Start-up time and peak memory of the installed telvino against a minimal
# Qt Widgets window of the same size that shows text, in one Xvfb of its own.
#
#   bench/startup/run.sh [BUILD_DIR [RUNS]]      (defaults: build/release, 21)
#
# Builds the build directory, installs it into a temporary prefix and
# alternates the programs RUNS times each (at least 15), after one discarded
# warm-up run of each: telvino, the minimal window with a label and a button
# (the yardstick: every window that shows text pays for the font
# configuration and the first shaping), and the empty minimal window (for
# information only). Every run is timed from fork() to the MapNotify of the
# program's window, then the window is closed as by its close button and the
# program's peak RSS is read from wait4().
# Set TELVINO=/path/to/telvino to time another binary (an installed
# package, say) instead of installing the build.
#
# Prints every run, the medians, and the ratios telvino / text window;
# exits 1 when one is above its target (time 1.00, memory 1.10). The CPU
# time each program had used when its window was mapped is shown too: it
# shifts less than the wall time when other work shares the machine.
set -euo pipefail

build_dir=${1:-build/release}
runs=${2:-21}
readonly time_target=1.00 memory_target=1.10
((runs >= 15)) || { echo "run.sh: at least 15 runs each, not $runs" >&2; exit 2; }

cmake --build "$build_dir" -j2 >/dev/null
waitmap=$build_dir/bench/startup/startup_waitmap
minimal=$build_dir/bench/startup/startup_minimal

# shellcheck source=../../scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/telvino-startup.XXXXXX")
xvfb_pid=
cleanup() {
    stop_private_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

if [[ -z ${TELVINO:-} ]]; then
    cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
    TELVINO=$work/prefix/bin/telvino
fi

start_private_xvfb "$work" || { echo "run.sh: Xvfb did not start" >&2; exit 1; }

# Both programs see the same environment: the X server, a plain UTF-8
# locale, no scaling and a private runtime directory.
mkdir -m 700 "$work/runtime"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    QT_ENABLE_HIGHDPI_SCALING LANGUAGE
export LC_ALL=C.UTF-8 LANG=C.UTF-8 XDG_RUNTIME_DIR=$work/runtime

measure() { # name title program [argument]
    local line
    line=$("$waitmap" "$2" "${@:3}" 2>>"$work/$1.err") ||
        { cat "$work/$1.err" >&2; echo "run.sh: $1 failed" >&2; exit 1; }
    echo "$line" >>"$work/$1.runs"
    echo "$1 $line"
}

measure warmup Telvino "$TELVINO" >/dev/null
measure warmup "Startup minimal" "$minimal" --text >/dev/null
for ((i = 0; i < runs; i++)); do
    measure telvino Telvino "$TELVINO"
    measure text "Startup minimal" "$minimal" --text
    measure empty "Startup minimal" "$minimal"
done

median() { # file field
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$1" | sort -g |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

t_ours=$(median "$work/telvino.runs" map_ms)
t_text=$(median "$work/text.runs" map_ms)
t_empty=$(median "$work/empty.runs" map_ms)
c_ours=$(median "$work/telvino.runs" cpu_ms)
c_text=$(median "$work/text.runs" cpu_ms)
m_ours=$(median "$work/telvino.runs" maxrss_kb)
m_text=$(median "$work/text.runs" maxrss_kb)
m_empty=$(median "$work/empty.runs" maxrss_kb)

echo
echo "display $DISPLAY, $runs runs each, telvino: $TELVINO"
awk -v to="$t_ours" -v tt="$t_text" -v te="$t_empty" -v co="$c_ours" -v ct="$c_text" \
    -v mo="$m_ours" -v mt="$m_text" -v me="$m_empty" \
    -v ttarget="$time_target" -v mtarget="$memory_target" '
BEGIN {
    tr = to / tt; cr = co / ct; mr = mo / mt
    printf "median time to map:      telvino %7.1f ms  text window %7.1f ms  ratio %.3f (target <= %.2f) %s\n",
        to, tt, tr, ttarget, tr <= ttarget ? "ok" : "MISSED"
    printf "median CPU time to map:  telvino %7.1f ms  text window %7.1f ms  ratio %.3f (for reference)\n",
        co, ct, cr
    printf "median peak RSS:         telvino %7d kB  text window %7d kB  ratio %.3f (target <= %.2f) %s\n",
        mo, mt, mr, mtarget, mr <= mtarget ? "ok" : "MISSED"
    printf "for information, the empty window: %.1f ms, %d kB; telvino / it: time %.3f, memory %.3f\n",
        te, me, to / te, mo / me
    exit (tr <= ttarget && mr <= mtarget) ? 0 : 1
}'
