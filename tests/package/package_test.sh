#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what an install of the build tree and its Debian package put on a
# system, without touching the system: everything happens in SCRATCH_DIR.
#   package_test.sh CHECK CMAKE CPACK BUILD_DIR SCRATCH_DIR EXPECTED_FILES VERSION
# CHECK is one of
#   tree      install into a scratch root; exactly the expected files, with
#             their modes, and the desktop entry, metainfo and icons agree
#   metadata  the installed metainfo and desktop entry pass their validators
#   deb       the .deb built by cpack: file list, owners, control fields, and
#             its command-line binary runs
# Exits 77 (skipped) when a tool the check cannot do without is missing.
set -uo pipefail

check=$1 cmake=$2 cpack=$3 build=$4 scratch=$5 expected_files=$6 version=$7
app_id=org.telvino.Telvino

mkdir -p "$scratch"
work=$(mktemp -d "$scratch/run.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }
note() { printf 'note: %s\n' "$*"; }
finish() {
    if ((failures > 0)); then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all $check checks passed"
    exit 0
}

# The expected "path mode" lines, without comments, sorted.
expected_list() {
    sed -e 's/#.*//' "$expected_files" | awk 'NF == 2 { print $1, $2 }' | LC_ALL=C sort
}

# Installs the build tree as if the prefix were /usr of the root in $1.
install_into() {
    if ! "$cmake" --install "$build" --prefix "$1/usr" >"$work/install.log" 2>&1; then
        cat "$work/install.log"
        echo "FAIL: cmake --install"
        exit 1
    fi
}

# same_list NAME EXPECTED ACTUAL
same_list() {
    if ! diff -u "$2" "$3" >"$work/diff"; then
        fail "$1 (- expected, + found):"
        sed -n '3,$p' "$work/diff"
    fi
}

desktop_key() { sed -n "s/^$1=//p" "$2" | head -n 1; }

# Width and height from a PNG's header chunk, or nothing if it is no PNG.
png_size() {
    [[ $(od -An -tx1 -N8 "$1" | tr -d ' \n') == 89504e470d0a1a0a ]] || return 1
    local w h
    w=$(od -An -tu1 -j16 -N4 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }')
    h=$(od -An -tu1 -j20 -N4 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }')
    echo "${w}x$h"
}

check_tree() {
    local root=$work/root prefix=$work/root/usr
    install_into "$root"

    expected_list >"$work/expected"
    (cd "$prefix" && find . ! -type d -printf '%P %m\n') | LC_ALL=C sort >"$work/found"
    same_list "installed files and modes" "$work/expected" "$work/found"

    local desktop=$prefix/share/applications/$app_id.desktop
    local metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
    [[ -f $desktop && -f $metainfo ]] || { fail "desktop entry or metainfo missing"; finish; }

    # The desktop entry must start something that is installed and name an
    # icon that is installed; a rename on one side breaks the launcher.
    local exec icon
    exec=$(desktop_key Exec "$desktop")
    exec=${exec%% *}
    [[ -n $exec && -x $prefix/bin/$exec ]] || fail "Exec=$exec is not an installed program"
    icon=$(desktop_key Icon "$desktop")
    [[ -f $prefix/share/icons/hicolor/32x32/apps/$icon.png ]] ||
        fail "Icon=$icon has no 32x32 icon in the hicolor theme"

    # Software centres find the launcher and the commands through these.
    grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "metainfo does not launch $app_id.desktop"
    local binary binaries=0
    while read -r binary; do
        binaries=$((binaries + 1))
        [[ -x $prefix/bin/$binary ]] || fail "metainfo provides $binary, which is not installed"
    done < <(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")
    ((binaries > 0)) || fail "metainfo provides no binary"
    grep -q "<release version=\"$version\"" "$metainfo" ||
        fail "metainfo has no release entry for version $version"

    # Each icon is a PNG of the size its theme directory claims, and every
    # enlargement repeats the drawn pixels exactly.
    local png dir size small=$prefix/share/icons/hicolor/32x32/apps/$app_id.png magick=0
    if command -v compare >/dev/null && command -v convert >/dev/null; then
        magick=1
    else
        note "ImageMagick not installed; enlarged icons not compared pixel by pixel"
    fi
    for png in "$prefix"/share/icons/hicolor/*/apps/*.png; do
        dir=${png%/apps/*}
        dir=${dir##*/}
        size=$(png_size "$png") || { fail "${png#"$prefix"/} is not a PNG"; continue; }
        [[ $size == "$dir" ]] || fail "${png#"$prefix"/} is $size, its directory says $dir"
        if [[ $png == "$small" || ! -f $small ]] || ((!magick)); then
            continue
        fi
        convert "$small" -sample "$dir!" "$work/sampled.png"
        if ! compare -metric AE "$png" "$work/sampled.png" null: 2>"$work/ae"; then
            fail "${png#"$prefix"/} differs from the drawn icon in $(cat "$work/ae") pixels"
        fi
    done
    finish
}

check_metadata() {
    local root=$work/root prefix=$work/root/usr validated=0
    install_into "$root"
    local desktop=$prefix/share/applications/$app_id.desktop
    local metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
    [[ -f $desktop && -f $metainfo ]] || { fail "desktop entry or metainfo missing"; finish; }

    # Warnings fail as well as errors; only infos and pedantic notes pass.
    if command -v appstreamcli >/dev/null; then
        validated=1
        appstreamcli validate --no-net "$metainfo" >"$work/out" 2>&1 ||
            { fail "appstreamcli validate"; cat "$work/out"; }
        # The tree check also finds the desktop entry the metainfo launches.
        appstreamcli validate-tree --no-net "$root" >"$work/out" 2>&1 ||
            { fail "appstreamcli validate-tree"; cat "$work/out"; }
    else
        note "appstreamcli not installed (Debian package appstream); metainfo not validated"
    fi

    # It exits 0 on mere warnings, so anything it prints is a failure.
    if command -v desktop-file-validate >/dev/null; then
        validated=1
        if ! desktop-file-validate "$desktop" >"$work/out" 2>&1 || [[ -s $work/out ]]; then
            fail "desktop-file-validate"
            cat "$work/out"
        fi
    else
        note "desktop-file-validate not installed (Debian package desktop-file-utils); desktop entry not validated"
    fi

    # The changelog names this version, and every manual page, in every
    # language, renders without a warning.
    if command -v dpkg-parsechangelog >/dev/null; then
        validated=1
        local logged
        logged=$(zcat "$prefix/share/doc/telvino/changelog.gz" >"$work/changelog" &&
            dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1) ||
            fail "changelog does not parse: $logged"
        [[ $logged == "$version" ]] || fail "changelog is for version '$logged', not $version"
    else
        note "dpkg-parsechangelog not installed (Debian package dpkg-dev); changelog not checked"
    fi
    if command -v man >/dev/null; then
        validated=1
        local page
        for page in "$prefix"/share/man/man1/*.1.gz "$prefix"/share/man/*/man1/*.1.gz; do
            if ! MANWIDTH=80 man --warnings -l "$page" >"$work/man" 2>"$work/man.err" || [[ -s $work/man.err ]]; then
                fail "${page#"$prefix"/} renders with warnings"
                cat "$work/man.err"
            fi
        done
    else
        note "man not installed; manual pages not rendered"
    fi

    ((validated)) || exit 77
    finish
}

# field DEB NAME EXPECTED: the control field must be exactly EXPECTED.
field() {
    local got
    got=$(dpkg-deb -f "$1" "$2")
    [[ $got == "$3" ]] || fail "control field $2 is '$got', expected '$3'"
}

check_deb() {
    command -v dpkg-deb >/dev/null || { note "dpkg-deb not installed"; exit 77; }
    local out=$work/out
    if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$work/cpack.log" 2>&1; then
        cat "$work/cpack.log"
        echo "FAIL: cpack"
        exit 1
    fi

    local arch debs deb
    arch=$(dpkg --print-architecture)
    debs=("$out"/*.deb)
    if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then
        fail "cpack made ${#debs[@]} packages, expected one"
        ls -l "$out"
        finish
    fi
    deb=${debs[0]}
    [[ ${deb##*/} == "telvino_${version}_$arch.deb" ]] ||
        fail "package file is ${deb##*/}, expected telvino_${version}_$arch.deb"

    # Every entry belongs to root; the files are the installed set under /usr.
    dpkg-deb -c "$deb" >"$work/contents" || { fail "dpkg-deb -c"; finish; }
    awk '$2 != "root/root" { print "  " $2, $6 }' "$work/contents" >"$work/owners"
    [[ -s $work/owners ]] && { fail "entries not owned by root/root:"; cat "$work/owners"; }
    expected_list | sed 's|^|./usr/|' >"$work/expected"
    awk '
        function octal(p,   digits, i, j, d) {
            digits = ""
            for (i = 2; i <= 10; i += 3) {
                d = 0
                for (j = 0; j < 3; j++)
                    if (substr(p, i + j, 1) != "-") d += 2 ^ (2 - j)
                digits = digits d
            }
            return digits
        }
        substr($1, 1, 1) != "d" { print $6, octal($1) }
    ' "$work/contents" | LC_ALL=C sort >"$work/found"
    same_list "packaged files and modes" "$work/expected" "$work/found"

    field "$deb" Package telvino
    field "$deb" Version "$version"
    field "$deb" Architecture "$arch"
    field "$deb" Maintainer "Telvino developers <maintainers@telvino.example>"
    field "$deb" Section electronics
    field "$deb" Homepage "https://telvino.example.org"
    # The libraries come from the binaries; without them dpkg would let the
    # package install onto a system that cannot start it.
    local depends names library
    depends=$(dpkg-deb -f "$deb" Depends)
    names=$(tr ',|' '\n\n' <<<"$depends" | awk 'NF { print $1 }')
    for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo; do
        grep -qxF "$library" <<<"$names" || fail "Depends does not name $library: '$depends'"
    done
    [[ -n $(dpkg-deb -f "$deb" Description) ]] || fail "no Description"

    # The packaged binaries are stripped copies; the command-line one must
    # still run and say which version it is.
    dpkg-deb -x "$deb" "$work/root" || { fail "dpkg-deb -x"; finish; }
    local cli=$work/root/usr/bin/telvino-cli reply
    if reply=$(env -i PATH=/usr/bin:/bin ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
        ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} "$cli" --version 2>&1); then
        [[ $reply == *"$version"* ]] || fail "packaged telvino-cli --version says '$reply'"
    else
        fail "packaged telvino-cli --version failed: $reply"
    fi
    finish
}

case $check in
    tree) check_tree ;;
    metadata) check_metadata ;;
    deb) check_deb ;;
    *) echo "unknown check '$check'"; exit 2 ;;
esac
