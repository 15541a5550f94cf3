#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every text the command line looks up in its catalogue has a translation in
# each .po file, none is left fuzzy, and no translation is stale.
#   catalogue_test.sh CLI_SOURCE_DIR
set -uo pipefail

source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }

for tool in xgettext msgcmp msgattrib msgmerge; do
    command -v "$tool" >/dev/null || { echo "$tool not installed (Debian package gettext)"; exit 77; }
done

# The same keywords the sources use: translated() looks up, marked() marks.
(cd "$source_dir" && xgettext --from-code=UTF-8 --language=C++ --keyword=translated \
    --keyword=marked --no-location --output="$work/telvino-cli.pot" ./*.cpp) ||
    { echo "FAIL: xgettext"; exit 1; }

for po in "$source_dir"/po/*.po; do
    name=${po#"$source_dir"/}
    # Every text of the sources is in the catalogue...
    msgcmp "$po" "$work/telvino-cli.pot" >"$work/msgcmp" 2>&1 ||
        { fail "$name lacks texts of the sources:"; cat "$work/msgcmp"; }
    # ...translated, and not marked as needing review...
    for kind in untranslated only-fuzzy; do
        msgattrib --$kind --no-obsolete "$po" >"$work/$kind" 2>&1
        if grep -q '^msgid "[^"]' "$work/$kind"; then
            fail "$name has $kind messages:"
            grep '^msgid' "$work/$kind"
        fi
    done
    # ...and holds nothing the sources no longer say: merged with the
    # sources' texts, what is left over becomes obsolete.
    if msgmerge --quiet --no-fuzzy-matching --output-file="$work/merged.po" "$po" \
        "$work/telvino-cli.pot" 2>"$work/msgmerge"; then
        if grep -q '^#~ msgid' "$work/merged.po"; then
            fail "$name has texts the sources no longer use:"
            grep -A1 '^#~ msgid' "$work/merged.po"
        fi
    else
        fail "msgmerge $name"; cat "$work/msgmerge"
    fi
done

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all catalogue checks passed"
