#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the command-line decoder from a build tree into a scratch prefix
# and runs the installed binary the way a user's shell would.
#   installed_cli_test.sh CMAKE BUILD_DIR SCRATCH_DIR
set -uo pipefail

cmake=$1 build=$2 scratch=$3
mkdir -p "$scratch"
work=$(mktemp -d "$scratch/run.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

failures=0
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }

if ! "$cmake" --install "$build" --prefix "$prefix" --component cli >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi
cli=$prefix/bin/telvino-cli
[[ -x $cli ]] || { echo "FAIL: $cli is not installed"; exit 1; }

# expect NAME STATUS EXPECTED_STDOUT -- ENV... -- ARGS...
# Runs the binary with exactly the given environment, compares the exit
# status and every byte of standard output; on a non-zero status standard
# output must be empty and standard error must carry the program's prefix.
expect() {
    local name=$1 status=$2 expected=$3
    shift 3
    [[ $1 == -- ]] && shift
    local env=()
    while [[ $1 != -- ]]; do env+=("$1"); shift; done
    shift
    printf '%s' "$expected" >"$work/expected"
    env -i PATH=/usr/bin:/bin ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
        ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} "${env[@]}" \
        "$cli" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    if [[ $got != "$status" ]]; then
        fail "$name: exit status $got, expected $status"; cat "$work/err"
    elif ! cmp -s "$work/out" "$work/expected"; then
        fail "$name: standard output differs"
        diff <(od -c "$work/expected") <(od -c "$work/out") | head -20
    elif [[ $status != 0 ]] && ! grep -q '^telvino-cli: ' "$work/err"; then
        fail "$name: no message on standard error"
    elif [[ $status == 0 && -s $work/err ]]; then
        fail "$name: unexpected message"; cat "$work/err"
    fi
}

r4_dot=$'Değer (Ohm) : 4.7K\nTölerans (%) : 5\n'
r4_comma=$'Değer (Ohm) : 4,7K\nTölerans (%) : 5\n'
r4=(0 Sarı Mor Kırmızı Altın)

expect c_utf8_locale 0 "$r4_dot" -- LC_ALL=C.UTF-8 -- "${r4[@]}"
expect option_comma 0 "$r4_comma" -- LC_ALL=C.UTF-8 -- --decimal-separator , "${r4[@]}"
expect no_locale_at_all 0 "$r4_dot" -- -- "${r4[@]}"
expect locale_not_installed 0 "$r4_dot" -- LC_ALL=xx_XX.UTF-8 -- "${r4[@]}"
expect plain_ohms_end_in_space 0 $'Değer (Ohm) : 10 \nTölerans (%) : 1\n' -- LC_ALL=C.UTF-8 -- \
    0 Kahverengi Siyah Siyah Kahverengi
expect six_band_capacitor 0 \
    $'Değer (F) : 10nF\nÇalışma Gerilimi (V) : 400\nTölerans (%) : 10\nSıcaklık Katsayısı : 2\n' \
    -- LC_ALL=C.UTF-8 -- 4 Kahverengi Siyah Turuncu Beyaz Sarı Kırmızı

# A locale whose separator is a comma is used only where one is installed.
comma_locale=
for candidate in tr_TR.utf8 de_DE.utf8 fr_FR.utf8 ru_RU.utf8; do
    if locale -a 2>/dev/null | grep -qx "$candidate"; then comma_locale=$candidate; break; fi
done
if [[ -n $comma_locale ]]; then
    expect comma_locale 0 "$r4_comma" -- LC_ALL=$comma_locale -- "${r4[@]}"
    expect lc_numeric_alone 0 "$r4_comma" -- LC_NUMERIC=$comma_locale -- "${r4[@]}"
    expect lang_alone 0 "$r4_comma" -- LANG=$comma_locale -- "${r4[@]}"
    expect lc_all_wins_over_lc_numeric 0 "$r4_dot" -- LC_ALL=C.UTF-8 LC_NUMERIC=$comma_locale -- "${r4[@]}"
    expect option_wins_over_locale 0 "$r4_dot" -- LC_ALL=$comma_locale -- --decimal-separator . "${r4[@]}"
elif [[ ${CI:-} == true ]]; then
    # scripts/install-deps.sh generates tr_TR.UTF-8, so under CI its absence
    # is a broken set-up, not a machine to make allowances for.
    fail "comma_locale: none of the comma locales is installed (run scripts/install-deps.sh)"
else
    echo "note: no comma locale installed; locale separator runs skipped"
fi

expect unknown_page 2 "" -- LC_ALL=C.UTF-8 -- 9 Sarı
expect wrong_colour_count 2 "" -- LC_ALL=C.UTF-8 -- 0 Sarı Mor
expect colour_not_offered 2 "" -- LC_ALL=C.UTF-8 -- 0 Sarı Mor Gri Altın
expect blank_colour 2 "" -- LC_ALL=C.UTF-8 -- 0 Sarı ' ' Kırmızı Altın
expect invalid_utf8 2 "" -- LC_ALL=C.UTF-8 -- 0 $'K\xfdrm\xfdz\xfd' Mor Kırmızı Altın
expect over_long 2 "" -- LC_ALL=C.UTF-8 -- 0 "$(printf 'x%.0s' {1..300})" Mor Kırmızı Altın
expect unknown_option 2 "" -- LC_ALL=C.UTF-8 -- --frobnicate
expect no_arguments 2 "" -- LC_ALL=C.UTF-8 --

