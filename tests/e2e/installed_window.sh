#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the build into a temporary prefix and drives the installed
# program the way a person does: in a real X server of its own (Xvfb), with
# mouse clicks and key presses through XTEST, and reads back only what a user
# can see or copy.
#
#   installed_window.sh window     CMAKE BUILD_DIR OUT_DIR
#   installed_window.sh no-display CMAKE BUILD_DIR OUT_DIR
#
# OUT_DIR keeps the screenshots and the logs of the last run.
set -uo pipefail

mode=${1:?mode}
cmake=${2:?cmake}
build_dir=${3:?build directory}
out_dir=${4:?output directory}

# Where things are in the window, in pixels: the first drop-down's place on
# its page, the spacing of the band rows, a drop-down's size, and the two
# buttons below the page control (window coordinates).
readonly combo_x=83 combo_y=22 combo_step=25 combo_w=145 combo_h=21
readonly hesapla_x=158 cikis_x=239 buttons_y=237 button_w=75 button_h=25
readonly window_w=366 window_h=266

work=$(mktemp -d "${TMPDIR:-/tmp}/telvino-e2e.XXXXXX")
mkdir -p "$out_dir"
rm -f "$out_dir/telvino-e2e-failure.png"
xvfb_pid=
app_pid=

log() { printf '%s\n' "$*"; }
# shellcheck source=../../scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

