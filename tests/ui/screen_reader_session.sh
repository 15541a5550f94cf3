#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs a test program in a desktop session of its own, as a person with a
# screen reader has one: a private X server, a private D-Bus session bus, the
# accessibility bus that at-spi2-core's launcher opens on request with its
# registry, and Qt's AT-SPI bridge switched on, since no screen reader runs to
# switch it on.
#
#   screen_reader_session.sh PROGRAM [ARGUMENTS...]
#
# Exits with the program's status; 124 when the session outlived its time,
# 45 s or SCREEN_READER_SESSION_SECONDS.
set -uo pipefail

readonly session_seconds=${SCREEN_READER_SESSION_SECONDS:-45}

work=$(mktemp -d "${TMPDIR:-/tmp}/telvino-atspi.XXXXXX")
xvfb_pid=
session_pid=

# shellcheck source=../../scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

cleanup() {
    # The session's own job group holds the bus daemons, the bus launcher and
    # the registry; whatever of them outlived the program ends with it.
    if [[ -n $session_pid ]]; then
        kill -TERM -- "-$session_pid" 2>/dev/null
    fi
    stop_private_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

missing=()
for tool in Xvfb dbus-run-session timeout; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[[ -x /usr/libexec/at-spi-bus-launcher ]] || missing+=(at-spi-bus-launcher)
# The listener runs on Debian's interpreter, the one python3-gi is for.
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    missing+=("the Atspi bindings of /usr/bin/python3")
if ((${#missing[@]} > 0)); then
    echo "missing: ${missing[*]} (run scripts/install-deps.sh)" >&2
    exit 1
fi

start_private_xvfb "$work" || exit 1
mkdir -m 700 "$work/runtime"

# Everything the session starts writes to a log rather than to this
# script's output, so that a daemon slow to go cannot keep a reader of that
# output waiting; the log is shown once the program is done.
set -m
env -u WAYLAND_DISPLAY -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS \
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C.UTF-8 \
    timeout -k 5 "$session_seconds" dbus-run-session -- "$@" \
    </dev/null >"$work/session.log" 2>&1 &
session_pid=$!
set +m
wait "$session_pid"
status=$?
cat "$work/session.log"
((status == 124)) && echo "the session was still running after ${session_seconds} s" >&2
exit "$status"