if ! grep -q 'band 3 (multiplier) of page 0 does not offer "Gri"' <(env LC_ALL=C.UTF-8 "$cli" 0 Sarı Mor Gri Altın 2>&1); then
    fail "colour_not_offered: message does not name the band"
fi
# An invalid byte must come back escaped, never raw.
if env LC_ALL=C.UTF-8 "$cli" 0 $'\xff\x1b' Mor Kırmızı Altın 2>&1 | grep -q $'[\xff\x1b]'; then
    fail "invalid_utf8: raw bytes echoed"
fi

env LC_ALL=C.UTF-8 "$cli" --help >"$work/help" 2>&1; status=$?
[[ $status == 0 ]] || fail "help: exit status $status"
grep -q '^  4  Kondansatör(6): digit, digit, multiplier, tolerance, working voltage, temperature coefficient$' \
    "$work/help" || fail "help: page 4 line missing"

# A result that cannot be written is a failure, not a success.
if [[ -w /dev/full ]]; then
    env LC_ALL=C.UTF-8 "$cli" "${r4[@]}" >/dev/full 2>"$work/err"; status=$?
    [[ $status == 1 ]] || fail "full_disk: exit status $status, expected 1"
fi

# --encode, --json and --details: the same bytes in every locale, since
# colours, results and details are the window's texts.
r4_encoded=$'Sarı\nMor\nKırmızı\nAltın\n'
expect encode 0 "$r4_encoded" -- LC_ALL=C.UTF-8 -- --encode 0 4k7 5
expect encode_turkish_locale 0 "$r4_encoded" -- LC_ALL=tr_TR.UTF-8 -- --decimal-separator . --encode r4 4k7 5
expect encode_refused 2 "" -- LC_ALL=C.UTF-8 -- --encode 0 4k71
r4_json='{"page":0,"kind":"r4","results":["Değer (Ohm) : 4.7K","Tölerans (%) : 5"],"unit":"Ohm","value":4700,"tolerance":5,"minimum":4465,"maximum":4935,"series":["E3","E6","E12","E24","E192"],"reversed":null}'$'\n'
expect json 0 "$r4_json" -- LC_ALL=C.UTF-8 -- --json 0 Sarı Mor Kırmızı Altın
expect json_forgiving_spelling 0 "$r4_json" -- LC_ALL=C.UTF-8 -- --json R4 SARI violet red gold
details=$'Değer (Ohm) : 1K\nTölerans (%) : 1\nAralık (Ohm) : 990 – 1.01K\nStandart seriler : E3, E6, E12, E24, E48, E96, E192\nTers okuma : Kahverengi Kırmızı Siyah Kahverengi = 12 (Ohm), ±1 %, E12, E24, E192\nDikkat: bantlar ters sırayla da geçerli bir değer veriyor; tolerans bandının hangi uçta olduğuna bakın.\n'
expect details 0 "$details" -- LC_ALL=C.UTF-8 -- --details 0 Kahverengi Siyah Kırmızı Kahverengi
expect details_turkish_locale 0 "$details" -- LC_ALL=C.UTF-8 LC_MESSAGES=tr_TR.UTF-8 -- \
    --details 0 Kahverengi Siyah Kırmızı Kahverengi

# The kinds beside the pages and the printed codes, whose lines are the
# window's Turkish in every locale too.
expect six_band_resistor 0 $'Değer (Ohm) : 390K\nTölerans (%) : 1\nSıcaklık Katsayısı (ppm/K) : 50\n' \
    -- LC_ALL=C.UTF-8 -- r6 Turuncu Beyaz Siyah Turuncu Kahverengi Kırmızı
code_103=$'SMD direnç, 3 rakam (Ohm) : 10K\nkondansatör kodu (F) : 10nF\n'
expect code 0 "$code_103" -- LC_ALL=C.UTF-8 -- --code 103
expect code_turkish_locale 0 "$code_103" -- LC_ALL=tr_TR.UTF-8 -- --decimal-separator . --code 103
expect code_unread 2 "" -- LC_ALL=C.UTF-8 -- --code xyz
expect codes 0 $'smd3: 472\nsmd4: 4701\nrkm: 4K7\n' -- LC_ALL=C.UTF-8 -- --codes r4 4k7

