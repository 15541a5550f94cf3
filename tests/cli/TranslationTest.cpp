// SPDX-License-Identifier: GPL-3.0-or-later
// The message catalogue: how its patterns are filled, where it is found,
// and the Turkish texts through the catalogue the build compiled.
#include "Translation.h"
#include "CliRun.h"

#include "RowName.h"

#include <gtest/gtest.h>

#include <libintl.h>

#include <clocale>
#include <string>
#include <string_view>
#include <vector>

using namespace telvino::cli;

namespace {

using rows::PrintTo;

struct FormatCase {
    const char* name;
    std::string_view pattern;
    std::vector<std::string_view> args;
    std::string_view expected;
};

class FormattedTest : public testing::TestWithParam<FormatCase> { };

TEST_P(FormattedTest, fills_the_directives)
{
    const auto& c = GetParam();
    const auto& a = c.args;
    std::string got;
    switch (a.size()) {
    case 0: got = formatted(c.pattern, {}); break;
    case 1: got = formatted(c.pattern, {a[0]}); break;
    case 2: got = formatted(c.pattern, {a[0], a[1]}); break;
    default: got = formatted(c.pattern, {a[0], a[1], a[2]}); break;
    }
    EXPECT_EQ(got, c.expected);
}

const FormatCase formatCases[] = {
    {"in_order", "%s and %s", {"a", "b"}, "a and b"},
    {"numbered_reordered", "%2$s, then %1$s", {"a", "b"}, "b, then a"},
    {"numbered_twice", "%1$s%1$s", {"ab"}, "abab"},
    {"percent_sign", "5 %% of %s", {"x"}, "5 % of x"},
    {"lone_percent_at_the_end", "100%", {}, "100%"},
    {"unknown_directive_kept", "%d %s", {"x"}, "%d x"},
    {"missing_argument_is_empty", "%1$s-%3$s", {"a", "b"}, "a-"},
    {"argument_with_nul_kept_whole", "[%s]", {std::string_view("a\0b", 3)},
        std::string_view("[a\0b]", 5)},
    {"argument_with_directive_not_expanded", "%s", {"%s%%"}, "%s%%"},
};

INSTANTIATE_TEST_SUITE_P(Patterns, FormattedTest, testing::ValuesIn(formatCases), RowName());

TEST(CatalogueDirectory, is_beside_the_program_in_its_prefix)
{
    EXPECT_EQ(catalogueDirectory("/usr/bin/telvino-cli"), "/usr/bin/../share/locale");
    EXPECT_EQ(catalogueDirectory("/opt/x/bin/telvino-cli"), "/opt/x/bin/../share/locale");
    // No absolute path to go from: the prefix the build was configured for.
    EXPECT_EQ(catalogueDirectory(""), TELVINO_INSTALL_LOCALEDIR);
    EXPECT_EQ(catalogueDirectory("telvino-cli"), TELVINO_INSTALL_LOCALEDIR);
}

// Turkish messages from the catalogue in the build tree, as a Turkish
// locale gets them; the locale is put back afterwards for the other tests.
class TurkishMessages : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::setlocale(LC_MESSAGES, "tr_TR.UTF-8"))
            GTEST_SKIP() << "tr_TR.UTF-8 is not installed (scripts/install-deps.sh generates it)";
        bindtextdomain(TextDomain, TELVINO_BUILD_LOCALEDIR);
        bind_textdomain_codeset(TextDomain, "UTF-8");
    }
    void TearDown() override { std::setlocale(LC_MESSAGES, "C"); }
};

TEST_F(TurkishMessages, help_list_and_messages_are_turkish)
{
    EXPECT_TRUE(run({"--help"}).out.starts_with("Kullanım: telvino-cli")) << run({"--help"}).out;
    EXPECT_TRUE(run({"--list", "0"}).out.starts_with("Sayfa 0, Direnç(4):\n  bant 1, basamak: "));
    EXPECT_EQ(run({"0", "Sarı", "Mor", "Gri", "x"}).err,
        "telvino-cli: 0. sayfanın 3. bandı (çarpan) \"Gri\" rengini sunmuyor; kabul edilen "
        "renkler: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, Mavi, Mor, Altın, Gümüş\n"
        "telvino-cli: 0. sayfanın 4. bandı (tolerans) \"x\" rengini sunmuyor; kabul edilen "
        "renkler: Kahverengi, Kırmızı, Yeşil, Mavi, Mor, Gri, Altın, Gümüş\n");
    EXPECT_EQ(run({"--encode", "0", "4k71"}, ",").err,
        "telvino-cli: 3. argüman (\"4k71\"): Direnç(4) en çok iki anlamlı basamak gösterir; en "
        "yakın: 4,7K ve 4,8K. Direnç(5) bu değeri gösterir.\n");
}

TEST_F(TurkishMessages, results_and_colours_do_not_change_with_the_language)
{
    std::setlocale(LC_MESSAGES, "C");
    const CliRun english = run({"--details", "0", "Kahverengi", "Siyah", "Kırmızı", "Kahverengi"});
    const CliRun englishEncode = run({"--encode", "0", "4k7", "5"});
    std::setlocale(LC_MESSAGES, "tr_TR.UTF-8");
    EXPECT_EQ(
        run({"--details", "0", "Kahverengi", "Siyah", "Kırmızı", "Kahverengi"}).out, english.out);
    EXPECT_EQ(run({"--encode", "0", "4k7", "5"}).out, englishEncode.out);
}

} // namespace
