# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that need an X server of their own.
#
#   start_private_xvfb DIR
#
# Starts Xvfb (1024x768, 24 bits, no TCP) with its log in DIR/xvfb.log, sets
# xvfb_pid, waits up to 10 s for the server to name its display and exports
# DISPLAY. On failure says why on stderr, with the server's log, and returns
# 1. The caller stops the server with stop_private_xvfb, typically from its
# EXIT trap.
start_private_xvfb() {
    local dir=$1 tries=200
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    while ((tries-- > 0)); do
        if [[ -s $dir/display ]]; then
            export DISPLAY=":$(tr -dc 0-9 <"$dir/display")"
            return 0
        fi
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "Xvfb exited at start:" >&2
            cat "$dir/xvfb.log" >&2
            return 1
        fi
        sleep 0.05
    done
    echo "Xvfb did not name a display within 10 s:" >&2
    cat "$dir/xvfb.log" >&2
    return 1
}

# Stops the server start_private_xvfb started, if it still runs; safe to call
# when none was started.
stop_private_xvfb() {
    if [[ -n ${xvfb_pid:-} ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    return 0
}