# The help and the messages: Turkish under a Turkish locale, English
# otherwise, from the catalogue installed beside the program.
mo=$prefix/share/locale/tr/LC_MESSAGES/telvino-cli.mo
[[ -f $mo ]] || fail "Turkish catalogue not installed at ${mo#"$prefix"/}"
# says NAME FIRST_LINE_OF_STDOUT_OR_STDERR -- ENV... -- ARGS...
says() {
    local name=$1 wanted=$2
    shift 2
    [[ $1 == -- ]] && shift
    local env=()
    while [[ $1 != -- ]]; do env+=("$1"); shift; done
    shift
    local got
    got=$(env -i PATH=/usr/bin:/bin ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
        ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} "${env[@]}" "$cli" "$@" 2>&1 | head -n 1)
    [[ $got == "$wanted" ]] || fail "$name: first line '$got', expected '$wanted'"
}
if locale -a 2>/dev/null | grep -qx tr_TR.utf8; then
    says help_turkish 'Kullanım: telvino-cli [--decimal-separator AYIRICI] [--json | --details] SAYFA RENK...' \
        -- LC_ALL=tr_TR.UTF-8 -- --help
    says help_turkish_by_lang 'Kullanım: telvino-cli [--decimal-separator AYIRICI] [--json | --details] SAYFA RENK...' \
        -- LANG=tr_TR.UTF-8 -- --help
    says help_turkish_messages_alone 'Kullanım: telvino-cli [--decimal-separator AYIRICI] [--json | --details] SAYFA RENK...' \
        -- LC_MESSAGES=tr_TR.UTF-8 -- --help
    says list_turkish 'Sayfa 2, Kondansatör(4):' -- LC_ALL=tr_TR.UTF-8 -- -l c4
    says error_turkish 'telvino-cli: 0. sayfanın 3. bandı (çarpan) "Gri" rengini sunmuyor; kabul edilen renkler: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, Mavi, Mor, Altın, Gümüş' \
        -- LC_ALL=tr_TR.UTF-8 -- 0 Sarı Mor Gri Altın
    says encode_error_turkish 'telvino-cli: 3. argüman ("4k71"): Direnç(4) en çok iki anlamlı basamak gösterir; en yakın: 4,7K ve 4,8K. Direnç(5) bu değeri gösterir.' \
        -- LC_ALL=tr_TR.UTF-8 -- --encode 0 4k71
    says code_error_turkish 'telvino-cli: Hiçbir basılı kod bu yazıyı okumuyor: "xyz"' \
        -- LC_ALL=tr_TR.UTF-8 -- --code xyz
    says english_wins_in_lc_all 'Usage: telvino-cli [--decimal-separator SEP] [--json | --details] PAGE COLOUR...' \
        -- LC_ALL=C.UTF-8 LC_MESSAGES=tr_TR.UTF-8 -- --help
elif [[ ${CI:-} == true ]]; then
    fail "turkish_messages: tr_TR.UTF-8 is not installed (run scripts/install-deps.sh)"
else
    echo "note: tr_TR.UTF-8 not installed; Turkish message runs skipped"
fi
says help_english 'Usage: telvino-cli [--decimal-separator SEP] [--json | --details] PAGE COLOUR...' \
    -- LC_ALL=C.UTF-8 -- --help
says help_no_locale 'Usage: telvino-cli [--decimal-separator SEP] [--json | --details] PAGE COLOUR...' \
    -- -- --help
says language_alone_is_not_enough 'Usage: telvino-cli [--decimal-separator SEP] [--json | --details] PAGE COLOUR...' \
    -- LANGUAGE=tr -- --help
says code_error_english 'telvino-cli: no printed code reads this text: "xyz"' \
    -- LC_ALL=C.UTF-8 -- --code xyz
says error_english 'telvino-cli: band 3 (multiplier) of page 0 does not offer "Gri"; accepted colours: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, Mavi, Mor, Altın, Gümüş' \
    -- LC_ALL=C.UTF-8 -- 0 Sarı Mor Gri Altın

page=$prefix/share/man/man1/telvino-cli.1.gz
if [[ ! -f $page ]]; then
    fail "manual page not installed"
elif command -v man >/dev/null; then
    if ! MANWIDTH=80 man --warnings -l "$page" >"$work/man" 2>"$work/man.err" || [[ -s $work/man.err ]]; then
        fail "manual page renders with warnings"; cat "$work/man.err"
    fi
    grep -q 'EXIT STATUS' "$work/man" || fail "manual page has no EXIT STATUS section"
    grep -q -- '--encode' "$work/man" || fail "manual page does not describe --encode"
fi
page_tr=$prefix/share/man/tr/man1/telvino-cli.1.gz
if [[ ! -f $page_tr ]]; then
    fail "Turkish manual page not installed"
elif command -v man >/dev/null; then
    # In UTF-8, or man writes the Turkish letters as plain ASCII ones.
    if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page_tr" >"$work/man" 2>"$work/man.err" ||
        [[ -s $work/man.err ]]; then
        fail "Turkish manual page renders with warnings"; cat "$work/man.err"
    fi
    grep -q 'ÇIKIŞ DURUMU' "$work/man" || fail "Turkish manual page has no ÇIKIŞ DURUMU section"
fi

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all installed-binary checks passed"
