// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds beside the window's pages: three- and six-band resistors and
// moulded inductors, read into the same Reading and written by the same
// texts as the pages.
#include "Encoder.h"
#include "PageLayouts.h"
#include "Reading.h"
#include "ValueTexts.h"

#include "DecimalTestHelpers.h"

#include "Colours.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace telvino;
using testing_helpers::dec;

namespace {

using rows::PrintTo;

using Names = std::vector<std::string_view>;
using Lines = std::vector<std::string>;

const PageLayout& kind(std::string_view alias)
{
    const PageLayout* layout = findBandKind(alias);
    EXPECT_TRUE(layout) << alias;
    return *layout;
}

std::optional<Reading> read(std::string_view alias, const Names& names)
{
    return readBands(kind(alias), colours::named(names));
}

TEST(BandKinds, are_the_five_pages_then_r3_r6_l4_each_at_its_place)
{
    struct Row {
        std::string_view alias;
        std::string_view caption;
        ComponentKind kind;
        std::size_t bands;
        std::size_t fewest;
        bool page;
    };
    const Row expected[] = {
        {"r4", "Direnç(4)", ComponentKind::Resistor, 4, 4, true},
        {"r5", "Direnç(5)", ComponentKind::Resistor, 5, 5, true},
        {"c4", "Kondansatör(4)", ComponentKind::Capacitor, 4, 4, true},
        {"c5", "Kondansatör(5)", ComponentKind::Capacitor, 5, 5, true},
        {"c6", "Kondansatör(6)", ComponentKind::Capacitor, 6, 6, true},
        {"r3", "Direnç (3 bant)", ComponentKind::Resistor, 3, 3, false},
        {"r6", "Direnç (6 bant)", ComponentKind::Resistor, 6, 6, false},
        {"l4", "Bobin (4 bant)", ComponentKind::Inductor, 4, 3, false},
    };
    ASSERT_EQ(BandKinds.size(), std::size(expected));
    for (std::size_t i = 0; i < BandKinds.size(); ++i) {
        const PageLayout& layout = *BandKinds[i];
        const Row& row = expected[i];
        EXPECT_EQ(layout.index, static_cast<std::int32_t>(i)) << row.alias;
        EXPECT_EQ(layout.alias, row.alias);
        EXPECT_EQ(layout.tabCaption, row.caption);
        EXPECT_EQ(layout.kind, row.kind) << row.alias;
        EXPECT_EQ(layout.bands.size(), row.bands) << row.alias;
        EXPECT_EQ(layout.fewestBands(), row.fewest) << row.alias;
        EXPECT_EQ(layout.isWindowPage(), row.page) << row.alias;
        EXPECT_EQ(findBandKind(row.alias), &layout);
    }
    // The window's pages stay 0 to 4; the other kinds are no page.
    EXPECT_EQ(findPage(5), nullptr);
    EXPECT_EQ(findBandKind("R3"), nullptr) << "aliases are exact here; the command line folds them";
}

TEST(BandKinds, bands_have_the_roles_and_descriptions_of_the_window)
{
    const struct {
        std::string_view alias;
        Names descriptions;
    } cases[] = {
        {"r3", {"1. basamak", "2. basamak", "çarpan"}},
        {"r6",
            {"1. basamak", "2. basamak", "3. basamak", "çarpan", "tolerans", "sıcaklık katsayısı"}},
        {"l4", {"1. basamak", "2. basamak", "çarpan", "tolerans"}},
    };
    for (const auto& c : cases) {
        const PageLayout& layout = kind(c.alias);
        Names got;
        std::vector<std::string> texts;
        for (std::size_t band = 0; band < layout.bands.size(); ++band)
            texts.push_back(bandDescription(layout, band));
        EXPECT_EQ(Names(texts.begin(), texts.end()), c.descriptions) << c.alias;
    }
    EXPECT_EQ(kind("r6").bands[5].role, BandRole::TemperatureCoefficient);
    EXPECT_EQ(kind("l4").bands[2].role, BandRole::InductorMultiplier);
    EXPECT_EQ(kind("l4").bands[3].role, BandRole::InductorTolerance);
}

TEST(ColourMeaning, says_what_the_new_roles_stand_for)
{
    EXPECT_EQ(
        colourMeaning(BandRole::TemperatureCoefficient, Colour::Red, ","), "Kırmızı: 50 ppm/K");
    EXPECT_EQ(
        colourMeaning(BandRole::TemperatureCoefficient, Colour::Black, ","), "Siyah: 250 ppm/K");
    EXPECT_EQ(colourMeaning(BandRole::TemperatureCoefficient, Colour::White, ","), "");
    EXPECT_EQ(colourMeaning(BandRole::InductorMultiplier, Colour::Silver, ","), "Gümüş: ×0,01");
    EXPECT_EQ(colourMeaning(BandRole::InductorTolerance, Colour::Gold, ","), "Altın: ±5 %");
    EXPECT_EQ(colourMeaning(BandRole::InductorTolerance, Colour::Black, ","), "");
}

struct KindCase {
    const char* name;
    std::string_view alias;
    Names colours;
    Lines results; // with "." as the separator
    Decimal value;
    std::optional<Decimal> tolerance;
    std::optional<Decimal> temperatureCoefficient;
};

class BandKindReadingTest : public testing::TestWithParam<KindCase> { };

TEST_P(BandKindReadingTest, reads_the_value_and_writes_the_result_lines)
{
    const auto& c = GetParam();
    const auto reading = read(c.alias, c.colours);
    ASSERT_TRUE(reading);
    EXPECT_EQ(resultTexts(*reading, "."), c.results);
    EXPECT_EQ(reading->value, c.value);
    EXPECT_EQ(reading->tolerance, c.tolerance);
    EXPECT_EQ(reading->temperatureCoefficient, c.temperatureCoefficient);
    EXPECT_FALSE(reading->voltage);
    EXPECT_FALSE(reading->temperatureDigit);
    EXPECT_EQ(reading->bandCount, c.colours.size());
    EXPECT_EQ(colours::names(reading->bandColours()->view()), c.colours);
}

const KindCase kindCases[] = {
    {"r6_390k_one_percent_50_ppm", "r6",
        {"Turuncu", "Beyaz", "Siyah", "Turuncu", "Kahverengi", "Kırmızı"},
        {"Değer (Ohm) : 390K", "Tölerans (%) : 1", "Sıcaklık Katsayısı (ppm/K) : 50"},
        dec("390000"), dec("1"), dec("50")},
    {"r6_grey_tolerance_and_coefficient", "r6",
        {"Kahverengi", "Siyah", "Siyah", "Altın", "Gri", "Gri"},
        {"Değer (Ohm) : 10 ", "Tölerans (%) : 0.05", "Sıcaklık Katsayısı (ppm/K) : 1"}, dec("10"),
        dec("0.05"), dec("1")},
    {"r6_black_is_250_ppm", "r6", {"Kahverengi", "Siyah", "Siyah", "Siyah", "Kahverengi", "Siyah"},
        {"Değer (Ohm) : 100 ", "Tölerans (%) : 1", "Sıcaklık Katsayısı (ppm/K) : 250"}, dec("100"),
        dec("1"), dec("250")},
    {"r3_is_twenty_percent", "r3", {"Sarı", "Mor", "Kırmızı"},
        {"Değer (Ohm) : 4.7K", "Tölerans (%) : 20"}, dec("4700"), dec("20"), std::nullopt},
    {"r3_violet_multiplier", "r3", {"Kahverengi", "Siyah", "Mor"},
        {"Değer (Ohm) : 100M", "Tölerans (%) : 20"}, dec("1e8"), dec("20"), std::nullopt},
    {"l4_microhenries", "l4", {"Sarı", "Mor", "Altın", "Gümüş"},
        {"Değer (H) : 4.7uH", "Tölerans (%) : 10"}, dec("4.7"), dec("10"), std::nullopt},
    {"l4_three_colours_are_twenty_percent", "l4", {"Sarı", "Mor", "Altın"},
        {"Değer (H) : 4.7uH", "Tölerans (%) : 20"}, dec("4.7"), dec("20"), std::nullopt},
    {"l4_just_below_a_millihenry", "l4", {"Beyaz", "Beyaz", "Kahverengi", "Altın"},
        {"Değer (H) : 990uH", "Tölerans (%) : 5"}, dec("990"), dec("5"), std::nullopt},
    {"l4_a_millihenry_is_mH", "l4", {"Kahverengi", "Siyah", "Kırmızı", "Altın"},
        {"Değer (H) : 1mH", "Tölerans (%) : 5"}, dec("1000"), dec("5"), std::nullopt},
    {"l4_largest", "l4", {"Beyaz", "Beyaz", "Sarı"}, {"Değer (H) : 990mH", "Tölerans (%) : 20"},
        dec("990000"), dec("20"), std::nullopt},
    {"l4_smallest", "l4", {"Siyah", "Kahverengi", "Gümüş", "Gümüş"},
        {"Değer (H) : 0.01uH", "Tölerans (%) : 10"}, dec("0.01"), dec("10"), std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Kinds, BandKindReadingTest, testing::ValuesIn(kindCases), RowName());

TEST(BandKindReading, takes_only_the_colour_counts_a_kind_has)
{
    EXPECT_FALSE(read("r3", {"Sarı", "Mor"}));
    EXPECT_FALSE(read("r3", {"Sarı", "Mor", "Kırmızı", "Altın"}));
    EXPECT_FALSE(read("l4", {"Sarı", "Mor"}));
    EXPECT_FALSE(read("l4", {"Sarı", "Mor", "Altın", "Gümüş", "Gümüş"}));
    EXPECT_FALSE(read("r6", {"Turuncu", "Beyaz", "Siyah", "Turuncu", "Kahverengi"}));
    // A colour the band does not offer.
    EXPECT_FALSE(read("l4", {"Sarı", "Mor", "Yeşil"})) << "no green inductor multiplier";
    EXPECT_FALSE(read("l4", {"Sarı", "Mor", "Altın", "Kahverengi"})) << "no brown tolerance";
    EXPECT_FALSE(read("r6", {"Turuncu", "Beyaz", "Siyah", "Turuncu", "Kahverengi", "Beyaz"}))
        << "no white temperature coefficient";
}

TEST(BandKindReading, a_band_left_blank_is_incomplete_even_where_it_may_be_left_off)
{
    // A kind whose last band may be left off is read from the bands given;
    // a given band without a colour is still missing.
    const ChosenColours chosen{Colour::Yellow, Colour::Violet, Colour::Gold, std::nullopt};
    const Reading reading = readChosenBands(kind("l4"), std::span(chosen).first(4));
    EXPECT_FALSE(reading.complete());
    const Reading three = readChosenBands(kind("l4"), std::span(chosen).first(3));
    EXPECT_TRUE(three.complete());
    EXPECT_EQ(three.tolerance, dec("20"));
    // Fewer than the fewest are bands without a colour.
    EXPECT_FALSE(readChosenBands(kind("l4"), std::span(chosen).first(2)).complete());
}

TEST(BandKindReading, tolerance_range_of_the_implied_twenty_percent)
{
    const auto range = toleranceRange(*read("r3", {"Kahverengi", "Siyah", "Kırmızı"}));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->low, dec("800"));
    EXPECT_EQ(range->high, dec("1200"));
}

TEST(BandKindDetails, say_range_series_and_for_six_bands_the_reversed_reading)
{
    // 210 Ω ±1 % backwards is 110 Ω ±1 %: the tolerance band is brown at both ends.
    EXPECT_EQ(
        readingDetails(
            *read("r6", {"Kırmızı", "Kahverengi", "Siyah", "Siyah", "Kahverengi", "Kahverengi"}),
            "."),
        (Lines{"Aralık (Ohm) : 207.9 – 212.1", "Standart seriler : E96, E192",
            "Ters okuma : Kahverengi Kahverengi Siyah Siyah Kahverengi Kırmızı = 110 (Ohm), ±1 %, "
            "E24, E48, E96, E192",
            "Dikkat: bantlar ters sırayla da geçerli bir değer veriyor; tolerans bandının hangi "
            "uçta "
            "olduğuna bakın."}));
    EXPECT_EQ(readingDetails(*read("l4", {"Kırmızı", "Kırmızı", "Siyah"}), ","),
        (Lines{"Aralık (H) : 17,6uH – 26,4uH", "Standart seriler : E3, E6, E12, E24"}));
}

TEST(BandKindDetails, a_three_band_resistor_has_no_end_to_tell_so_no_reversed_reading)
{
    const auto reading = read("r3", {"Kahverengi", "Siyah", "Kırmızı"});
    ASSERT_TRUE(reading);
    EXPECT_FALSE(reversedReading(*reading)) << "Kırmızı Siyah Kahverengi would read, but nothing "
                                               "marks which end is first";
    EXPECT_FALSE(reversedReading(*read("l4", {"Kahverengi", "Siyah", "Kırmızı", "Altın"})));
}

TEST(BandKindValues, are_henries_for_inductors_in_machine_output)
{
    EXPECT_EQ(siValue(dec("4.7"), ComponentKind::Inductor), 4.7e-6);
    EXPECT_EQ(siValue(dec("990000"), ComponentKind::Inductor), 0.99);
    EXPECT_EQ(formatValue(dec("0.01"), ComponentKind::Inductor, "."), "0.01uH");
    EXPECT_EQ(formatValue(dec("999.9"), ComponentKind::Inductor, "."), "999.9uH");
    EXPECT_EQ(formatValue(dec("1000"), ComponentKind::Inductor, "."), "1mH");
}

struct EncodeKindCase {
    const char* name;
    std::string_view alias;
    std::vector<std::string_view> texts;
    Names colours;
};

class EncodeKindTest : public testing::TestWithParam<EncodeKindCase> { };

TEST_P(EncodeKindTest, gives_colours_that_read_back_as_the_value)
{
    const auto& c = GetParam();
    const auto colours = encodePageTexts(kind(c.alias), c.texts);
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours::names(colours->view()), c.colours);
    // The value bands alone read back where the kind may end there (r3, l4).
    if (colours->count < kind(c.alias).fewestBands())
        return;
    const auto back = readBands(kind(c.alias), colours->view());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->value, *parseValue(c.texts[0], kind(c.alias).kind));
}