cleanup() {
    if [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    stop_private_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    log "FAIL: $*"
    if [[ -n $xvfb_pid && -n ${DISPLAY:-} ]]; then
        import -window root "$out_dir/telvino-e2e-failure.png" 2>/dev/null &&
            log "screen at the failure: $out_dir/telvino-e2e-failure.png"
    fi
    if [[ -s $work/telvino.log ]]; then
        log "--- program output ---"
        cat "$work/telvino.log"
    fi
    cp "$work/telvino.log" "$out_dir/telvino.log" 2>/dev/null
    exit 1
}

# Polls `command...` every 50 ms until it succeeds or `seconds` have passed.
poll() {
    local seconds=$1
    shift
    local tries=$((seconds * 20))
    while ((tries-- > 0)); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

need_tools() {
    local missing=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    ((${#missing[@]} == 0)) || fail "missing tools: ${missing[*]} (run scripts/install-deps.sh)"
}

install_build() {
    "$cmake" --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log"; fail "cmake --install $build_dir failed"; }
    [[ -x $work/prefix/bin/telvino ]] || fail "the install has no bin/telvino"
    telvino=$work/prefix/bin/telvino
}

# --- started without any display --------------------------------------------

# The program must refuse plainly, not abort inside Qt: one run per way the
# environment can point at a display server that is not there.
no_display() {
    install_build
    local cases=("" "QT_QPA_PLATFORM=xcb" "QT_QPA_PLATFORM=wayland")
    for setting in "${cases[@]}"; do
        local label=${setting:-"nothing set"}
        local env_args=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
        [[ -n $setting ]] && env_args+=("$setting")
        # Bounds a program that never ends; under the sanitizers on a busy
        # machine even the refusal takes seconds.
        timeout 60 env "${env_args[@]}" "$telvino" >"$work/out" 2>"$work/err" </dev/null
        local status=$?
        ((status == 124)) && fail "[$label] still running after 60 s"
        ((status != 0)) || fail "[$label] exited with status 0"
        ((status < 128)) || fail "[$label] killed by signal $((status - 128))"
        grep -q 'xvfb-run' "$work/err" ||
            { cat "$work/err"; fail "[$label] the message does not name xvfb-run"; }
        log "ok: [$label] exits with status $status: $(head -n1 "$work/err")"
    done
}

# --- the window under Xvfb --------------------------------------------------

start_xvfb() {
    start_private_xvfb "$work" || fail "Xvfb did not start"
    log "Xvfb on display $DISPLAY"
}

start_program() {
    mkdir -m 700 "$work/runtime"
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u QT_SCALE_FACTOR \
        -u QT_SCREEN_SCALE_FACTORS -u QT_ENABLE_HIGHDPI_SCALING \
        LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE= XDG_RUNTIME_DIR="$work/runtime" \
        "$telvino" </dev/null >"$work/telvino.log" 2>&1 &
    app_pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Telvino$' | head -n1)
    [[ -n $window ]] || fail "no window named Telvino was mapped within 60 s"
    log "window $window mapped"
}

# Sets X, Y, WIDTH, HEIGHT of window $1 (root coordinates).
geometry_of() {
    unset X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9]+$')"
}

check_title_and_size() {
    local title
    title=$(xdotool getwindowname "$window")
    [[ $title == "Telvino" ]] || fail "window title is '$title', expected 'Telvino'"
    geometry_of "$window"
    ((WIDTH == window_w && HEIGHT == window_h)) ||
        fail "window is ${WIDTH}x${HEIGHT}, expected ${window_w}x${window_h}"
    win_x=$X win_y=$Y
    log "ok: title 'Telvino', ${WIDTH}x${HEIGHT} at $win_x,$win_y"
}

# The open drop-down list: a mapped top-level of the program other than the
# main window, at least as wide as a drop-down. Prints "x y width height".
open_popup() {
    local id
    for id in $(xdotool search --onlyvisible --class '^telvino$' 2>/dev/null); do
        [[ $id == "$window" ]] && continue
        geometry_of "$id" 2>/dev/null || continue
        if ((${WIDTH:-0} >= combo_w && ${HEIGHT:-0} > combo_h)); then
            echo "$X $Y $WIDTH $HEIGHT"
            return 0
        fi
    done
    return 1
}
popup_closed() { ! open_popup >/dev/null; }

# The X server applies the pointer move before the click, in request order,
# so no waiting is needed between the two (mousemove --sync would wait
# forever when the pointer is already there).
click_at() { # window-relative x y
    xdotool mousemove --window "$window" "$1" "$2" click 1
}

# The Fusion list opens over its drop-down with the current entry on it (the
# blank first one here), other styles open it right below: either way the
# list's top-left corner gives the drop-down's place on screen.
combo_top_from_popup() { # popup_y click_y(root)
    local popup_y=$1 click_y=$2
    if ((popup_y <= click_y)); then echo "$popup_y"; else echo $((popup_y - combo_h)); fi
}

# Opens band `row`'s drop-down with a click, moves `downs` entries down with
# the arrow key and takes the entry with Return.
choose() { # row downs name
    local row=$1 downs=$2 name=$3
    local cx=$((page_x + combo_x + combo_w / 2))
    local cy=$((page_y + combo_y + row * combo_step + combo_h / 2))
    click_at "$cx" "$cy"
    local popup
    poll 5 open_popup >/dev/null || fail "clicking band $((row + 1)) at $cx,$cy opened no list"
    popup=$(open_popup)
    read -r px py _ _ <<<"$popup"
    local top
    top=$(combo_top_from_popup "$py" $((win_y + cy)))
    if [[ -z ${measured:-} ]]; then
        # The first list tells where the page's client area sits in the
        # window, whatever the tab bar's height in this font.
        page_x=$((px - win_x - combo_x))
        page_y=$((top - win_y - combo_y - row * combo_step))
        measured=1
        log "page area starts at $page_x,$page_y in the window"
    else
        local want_x=$((win_x + page_x + combo_x)) want_y=$((win_y + page_y + combo_y + row * combo_step))
        ((px == want_x && top == want_y)) ||
            fail "band $((row + 1)): list opened for a drop-down at $px,$top, expected $want_x,$want_y"
    fi
    local keys=()
    for ((i = 0; i < downs; i++)); do keys+=(Down); done
    xdotool key "${keys[@]}" Return
    poll 5 popup_closed || fail "band $((row + 1)): the list did not close on Return"
    log "ok: band $((row + 1)) set to $name"
}

# Ctrl+C in the window, then the clipboard as any other program reads it.
copy_results_and_expect() { # expected-text what
    local expected=$1 what=$2
    printf '%s' "$expected" >"$work/expected"
    xdotool mousemove --window "$window" $((window_w / 2)) $((buttons_y - 8))
    xdotool key ctrl+c
    clipboard_matches() {
        xclip -o -selection clipboard >"$work/clipboard" 2>/dev/null &&
            cmp -s "$work/clipboard" "$work/expected"
    }
    if ! poll 5 clipboard_matches; then
        log "expected:"
        od -c "$work/expected"
        log "clipboard:"
        od -c "$work/clipboard" 2>/dev/null
        fail "Ctrl+C $what: the clipboard does not hold the expected result texts"
    fi
    log "ok: Ctrl+C $what copies: $(tr '\n' '|' <"$work/clipboard")"
}

exit_with_cikis() {
    click_at $((cikis_x + button_w / 2)) $((buttons_y + button_h / 2))
    app_gone() { ! kill -0 "$app_pid" 2>/dev/null; }
    poll 5 app_gone || fail "still running 5 s after clicking Çıkış"
    wait "$app_pid"
    local status=$?
    app_pid=
    ((status == 0)) || fail "exited with status $status after Çıkış"
    log "ok: Çıkış ends the program with status 0"
}

window_test() {
    need_tools Xvfb xdotool xclip import cmp od timeout
    install_build
    start_xvfb
    start_program
    check_title_and_size

    # Nothing gives a new window the keyboard without a window manager; a
    # click does, as for a user, so first click the page's free area below
    # the drop-downs (a single click there does nothing else).
    click_at 150 175
    copy_results_and_expect $'Değer (Ohm) : \nTölerans (%) :' "before any calculation"

    # Yellow, violet, red, gold: 47 × 100 Ω at 5 %. The steps are entry
    # positions below the blank first entry of each list.
    # A first guess at the page area (a usual tab bar height); the first
    # list that opens gives the real place.
    page_x=2 page_y=24 measured=
    choose 0 5 "Sarı"
    choose 1 8 "Mor"
    choose 2 3 "Kırmızı"
    choose 3 7 "Altın"
    click_at $((hesapla_x + button_w / 2)) $((buttons_y + button_h / 2))

    copy_results_and_expect $'Değer (Ohm) : 4.7K\nTölerans (%) : 5' "after Hesapla"

    local shot=$out_dir/telvino-e2e-result.png
    import -window root "$shot" || fail "could not take the screenshot"
    import -window "$window" "$out_dir/telvino-e2e-window.png" || fail "could not take the screenshot"
    log "screenshot of the result: $shot (window only: $out_dir/telvino-e2e-window.png)"

    exit_with_cikis
    cp "$work/telvino.log" "$out_dir/telvino.log"
}

case $mode in
window) window_test ;;
no-display) no_display ;;
*) fail "unknown mode $mode" ;;
esac
log "PASS"
