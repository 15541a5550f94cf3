// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line reads of what people type: colour names in any
// case, in plain ASCII, decomposed or in English; pages by alias or tab
// caption; and what it still refuses.
#include "Spelling.h"
#include "CliRun.h"

#include "ColourTables.h"
#include "PageLayouts.h"

#include "RowName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace telvino;
using namespace telvino::cli;

namespace {

using rows::PrintTo;

struct FoldCase {
    const char* name;
    std::string_view text;
    std::optional<std::string> folded; // nullopt: refused
};

class FoldTest : public testing::TestWithParam<FoldCase> { };

TEST_P(FoldTest, lower_cases_and_writes_turkish_letters_in_ascii)
{
    EXPECT_EQ(folded(GetParam().text), GetParam().folded);
}

const FoldCase foldCases[] = {
    {"ascii_letters", "AZaz", "azaz"},
    {"digits_and_parentheses", "(09)", "(09)"},
    {"empty", "", ""},
    // Every Turkish letter, small and capital.
    {"c_cedilla", "\u00E7\u00C7", "cc"},
    {"g_breve", "\u011F\u011E", "gg"},
    {"dotless_and_dotted_i", "\u0131\u0130", "ii"},
    {"o_diaeresis", "\u00F6\u00D6", "oo"},
    {"s_cedilla", "\u015F\u015E", "ss"},
    {"u_diaeresis", "\u00FC\u00DC", "uu"},
    // Every combining mark on every letter it makes Turkish.
    {"combining_diaeresis", "u\u0308U\u0308o\u0308O\u0308", "uuoo"},
    {"combining_cedilla", "s\u0327S\u0327c\u0327C\u0327", "sscc"},
    {"combining_breve", "g\u0306G\u0306", "gg"},
    {"combining_dot_above", "I\u0307i\u0307", "ii"},
    // A mark on a letter it makes no Turkish letter of, or on no letter.
    {"diaeresis_on_a", "a\u0308", std::nullopt},
    {"cedilla_on_g", "g\u0327", std::nullopt},
    {"breve_on_u", "u\u0306", std::nullopt},
    {"dot_above_on_c", "c\u0307", std::nullopt},
    {"mark_on_a_composed_letter", "\u015F\u0327", std::nullopt},
    {"mark_on_a_digit", "4\u0308", std::nullopt},
    {"space", "a b", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Texts, FoldTest, testing::ValuesIn(foldCases), RowName());

struct ColourCase {
    const char* name;
    std::string_view typed;
    std::optional<std::string_view> colour; // nullopt: refused
};

class ColourSpellingTest : public testing::TestWithParam<ColourCase> { };

TEST_P(ColourSpellingTest, reads_the_colour_meant_or_refuses)
{
    const auto colour = readColour(GetParam().typed);
    EXPECT_EQ(colour ? std::optional(colourName(*colour)) : std::nullopt, GetParam().colour);
}

const ColourCase colourCases[] = {
    {"exact", "Kırmızı", colour::Red},
    {"upper_case_with_dotless_capital", "KIRMIZI", colour::Red},
    {"lower_case", "kırmızı", colour::Red},
    {"lower_case_initial", "sarı", colour::Yellow},
    {"dotted_capital_i", "SİYAH", colour::Black},
    {"dotted_i_for_dotless", "Kirmizi", colour::Red},
    {"ascii_sari", "sari", colour::Yellow},
    {"ascii_kirmizi", "kirmizi", colour::Red},
    {"ascii_gumus", "gumus", colour::Silver},
    {"ascii_yesil", "yesil", colour::Green},
    {"ascii_altin", "ALTIN", colour::Gold},
    {"upper_turkish_letters", "GÜMÜŞ", colour::Silver},
    {"mixed_case", "kAhVeReNgI", colour::Brown},
    {"decomposed_gumus", "Gu\u0308mu\u0308s\u0327", colour::Silver},
    {"decomposed_yesil", "Yes\u0327il", colour::Green},
    {"decomposed_dotted_capital_i", "SI\u0307YAH", colour::Black},
    {"small_i_with_combining_dot", "si\u0307yah", colour::Black},
    {"english_black", "black", colour::Black},
    {"english_brown", "Brown", colour::Brown},
    {"english_red", "RED", colour::Red},
    {"english_orange", "orange", colour::Orange},
    {"english_yellow", "yellow", colour::Yellow},
    {"english_green", "green", colour::Green},
    {"english_blue", "blue", colour::Blue},
    {"english_violet", "violet", colour::Violet},
    {"english_purple", "Purple", colour::Violet},
    {"english_grey", "grey", colour::Grey},
    {"english_gray", "GRAY", colour::Grey},
    {"english_white", "white", colour::White},
    {"english_gold", "gold", colour::Gold},
    {"english_silver", "silver", colour::Silver},
    // Still refused: letters that are not Turkish, marks that make no
    // Turkish letter, anything around or inside the name.
    {"acute_accent", "Turuncú", std::nullopt},
    {"comma_below_precomposed", "Yeșil", std::nullopt},
    {"comma_below_combining", "Yes\u0326il", std::nullopt},
    {"cedilla_on_a_letter_without_one", "Mavi\u0327", std::nullopt},
    {"two_marks_on_one_letter", "Gu\u0308\u0308mu\u0308s\u0327", std::nullopt},
    {"mark_before_any_letter", "\u0308Mor", std::nullopt},
    {"dot_above_on_dotless_i", "Sarı\u0307", std::nullopt},
    {"trailing_space", "Sarı ", std::nullopt},
    {"leading_space", " Mor", std::nullopt},
    {"space_inside", "Kahve rengi", std::nullopt},
    {"zero_width_space", "Mor\u200B", std::nullopt},
    {"full_width_letters", "\uFF2D\uFF4F\uFF52", std::nullopt},
    {"unknown_name", "magenta", std::nullopt},
    {"english_misspelt", "yelow", std::nullopt},
    {"empty", "", std::nullopt},
    {"digit", "4", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Spellings, ColourSpellingTest, testing::ValuesIn(colourCases), RowName());

// Whatever the spelling, the results are the window's, with its names.
TEST(ColourSpelling, forgiving_spellings_give_the_exact_results)
{
    const CliRun exact = run({"0", "Sarı", "Mor", "Kırmızı", "Altın"});
    ASSERT_EQ(exact.status, 0);
    for (const std::vector<std::string_view>& args : {
             std::vector<std::string_view>{"0", "SARI", "mor", "kirmizi", "gold"},
             {"0", "yellow", "purple", "red", "ALTIN"},
             {"0", "Yellow", "VIOLET", "KIRMIZI", "Altin"},
         }) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, exact.out);
    }
    const CliRun details = run({"--details", "0", "brown", "black", "red", "brown"});
    EXPECT_NE(
        details.out.find("Ters okuma : Kahverengi Kırmızı Siyah Kahverengi"), std::string::npos)
        << details.out;
}

TEST(ColourSpelling, a_colour_the_band_lacks_stays_refused_in_any_spelling)
{
    for (const std::string_view grey : {"Gri", "gri", "GREY", "gray"}) {
        const CliRun r = run({"0", "Sarı", "Mor", grey, "Altın"});
        EXPECT_EQ(r.status, 2) << grey;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("band 3 (multiplier) of page 0 does not offer"), std::string::npos)
            << r.err;
    }
}