const EncodeKindCase encodeKindCases[] = {
    {"r6_every_band", "r6", {"390k", "1", "50"},
        {"Turuncu", "Beyaz", "Siyah", "Turuncu", "Kahverengi", "Kırmızı"}},
    {"r6_coefficient_with_its_unit", "r6", {"4.7k", "0.05", "15 ppm/K"},
        {"Sarı", "Mor", "Siyah", "Kahverengi", "Gri", "Turuncu"}},
    {"r6_value_bands_only", "r6", {"4k75"}, {"Sarı", "Mor", "Yeşil", "Kahverengi"}},
    {"r3_two_digits", "r3", {"4k7"}, {"Sarı", "Mor", "Kırmızı"}},
    {"l4_plain_number_is_microhenries", "l4", {"47"}, {"Sarı", "Mor", "Siyah"}},
    {"l4_with_prefix_and_unit", "l4", {"4.7 µH", "5"}, {"Sarı", "Mor", "Altın", "Altın"}},
    {"l4_millihenries", "l4", {"1m"}, {"Kahverengi", "Siyah", "Kırmızı"}},
    {"l4_henry_unit_alone", "l4", {"0.1H"}, {"Kahverengi", "Siyah", "Sarı"}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, EncodeKindTest, testing::ValuesIn(encodeKindCases), RowName());

TEST(EncodeKind, refusals_say_what_the_kind_takes)
{
    const auto failure = [](std::string_view alias, std::vector<std::string_view> texts) {
        const auto colours = encodePageTexts(kind(alias), texts);
        EXPECT_FALSE(colours) << alias;
        return colours ? std::string() : pageTextMessage(colours.error(), kind(alias), ".");
    };
    EXPECT_EQ(failure("r3", {"4k75"}),
        "Direnç (3 bant) en çok iki anlamlı basamak gösterir; en yakın: 4.7K ve 4.8K. Direnç(5) bu "
        "değeri gösterir.");
    EXPECT_EQ(failure("r6", {"4k7", "1", "30"}),
        "Sıcaklık katsayısı bandında 30 ppm/K yok; olanlar: 1, 5, 10, 15, 20, 25, 50, 100, 250 "
        "ppm/K.");
    EXPECT_EQ(failure("r6", {"4k7", "1", "30 ppb"}),
        "Bilinmeyen birim: ppb; sıcaklık katsayısı ppm/K olarak yazılır.");
    EXPECT_EQ(failure("l4", {"4u7", "20"}), "Tolerans bandında 20 % yok; olanlar: 5, 10 %.");
    EXPECT_EQ(failure("l4", {"1H"}), "Bobin (4 bant) için çok büyük; en büyük değer: 990mH.");
    EXPECT_EQ(failure("l4", {"4.7nF"}), "Bu bir bobin; F kondansatör birimidir.");
    EXPECT_EQ(failure("l4", {"4R7"}), "Bu bir bobin; R direnç birimidir.");
    EXPECT_EQ(failure("r3", {"4k7", "5"}), "Direnç (3 bant) değerden sonra bant almaz.");
    // A unit of a third kind is named as its own.
    EXPECT_EQ(failure("r4", {"4.7uH"}), "Bu bir direnç sayfası; H bobin birimidir.");
    EXPECT_EQ(failure("c4", {"4.7uH"}), "Bu bir kondansatör sayfası; H bobin birimidir.");
}

} // namespace
