// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"
#include "Limits.h"
#include "Utf8.h"

#include "ColourTables.h"
#include "PageLayouts.h"

#include "CliRun.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <string_view>
#include <vector>

using namespace telvino;
using namespace telvino::cli;

namespace {

using rows::PrintTo;

// One command line that must succeed. Its views point at string literals, which live as long as
// the program, so a row can be copied freely; a view of a temporary string would be left dangling.
// The name becomes the last part of the test's name, so it has to be unique within its table and
// hold only ASCII letters, digits and underscores.
struct ResultCase {
    const char* name;
    // What follows the program's name on a command line: the vector starts with the page or an
    // option, not with argv[0].
    std::vector<std::string_view> args;
    // Goes to runCli as the locale's decimal separator, so a row can play a comma locale without
    // that locale being installed.
    std::string_view localeSeparator;
    std::string expected;
};

class CliResultTest : public testing::TestWithParam<ResultCase> { };

TEST_P(CliResultTest, prints_the_result_texts_one_per_line)
{
    const auto& c = GetParam();
    const CliRun r = run(c.args, c.localeSeparator);
    // The checks are EXPECT rather than ASSERT, so a wrong status still shows the output beside
    // it; the error text is added because it usually says why the run was refused.
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole output is compared, trailing spaces and line breaks included, so a change to a
    // caption, the order of results or a suffix shows up here.
    EXPECT_EQ(r.out, c.expected);
    EXPECT_EQ(r.err, "");
}

// The expected texts follow the colour code. In r4_4k7 Sarı and Mor are the digits 4 and 7 and
// Kırmızı multiplies by 100, so 4700 ohms prints as 4.7K; in c4_10nF the digits 1 and 0 times 1000
// are 10000 pF, printed as 10nF. Plain ohms carry a space where K or M would stand, hence "10 ".
// Results need not follow band order: c5_voltage_before_tolerance gives the tolerance colour first
// and gets the voltage first.
const ResultCase resultCases[] = {
    {"r4_4k7", {"0", "Sarı", "Mor", "Kırmızı", "Altın"}, ".",
        "Değer (Ohm) : 4.7K\nTölerans (%) : 5\n"},
    {"r4_plain_ohms_keep_their_trailing_space", {"0", "Kahverengi", "Siyah", "Siyah", "Kahverengi"},
        ".", "Değer (Ohm) : 10 \nTölerans (%) : 1\n"},
    {"r5_3k3", {"1", "Turuncu", "Turuncu", "Siyah", "Kahverengi", "Altın"}, ".",
        "Değer (Ohm) : 3.3K\nTölerans (%) : 5\n"},
    {"r5_9990M", {"1", "Beyaz", "Beyaz", "Beyaz", "Mor", "Gri"}, ".",
        "Değer (Ohm) : 9990M\nTölerans (%) : 0.05\n"},
    {"c4_10nF", {"2", "Kahverengi", "Siyah", "Turuncu", "Kırmızı"}, ".",
        "Değer (F) : 10nF\nÇalışma Gerilimi (V) : 250\n"},
    {"c4_0p1pF", {"2", "Siyah", "Kahverengi", "Altın", "Mavi"}, ".",
        "Değer (F) : 0.1pF\nÇalışma Gerilimi (V) : 630\n"},
    {"c5_voltage_before_tolerance", {"3", "Sarı", "Mor", "Turuncu", "Yeşil", "Mavi"}, ".",
        "Değer (F) : 47nF\nÇalışma Gerilimi (V) : 630\nTölerans (%) : 5\n"},
    {"c6_all_four_results", {"4", "Kahverengi", "Siyah", "Turuncu", "Beyaz", "Sarı", "Kırmızı"},
        ".",
        "Değer (F) : 10nF\nÇalışma Gerilimi (V) : 400\nTölerans (%) : 10\nSıcaklık Katsayısı : "
        "2\n"},
    {"locale_comma", {"0", "Sarı", "Mor", "Kırmızı", "Altın"}, ",",
        "Değer (Ohm) : 4,7K\nTölerans (%) : 5\n"},
    {"option_comma_overrides_locale",
        {"--decimal-separator", ",", "1", "Sarı", "Mor", "Kahverengi", "Kahverengi", "Mavi"}, ".",
        "Değer (Ohm) : 4,71K\nTölerans (%) : 0,25\n"},
    {"option_with_equals",
        {"--decimal-separator=,", "0", "Kahverengi", "Kahverengi", "Gümüş", "Mavi"}, ".",
        "Değer (Ohm) : 0,11 \nTölerans (%) : 0,25\n"},
    {"option_after_the_colours",
        {"0", "Kahverengi", "Kahverengi", "Gümüş", "Mavi", "--decimal-separator", ","}, ".",
        "Değer (Ohm) : 0,11 \nTölerans (%) : 0,25\n"},
    {"option_dot_overrides_locale_comma",
        {"--decimal-separator", ".", "0", "Sarı", "Mor", "Kırmızı", "Altın"}, ",",
        "Değer (Ohm) : 4.7K\nTölerans (%) : 5\n"},
    // Four two-byte characters: the longest separator there is room for.
    {"longest_separator",
        {"--decimal-separator", "\u066B\u066B\u066B\u066B", "0", "Sarı", "Mor", "Kırmızı", "Altın"},
        ".", "Değer (Ohm) : 4\u066B\u066B\u066B\u066B7K\nTölerans (%) : 5\n"},
    {"longest_locale_separator", {"0", "Sarı", "Mor", "Kırmızı", "Altın"},
        "\u066B\u066B\u066B\u066B",
        "Değer (Ohm) : 4\u066B\u066B\u066B\u066B7K\nTölerans (%) : 5\n"},
    {"multibyte_separator",
        {"--decimal-separator", "٫", "2", "Siyah", "Kahverengi", "Altın", "Mavi"}, ".",
        "Değer (F) : 0٫1pF\nÇalışma Gerilimi (V) : 630\n"},
    {"empty_locale_separator_means_dot", {"0", "Sarı", "Mor", "Kırmızı", "Altın"}, "",
        "Değer (Ohm) : 4.7K\nTölerans (%) : 5\n"},
    {"non_utf8_locale_separator_means_dot", {"0", "Sarı", "Mor", "Kırmızı", "Altın"}, "\xAB",
        "Değer (Ohm) : 4.7K\nTölerans (%) : 5\n"},
    {"double_dash_ends_options", {"--", "0", "Sarı", "Mor", "Kırmızı", "Altın"}, ".",
        "Değer (Ohm) : 4.7K\nTölerans (%) : 5\n"},
    {"long_option_abbreviated", {"--dec=,", "0", "Sarı", "Mor", "Kırmızı", "Altın"}, ".",
        "Değer (Ohm) : 4,7K\nTölerans (%) : 5\n"},
    {"option_value_may_look_like_a_negative_number",
        {"--decimal-separator", "-1", "--", "0", "Sarı", "Mor", "Kırmızı", "Altın"}, ".",
        "Değer (Ohm) : 4-17K\nTölerans (%) : 5\n"},
};

// Each row becomes its own test, such as
// Pages/CliResultTest.prints_the_result_texts_one_per_line/r4_4k7, and can be picked by that name
// with a filter.
INSTANTIATE_TEST_SUITE_P(Pages, CliResultTest, testing::ValuesIn(resultCases), RowName());

// One command line that must be refused. There is no separator field: run uses "." as the locale's
// separator for these rows.
struct ErrorCase {
    const char* name;
    std::vector<std::string_view> args;
    std::vector<std::string_view> mentions; // parts the message must contain
};

class CliErrorTest : public testing::TestWithParam<ErrorCase> { };

TEST_P(CliErrorTest, refuses_with_status_2_a_message_and_no_output)
{
    const auto& c = GetParam();
    const CliRun r = run(c.args);
    // Status 2 is the refusal of bad input; the literal is kept on purpose, as the comment on
    // CliRun explains.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("telvino-cli: ")) << r.err;
    EXPECT_TRUE(r.err.ends_with("\n")) << r.err;
    // Holds even for rows whose arguments are broken UTF-8: the message shows such bytes as
    // escapes, so K followed by the byte C4 appears as K\xC4 spelled out in ASCII.
    EXPECT_TRUE(isValidUtf8(r.err)) << r.err;
    // Only these parts are compared, so the wording around them may change without touching the
    // table. A row should name what sets its error apart, such as the band number or the quoted
    // argument.
    for (const auto part : c.mentions)
        EXPECT_NE(r.err.find(part), std::string::npos)
            << "missing \"" << part << "\" in: " << r.err;
}

// The rows of errorCases hold views of these two strings, so both must stay defined above the
// table: objects in one source file are initialised from top to bottom, and a view taken earlier
// would look at a string not yet constructed. They sit on either side of the limit, 257 and 256
// bytes.
const std::string tooLong(MaxArgumentBytes + 1, 'a');
const std::string longest(MaxArgumentBytes, 'a');

// Many rows pin which problem is reported when there are several. In
// invalid_utf8_before_anything_else the bad bytes of argument 2 win over the unknown option in
// argument 1, and the number counts options too, from 1. The rows with "-1", "-0" and "-9" show
// that a dash before a digit is read as a page, while "-/" and "-x" are options.
// longest_argument_is_read proves that 256 bytes pass the length check, since the complaint is
// then about the colour.
const ErrorCase errorCases[] = {
    {"no_arguments", {}, {"no page given", "--help"}},
    {"page_out_of_range", {"5", "Sarı"}, {"unknown page \"5\"", "0, 1, 2, 3, 4"}},
    {"page_negative", {"-1", "Sarı"}, {"unknown page \"-1\""}},
    {"page_negative_zero", {"-0", "Sarı"}, {"unknown page \"-0\""}},
    {"page_negative_nine", {"-9"}, {"unknown page \"-9\""}},
    {"dash_before_digits_is_an_option", {"-/"}, {"unknown option \"-/\""}},
    {"page_with_plus", {"+1"}, {"unknown page \"+1\""}},
    {"page_with_space", {" 1"}, {"unknown page \" 1\""}},
    {"page_with_leading_zero", {"01"}, {"unknown page \"01\""}},
    {"page_not_a_number", {"Sarı"}, {"unknown page \"Sarı\""}},
    {"page_empty", {""}, {"unknown page \"\""}},
    {"too_few_colours", {"0", "Sarı", "Mor", "Kırmızı"},
        {"page 0 (Direnç(4)) needs 4 colours", "digit, digit, multiplier, tolerance", "3 given"}},
    {"too_many_colours", {"2", "Sarı", "Mor", "Kırmızı", "Kırmızı", "Kırmızı"},
        {"needs 4 colours", "5 given"}},
    {"page_alone", {"4"}, {"needs 6 colours", "0 given"}},
    {"colour_not_offered_names_band_and_role", {"0", "Sarı", "Mor", "Gri", "Altın"},
        {"band 3 (multiplier) of page 0", "\"Gri\"",
            "Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, Mavi, Mor, Altın, Gümüş"}},
    {"capacitor_multiplier_has_no_violet", {"2", "Sarı", "Mor", "Mor", "Kırmızı"},
        {"band 3 (multiplier) of page 2", "Mavi, Altın"}},
    {"voltage_band", {"3", "Sarı", "Mor", "Kırmızı", "Yeşil", "Siyah"},
        {"band 5 (working voltage)", "Kahverengi, Kırmızı, Sarı, Mavi"}},
    {"temperature_coefficient_band", {"4", "Sarı", "Mor", "Kırmızı", "Yeşil", "Mavi", "Altın"},
        {"band 6 (temperature coefficient)"}},
    // Case and plain-ASCII letters are read now (see SpellingTest); spaces
    // around a name are still refused, with a hint at what was meant.
    {"spaced_lower_case_gets_a_hint", {"0", " sarı", "Mor", "Kırmızı", "Altın"},
        {"band 1 (digit)", "did you mean \"Sarı\"?"}},
    {"spaced_ascii_spelling_gets_a_hint", {"0", "Sarı", "Mor", "kirmizi ", "Altın"},
        {"band 3", "did you mean \"Kırmızı\"?"}},
    {"english_name_with_space_gets_a_hint", {"0", "Sarı", "Mor", "Kırmızı", "gold "},
        {"band 4", "did you mean \"Altın\"?"}},
    {"known_colour_the_band_lacks_is_named", {"2", "Sarı", "Mor", "violet", "Kırmızı"},
        {"band 3 (multiplier) of page 2 does not offer \"violet\" (Mor)"}},
    {"trailing_space_gets_a_hint", {"0", "Sarı ", "Mor", "Kırmızı", "Altın"},
        {"\"Sarı \"", "did you mean \"Sarı\"?"}},
    {"blank_space_colour", {"0", "Sarı", " ", "Kırmızı", "Altın"},
        {"band 2 (digit) of page 0 is blank"}},
    {"blank_empty_colour", {"2", "Sarı", "Mor", "Kırmızı", ""},
        {"band 4 (working voltage) of page 2 is blank"}},
    {"invalid_utf8_colour", {"0", "K\xC4", "Mor", "Kırmızı", "Altın"},
        {"argument 2 is not valid UTF-8", "\"K\\xC4\""}},
    {"invalid_utf8_before_anything_else", {"--bogus", "\xFF"}, {"argument 2 is not valid UTF-8"}},
    {"over_long_argument", {"0", tooLong, "Mor"}, {"argument 2 is 257 bytes long", "at most 256"}},
    {"longest_argument_is_read", {"0", longest, "Mor", "Kırmızı", "Altın"}, {"does not offer"}},
    {"unknown_long_option", {"--colour", "0"}, {"unknown option \"--colour\"", "--help"}},
    {"unknown_short_option", {"-x"}, {"unknown option \"-x\""}},
    {"help_takes_no_value", {"--help=yes"}, {"unknown option \"--help=yes\""}},
    {"separator_missing", {"0", "Sarı", "Mor", "Kırmızı", "Altın", "--decimal-separator"},
        {"--decimal-separator needs a value"}},
    {"separator_empty", {"--decimal-separator", "", "0", "Sarı", "Mor", "Kırmızı", "Altın"},
        {"separator must not be empty"}},
    {"separator_empty_after_equals", {"--decimal-separator=", "0"},
        {"separator must not be empty"}},
    {"separator_too_long", {"--decimal-separator", "123456789", "0"},
        {"9 bytes long", "at most 8"}},
    {"separator_too_long_in_characters_of_two_bytes",
        {"--decimal-separator", "\u066B\u066B\u066B\u066B.", "0"}, {"9 bytes long", "at most 8"}},
    {"separator_with_newline", {"--decimal-separator", "\n", "0"},
        {"\"\\x0A\"", "control character"}},
    {"separator_not_utf8", {"--decimal-separator", "\xC0\xAE", "0"},
        {"argument 2 is not valid UTF-8"}},
    {"separator_twice", {"--decimal-separator", ",", "--decimal-separator", ".", "0"},
        {"--decimal-separator is given more than once"}},
    {"list_without_page", {"--list"}, {"--list needs a value"}},
    {"list_unknown_page", {"--list", "9"}, {"unknown page \"9\""}},
    {"list_with_colours", {"--list", "0", "Sarı"}, {"--list takes only a page", "\"Sarı\""}},
    {"error_before_help_wins", {"--bogus", "--help"}, {"unknown option \"--bogus\""}},
    {"control_characters_are_escaped", {"0", "\x1B[2J\u202E", "Mor", "Kırmızı", "Altın"},
        {"\"\\x1B[2J\\u{202E}\""}},
};

INSTANTIATE_TEST_SUITE_P(BadInput, CliErrorTest, testing::ValuesIn(errorCases), RowName());

TEST(CliError, message_never_echoes_control_characters_or_invalid_bytes)
{
    // The argument is valid UTF-8 made of characters that must not reach a terminal raw: a tab,
    // DEL, U+0085 as two bytes and U+2028 as three.
    const CliRun r = run({"0", "\t\x7F\xC2\x85\xE2\x80\xA8", "Mor", "Kırmızı", "Altın"});
    // The checks below only mean something for a refusal message, so the test stops here if there
    // is none.
    ASSERT_EQ(r.status, 2);
    // The message's own final line break is a control character as well, so it is cut off before
    // the check.
    EXPECT_FALSE(hasControlCharacters(r.err.substr(0, r.err.size() - 1))) << r.err;
    EXPECT_NE(r.err.find("\"\\x09\\x7F\\u{0085}\\u{2028}\""), std::string::npos) << r.err;
}

TEST(CliHelp, lists_every_page_with_its_tab_caption_and_band_roles)
{
    const CliRun r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The line break at the end of each text matters: without it the text for page 3 would also
    // match a longer line that went on with another band, as page 4's does.
    for (const auto line : {
             "  0  Direnç(4): digit, digit, multiplier, tolerance\n",
             "  1  Direnç(5): digit, digit, digit, multiplier, tolerance\n",
             "  2  Kondansatör(4): digit, digit, multiplier, working voltage\n",
             "  3  Kondansatör(5): digit, digit, multiplier, tolerance, working voltage\n",
             "  4  Kondansatör(6): digit, digit, multiplier, tolerance, working voltage, "
             "temperature coefficient\n",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    // Help wins although an operand stands before it and a stray one after it, and the short
    // option gives the same text as the long one.
    EXPECT_EQ(run({"0", "-h", "x"}).out, r.out);
}

// --help and --version end the reading of options: whatever follows them,
// the run gives what they give; only a problem before them wins (see
// error_before_help_wins).
TEST(CliHelp, ends_the_options_whatever_follows)
{
    // The plain runs are the yardstick: each run below must give the same output, byte for byte,
    // so this test needs no copy of the help or version text.
    const CliRun help = run({"--help"});
    ASSERT_EQ(help.status, 0);
    const CliRun version = run({"--version"});
    ASSERT_EQ(version.status, 0);
    for (const std::vector<std::string_view>& rest : {
             // Only this first row spells out its type. The element type of the list is deduced
             // from it, and the bare braces after it are converted to that type; a bare first row
             // would not compile.
             std::vector<std::string_view>{"--bogus"},
             {"--decimal-separator"},
             {"--json", "--json"},
             {"9", "Sarı"},
         }) {
        // The tail is put after --help, since the order decides: with --bogus in front, the run
        // would be refused.
        std::vector<std::string_view> args{"--help"};
        args.insert(args.end(), rest.begin(), rest.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 0) << rest.front() << ": " << r.err;
        EXPECT_EQ(r.out, help.out) << rest.front();
        EXPECT_EQ(r.err, "");
        // Swaps only the first argument, so --version is tried with exactly the same tail.
        args.front() = "--version";
        const CliRun v = run(args);
        EXPECT_EQ(v.status, 0) << rest.front() << ": " << v.err;
        EXPECT_EQ(v.out, version.out) << rest.front();
    }
}

TEST(CliList, prints_each_bands_colours_in_drop_down_order)
{
    const CliRun r = run({"--list", "3"});
    EXPECT_EQ(r.status, 0);
    // The full text is fixed, so adding, dropping or moving a colour in one of these tables must
    // be matched here. The order is that of the tables, not the alphabet.
    EXPECT_EQ(r.out,
        "Page 3, Kondansatör(5):\n"
        "  band 1, digit: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, Mavi, Mor, Gri, Beyaz\n"
        "  band 2, digit: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, Mavi, Mor, Gri, Beyaz\n"
        "  band 3, multiplier: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, Mavi, Altın\n"
        "  band 4, tolerance: Siyah, Kahverengi, Kırmızı, Yeşil, Beyaz\n"
        "  band 5, working voltage: Kahverengi, Kırmızı, Sarı, Mavi\n");
    // Both ways of attaching the value, with a space and with an equals sign, must lead to the
    // same page.
    EXPECT_EQ(run({"--list=3"}).out, r.out);
}

// Every colour the drop-down of a band offers must be accepted in that
// band, whatever the other bands hold.
TEST(CliList, every_offered_colour_is_accepted_in_its_band)
{
    for (const auto& page : PageLayouts) {
        // Adding the index to '0' gives a one-character argument, which works for indexes 0 to 9.
        // The string is declared outside the inner loops because args keeps a view of it.
        const std::string pageArg(1, static_cast<char>('0' + page.index));
        for (std::size_t band = 0; band < page.bands.size(); ++band) {
            // One run for each colour of each band. On page 3 that is 10 + 10 + 8 + 5 + 4 = 37
            // runs, rather than the 16000 of all combinations.
            for (const Colour offered : roleColours(page.bands[band].role)) {
                const std::string_view colour = colourName(offered);
                std::vector<std::string_view> args{pageArg};
                // The other bands get the last colour of their own table, so only the band under
                // test varies. For Siyah in band 4 of page 3 the arguments are 3, Beyaz, Beyaz,
                // Altın, Siyah, Mavi.
                for (std::size_t other = 0; other < page.bands.size(); ++other)
                    args.push_back(other == band
                            ? colour
                            : colourName(roleColours(page.bands[other].role).back()));
                const CliRun r = run(args);
                EXPECT_EQ(r.status, 0)
                    << "page " << pageArg << " band " << band + 1 << " " << colour << ": " << r.err;
                // Each result is one line, so the number of line breaks must equal the number of
                // results the page declares. The values themselves are left to resultCases.
                EXPECT_EQ(static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n')),
                    page.results.size());
            }
        }
    }
}

TEST(Cli, version_names_the_program)
{
    const CliRun r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    // The space belongs to the check: it ends the program's name, and what comes after it is left
    // open so that a new version does not break the test.
    EXPECT_TRUE(r.out.starts_with("telvino-cli ")) << r.out;
}

struct Utf8Case {
    const char* name;
    // A view rather than a C string, because a row may contain a zero byte. Such a row must give
    // its length, as nul_is_a_character does with 3; otherwise the view would end before the zero.
    std::string_view bytes;
    bool valid;
};

class Utf8Test : public testing::TestWithParam<Utf8Case> { };

TEST_P(Utf8Test, validates_strictly)
{
    EXPECT_EQ(isValidUtf8(GetParam().bytes), GetParam().valid);
}

// The rows sit on both sides of each limit. EF BF BF is the last three-byte character and F0 90 80
// 80 the first of four bytes. E0 9F BF would spell U+07FF, which fits in two bytes, so it is
// overlong and refused. F4 8F BF BF is U+10FFFF, the last code point, and F4 90 80 80 would be one
// past it. ED 9F BF and EE 80 80 enclose the surrogates, which UTF-8 does not allow.
const Utf8Case utf8Cases[] = {
    {"empty", "", true},
    {"ascii", "Mor", true},
    {"turkish", "Kırmızı Gümüş Çalışma", true},
    {"nul_is_a_character", std::string_view("a\0b", 3), true},
    {"last_one_byte", "\x7F", true},
    {"first_two_byte", "\xC2\x80", true},
    {"last_two_byte", "\xDF\xBF", true},
    {"first_three_byte", "\xE0\xA0\x80", true},
    {"last_before_surrogates", "\xED\x9F\xBF", true},
    {"first_after_surrogates", "\xEE\x80\x80", true},
    {"last_three_byte", "\xEF\xBF\xBF", true},
    {"first_four_byte", "\xF0\x90\x80\x80", true},
    {"last_code_point", "\xF4\x8F\xBF\xBF", true},
    {"overlong_slash_two_bytes", "\xC0\xAF", false},
    {"overlong_c1_lead", "\xC1\xBF", false},
    {"overlong_three_bytes", "\xE0\x9F\xBF", false},
    {"overlong_four_bytes", "\xF0\x8F\xBF\xBF", false},
    {"high_surrogate", "\xED\xA0\x80", false},
    {"low_surrogate", "\xED\xBF\xBF", false},
    {"past_10FFFF", "\xF4\x90\x80\x80", false},
    {"lead_F5", "\xF5\x80\x80\x80", false},
    {"byte_FF", "\xFF", false},
    {"lone_continuation", "\x80", false},
    {"cut_off_two_byte", "a\xC4", false},
    {"cut_off_four_byte", "\xF0\x90\x80", false},
    {"ascii_in_place_of_continuation", "\xC4\x41", false},
    {"latin1_turkish", "K\xFDrm\xFDz\xFD", false},
};

INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Test, testing::ValuesIn(utf8Cases), RowName());

struct QuoteCase {
    const char* name;
    std::string_view bytes;
    std::string_view expected;
};

class QuoteTest : public testing::TestWithParam<QuoteCase> { };

TEST_P(QuoteTest, shows_the_text_without_writing_it_raw)
{
    // The expected text includes the surrounding quotation marks, which quoted adds itself.
    EXPECT_EQ(quoted(GetParam().bytes), GetParam().expected);
}

const QuoteCase quoteCases[] = {
    {"plain", "Gümüş", "\"Gümüş\""},
    {"quote_and_backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
    {"newline_and_escape", "\n\x1B", "\"\\x0A\\x1B\""},
    {"nul", std::string_view("\0", 1), "\"\\x00\""},
    {"delete", "\x7F", "\"\\x7F\""},
    {"c1_control", "\xC2\x9B", "\"\\u{009B}\""},
    {"right_to_left_override", "\xE2\x80\xAE", "\"\\u{202E}\""},
    {"invalid_bytes_one_by_one", "\xC0\xAF", "\"\\xC0\\xAF\""},
    {"cut_off_sequence_then_text", "\xE2\x82x", "\"\\xE2\\x82x\""},
    {"surrogate", "\xED\xA0\x80", "\"\\xED\\xA0\\x80\""},
};

INSTANTIATE_TEST_SUITE_P(Texts, QuoteTest, testing::ValuesIn(quoteCases), RowName());

struct SeparatorCase {
    const char* name;
    std::string_view locale;
    std::string_view expected;
};

class LocaleSeparatorTest : public testing::TestWithParam<SeparatorCase> { };

// The locale's separator is not something the user typed, so an unusable one is replaced by a dot
// and the run goes on. The same text given to --decimal-separator is refused with status 2; see
// the separator rows of errorCases.
TEST_P(LocaleSeparatorTest, falls_back_to_dot_when_unusable)
{
    EXPECT_EQ(effectiveLocaleSeparator(GetParam().locale), GetParam().expected);
}

// The limit counts bytes, not characters: four times U+066B is 8 bytes and is kept, just like
// eight ASCII digits, while nine digits fall back to the dot.
const SeparatorCase separatorCases[] = {
    {"dot", ".", "."},
    {"comma", ",", ","},
    {"arabic_decimal_separator", "٫", "٫"},
    {"empty", "", "."},
    {"latin1_byte", "\xB7", "."},
    {"control", "\n", "."},
    {"longest", "\u066B\u066B\u066B\u066B", "\u066B\u066B\u066B\u066B"},
    {"longest_ascii", "12345678", "12345678"},
    {"too_long", "123456789", "."},
};

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleSeparatorTest, testing::ValuesIn(separatorCases), RowName());

} // namespace