struct PageCase {
    const char* name;
    std::string_view typed;
    int index; // -1: refused
};

class PageSpellingTest : public testing::TestWithParam<PageCase> { };

TEST_P(PageSpellingTest, reads_the_page_meant_or_refuses)
{
    const PageLayout* page = readPage(GetParam().typed);
    if (GetParam().index < 0)
        EXPECT_EQ(page, nullptr);
    else
        EXPECT_EQ(page ? page->index : -1, GetParam().index);
}

const PageCase pageCases[] = {
    {"number_0", "0", 0},
    {"number_4", "4", 4},
    {"alias_r4", "r4", 0},
    {"alias_r5", "r5", 1},
    {"alias_c4", "c4", 2},
    {"alias_c5", "c5", 3},
    {"alias_c6", "c6", 4},
    {"alias_upper_case", "R5", 1},
    {"alias_upper_case_capacitor", "C6", 4},
    {"caption_exact", "Direnç(4)", 0},
    {"caption_ascii", "direnc(5)", 1},
    {"caption_upper_dotted_i", "DİRENÇ(4)", 0},
    {"caption_capacitor", "Kondansatör(4)", 2},
    {"caption_capacitor_ascii", "kondansator(5)", 3},
    {"caption_capacitor_upper", "KONDANSATÖR(6)", 4},
    {"caption_decomposed", "Kondansato\u0308r(6)", 4},
    {"caption_decomposed_cedilla", "Direnc\u0327(4)", 0},
    {"caption_decomposed_capitals", "DI\u0307RENC\u0327(5)", 1},
    {"number_9_is_no_page", "9", -1},
    {"number_out_of_range", "5", -1},
    {"number_with_plus", "+1", -1},
    {"number_with_leading_zero", "01", -1},
    {"number_with_space", " 1", -1},
    {"number_with_fraction", "1.0", -1},
    {"alias_of_no_page", "r6", -1},
    {"alias_of_no_page_capacitor", "c3", -1},
    {"alias_with_space", "r 4", -1},
    {"caption_with_space", "Direnç (4)", -1},
    {"caption_of_no_page", "Direnç(6)", -1},
    {"caption_without_bands", "Direnç", -1},
    {"caption_trailing_space", "Direnç(4) ", -1},
    {"empty", "", -1},
};

