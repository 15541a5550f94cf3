#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the window and the tests need, and
# generates the comma-separator locale the tests use. Does nothing (and needs
# no network) when they are all there already.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkgconf
    qt6-base-dev libgl-dev libjpeg62-turbo-dev libfontconfig-dev
    # djpeg and cjpeg: the yardstick of bench/photo/cli_speed.sh
    libjpeg-turbo-progs
    # the photo reader: image work, and PNG beside the JPEG above
    libopencv-core-dev libopencv-imgproc-dev libpng-dev zlib1g-dev
    libgtest-dev libbenchmark-dev
    nlohmann-json3-dev gettext
    clang libclang-rt-14-dev
    # the format every C++ source is checked against before anything is built
    clang-format
    xvfb xauth xdotool xclip x11-utils imagemagick libxcb1-dev
    # the screen reader tests: a session bus, the accessibility bus, a
    # listener; the screen reader itself and a window manager for it
    dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
    orca openbox
    fonts-wine fonts-liberation
    appstream desktop-file-utils dpkg-dev file
    locales
)

# The command-line tests read the decimal separator from a locale whose
# separator is a comma; Debian installs none by default.
comma_locale=tr_TR.UTF-8

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi

if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# locale -a spells the codeset in lower case without the dash.
if ! locale -a 2>/dev/null | grep -qx "${comma_locale%%.*}.utf8"; then
    echo "Generating the $comma_locale locale"
    # Enabled in /etc/locale.gen, so that a later locale-gen keeps it.
    if grep -qE "^# *$comma_locale UTF-8\$" /etc/locale.gen 2>/dev/null; then
        "${sudo[@]}" sed -i -E "s/^# *($comma_locale UTF-8)\$/\1/" /etc/locale.gen
    elif ! grep -qE "^$comma_locale UTF-8\$" /etc/locale.gen 2>/dev/null; then
        echo "$comma_locale UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${sudo[@]}" locale-gen
fi
