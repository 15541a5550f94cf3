#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The reader module is found from the program's own place, in the build tree
# and in an install under any prefix, and is loaded only when asked for:
#   loader_test.sh BUILD_DIR PROBE SYNTH
set -euo pipefail
build=$1 probe=$2 synth=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$synth" 7 1 "$work" >"$work/truth.txt"
photo=$(sed -n 1p "$work/truth.txt")
expected=$(sed -n 's/^bands /bands /p' "$work/truth.txt")

check_reads() { # OUTPUT
    grep -qx 'opencv-before-load no' <<<"$1" || fail "the image library was loaded before the reader: $1"
    grep -qx 'opencv-after-load yes' <<<"$1" || fail "the reader did not bring the image library: $1"
    grep -qx "$expected" <<<"$1" || fail "expected '$expected', got: $1"
}

# The build tree: the probe one folder below its top, like app/ and cli/.
check_reads "$("$probe" "$photo")"

# An install into an arbitrary prefix, the probe copied beside the programs.
cmake --install "$build" --component photo --prefix "$work/prefix" >/dev/null
mkdir -p "$work/prefix/bin"
cp "$probe" "$work/prefix/bin/"
check_reads "$(cd / && "$work/prefix/bin/$(basename "$probe")" "$photo")"

# A program elsewhere finds no module: a typed failure, not a crash, and no
# other place (current folder, environment) is tried.
mkdir -p "$work/elsewhere/bin" "$work/elsewhere/cwd"
cp "$probe" "$work/elsewhere/bin/"
cp -r "$work/prefix/lib" "$work/elsewhere/cwd/"
set +e
out=$(cd "$work/elsewhere/cwd" && LD_LIBRARY_PATH="$work/prefix/lib/telvino" \
    "$work/elsewhere/bin/$(basename "$probe")" "$photo")
status=$?
set -e
[[ $status -eq 3 ]] || fail "a program without a module beside it should fail to load (exit $status): $out"
grep -q '^load-failed fotoğraf okuyucu kurulu değil' <<<"$out" || fail "unexpected: $out"
echo "1 passed, 0 failed"