INSTANTIATE_TEST_SUITE_P(Pages, PageSpellingTest, testing::ValuesIn(pageCases), RowName());

// An alias names the same page wherever a page is read.
struct AliasUseCase {
    const char* name;
    std::vector<std::string_view> byNumber;
    std::vector<std::string_view> byAlias;
};

class PageAliasTest : public testing::TestWithParam<AliasUseCase> { };

TEST_P(PageAliasTest, gives_the_same_output_as_the_number)
{
    const CliRun number = run(GetParam().byNumber);
    const CliRun alias = run(GetParam().byAlias);
    EXPECT_EQ(number.status, 0) << number.err;
    EXPECT_EQ(alias.status, 0) << alias.err;
    EXPECT_EQ(alias.out, number.out);
    EXPECT_FALSE(alias.out.empty());
}

const AliasUseCase aliasUseCases[] = {
    {"calculation", {"1", "Sarı", "Mor", "Kahverengi", "Kahverengi", "Mavi"},
        {"R5", "Sarı", "Mor", "Kahverengi", "Kahverengi", "Mavi"}},
    {"list", {"--list", "2"}, {"--list", "c4"}},
    {"list_by_caption", {"--list", "3"}, {"--list=kondansator(5)"}},
    {"encode", {"--encode", "4", "6.8p", "10", "100", "5"},
        {"--encode", "C6", "6.8p", "10", "100", "5"}},
    {"json", {"--json", "0", "Sarı", "Mor", "Kırmızı", "Altın"},
        {"--json", "direnc(4)", "Sarı", "Mor", "Kırmızı", "Altın"}},
    {"details", {"--details", "3", "Sarı", "Mor", "Turuncu", "Yeşil", "Mavi"},
        {"--details", "c5", "Sarı", "Mor", "Turuncu", "Yeşil", "Mavi"}},
};

INSTANTIATE_TEST_SUITE_P(Uses, PageAliasTest, testing::ValuesIn(aliasUseCases), RowName());

TEST(BadBands, every_bad_band_is_reported_on_its_own_line_in_band_order)
{
    const CliRun r = run({"1", "Sarı", "pink", "Mor", "Gri", " "});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    const auto messages = lines(r.err);
    ASSERT_EQ(messages.size(), 3u) << r.err;
    EXPECT_TRUE(
        messages[0].starts_with("telvino-cli: band 2 (digit) of page 1 does not offer \"pink\";"))
        << messages[0];
    EXPECT_TRUE(messages[1].starts_with(
        "telvino-cli: band 4 (multiplier) of page 1 does not offer \"Gri\";"))
        << messages[1];
    EXPECT_TRUE(messages[2].starts_with("telvino-cli: band 5 (tolerance) of page 1 is blank;"))
        << messages[2];
}

TEST(BadBands, every_mode_that_reads_colours_reports_all_of_them)
{
    const CliRun plain = run({"0", "x", "Mor", "y", "Altın"});
    ASSERT_EQ(plain.status, 2);
    EXPECT_EQ(lines(plain.err).size(), 2u) << plain.err;
    for (const std::string_view option : {"--json", "--details"}) {
        const CliRun r = run({option, "0", "x", "Mor", "y", "Altın"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, plain.err) << option;
    }
}

TEST(ShortList, l_is_list)
{
    const CliRun list = run({"--list", "3"});
    ASSERT_EQ(list.status, 0);
    EXPECT_EQ(run({"-l", "3"}).out, list.out);
    EXPECT_EQ(run({"-l3"}).out, list.out);
    EXPECT_EQ(run({"-l", "c5"}).out, list.out);
    const CliRun missing = run({"-l"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("option --list needs a value"), std::string::npos) << missing.err;
}

struct OptionCase {
    const char* name;
    std::vector<std::string_view> args;
    std::string_view message;
};

class ActionOptionTest : public testing::TestWithParam<OptionCase> { };

TEST_P(ActionOptionTest, one_action_per_run)
{
    const CliRun r = run(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

const OptionCase actionOptionCases[] = {
    {"json_and_encode", {"--json", "--encode", "0", "4k7"},
        "options --json and --encode cannot be used together"},
    {"details_and_json", {"--details", "0", "Sarı", "Mor", "Kırmızı", "Altın", "--json"},
        "options --details and --json cannot be used together"},
    {"list_and_details", {"-l", "0", "--details"},
        "options --list and --details cannot be used together"},
    {"json_twice", {"--json", "--json", "0"}, "option --json is given more than once"},
    {"list_twice", {"--list", "0", "-l", "1"}, "option --list is given more than once"},
    {"encode_takes_no_value", {"--encode=0", "4k7"}, "unknown option \"--encode=0\""},
};

INSTANTIATE_TEST_SUITE_P(
    Options, ActionOptionTest, testing::ValuesIn(actionOptionCases), RowName());

} // namespace
