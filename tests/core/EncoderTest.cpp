// SPDX-License-Identifier: GPL-3.0-or-later
#include "Encoder.h"

#include "CalcState.h"
#include "DecimalTestHelpers.h"
#include "Decoder.h"
#include "ExactTables.h"
#include "Reading.h"

#include "Colours.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace telvino;
using testing_helpers::dec;

namespace {

using rows::PrintTo;

// The value label the real decoder writes for these colours, picked in the
// drop-downs.
std::string decodedValueText(const PageLayout& page, std::span<const Colour> colours)
{
    SelectionView view;
    view.selectColours(page.index, colours);
    CalcState state;
    EXPECT_EQ(calculatePage(view, state, ".").outcome, CalcOutcome::Calculated);
    return view.captions[0];
}

// The value bands' colours, then the first colour of each other band.
std::vector<Colour> withOtherBands(const PageLayout& page, const BandColours& colours)
{
    std::vector<Colour> all(colours.view().begin(), colours.view().end());
    for (std::size_t band = all.size(); band < page.bands.size(); ++band)
        all.push_back(roleColours(page.bands[band].role).front());
    return all;
}

BandColours coloursOf(const PageLayout& page, std::uint64_t number, Colour multiplier)
{
    BandColours colours;
    std::vector<Colour> digits;
    for (int i = 0; i < page.significantDigits; ++i, number /= 10)
        digits.insert(digits.begin(), roleColours(BandRole::Digit)[number % 10]);
    for (const auto d : digits)
        colours.push(d);
    colours.push(multiplier);
    return colours;
}

std::uint64_t limitOf(const PageLayout& page)
{
    return page.significantDigits == 3 ? 1000 : 100;
}

class RoundTripTest : public testing::TestWithParam<std::int32_t> { };

// Every digits-and-multiplier selection of two digits, and a sample of
// three on Direnç(5): the encoder's colours decode to the same label as
// the selection they came from, read back exactly as the value, and start
// with a nonzero digit whenever any selection showing the value does.
TEST_P(RoundTripTest, encoded_colours_decode_to_the_value)
{
    const PageLayout& page = *findPage(GetParam());
    const BandRole role = page.bands[static_cast<std::size_t>(page.significantDigits)].role;
    const auto multipliers = exactTable(role);
    const std::uint64_t limit = limitOf(page);

    std::set<std::pair<std::uint64_t, std::int32_t>> nonzeroFirst;
    for (std::uint64_t n = limit / 10; n < limit; ++n)
        for (const auto& m : multipliers) {
            const Decimal v = *multiply(Decimal::of(n), m.value);
            nonzeroFirst.insert({v.digits(), v.exponent()});
        }

    std::vector<std::uint64_t> numbers;
    for (std::uint64_t n = 0; n < 100; ++n)
        numbers.push_back(n);
    if (limit == 1000) {
        std::mt19937 random(5);
        for (int i = 0; i < 300; ++i)
            numbers.push_back(std::uniform_int_distribution<std::uint64_t>(100, 999)(random));
    }

    for (const std::uint64_t n : numbers) {
        for (const auto& m : multipliers) {
            const Decimal value = *multiply(Decimal::of(n), m.value);
            SCOPED_TRACE(std::to_string(n) + " x " + std::string(colourName(m.colour)));
            const auto encoded = encodeValue(page, value);
            ASSERT_TRUE(encoded);
            ASSERT_EQ(encoded->count, valueBandCount(page));

            const auto source = withOtherBands(page, coloursOf(page, n, m.colour));
            const auto result = withOtherBands(page, *encoded);
            EXPECT_EQ(decodedValueText(page, result), decodedValueText(page, source));
            EXPECT_EQ(readBands(page, result)->value, value);

            const bool firstNonzero = encoded->colours[0] != Colour::Black;
            EXPECT_EQ(firstNonzero, nonzeroFirst.contains({value.digits(), value.exponent()}));
            if (value.isZero()) {
                EXPECT_EQ(encoded->colours[encoded->count - 1], Colour::Black);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPage, RoundTripTest, testing::Range(0, 5),
    [](const auto& info) { return "page_" + std::to_string(info.param); });

struct ColoursCase {
    const char* name;
    std::int32_t page;
    Decimal value;
    std::vector<std::string_view> colours;
};

class EncodeValueTest : public testing::TestWithParam<ColoursCase> { };

TEST_P(EncodeValueTest, gives_the_canonical_colours)
{
    const auto& c = GetParam();
    const auto encoded = encodeValue(*findPage(c.page), c.value);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(colours::names(encoded->view()), c.colours);
}

const ColoursCase colourCases[] = {
    {"one_ohm_uses_gold_not_silver", 0, dec("1"), {"Kahverengi", "Siyah", "Altın"}},
    {"five_hundredths", 0, dec("0.05"), {"Siyah", "Yeşil", "Gümüş"}},
    {"4k7", 0, dec("4700"), {"Sarı", "Mor", "Kırmızı"}},
    {"zero_is_black_with_black_multiplier", 0, Decimal(), {"Siyah", "Siyah", "Siyah"}},
    {"zero_on_five_bands", 1, Decimal(), {"Siyah", "Siyah", "Siyah", "Siyah"}},
    {"three_digits", 1, dec("4710"), {"Sarı", "Mor", "Kahverengi", "Kahverengi"}},
    {"two_digit_value_on_three_digits", 1, dec("4700"), {"Sarı", "Mor", "Siyah", "Kahverengi"}},
    {"largest_resistor", 1, dec("9.99e9"), {"Beyaz", "Beyaz", "Beyaz", "Mor"}},
    {"smallest_capacitor", 2, dec("0.1"), {"Siyah", "Kahverengi", "Altın"}},
    {"6p8", 4, dec("6.8"), {"Mavi", "Gri", "Altın"}},
    {"47uF", 3, dec("47e6"), {"Sarı", "Mor", "Mavi"}},
};

INSTANTIATE_TEST_SUITE_P(Values, EncodeValueTest, testing::ValuesIn(colourCases), RowName());

struct FailureCase {
    const char* name;
    std::int32_t page;
    Decimal value;
    EncodeError error;
    std::optional<Decimal> below;
    std::optional<Decimal> above;
    std::optional<std::int32_t> widerPage;
};

class EncodeFailureTest : public testing::TestWithParam<FailureCase> { };

TEST_P(EncodeFailureTest, says_why_and_offers_the_nearest_values)
{
    const auto& c = GetParam();
    const PageLayout& page = *findPage(c.page);
    const auto encoded = encodeValue(page, c.value);
    ASSERT_FALSE(encoded);
    const auto& failure = encoded.error();
    EXPECT_EQ(failure.error, c.error);
    EXPECT_EQ(failure.value, c.value);
    EXPECT_EQ(failure.below, c.below);
    EXPECT_EQ(failure.above, c.above);
    EXPECT_EQ(failure.widerPage, c.widerPage);
    for (const auto& nearest : {failure.below, failure.above}) {
        if (nearest) {
            EXPECT_TRUE(encodeValue(page, *nearest)) << nearest->toString();
        }
    }
}

using enum EncodeError;
const FailureCase failureCases[] = {
    {"three_digits_on_four_bands", 0, dec("4710"), TooManyDigits, dec("4700"), dec("4800"), 1},
    {"three_digits_4k75", 0, dec("4750"), TooManyDigits, dec("4700"), dec("4800"), 1},
    {"four_digits_no_page_shows", 0, dec("4715"), TooManyDigits, dec("4700"), dec("4800"), {}},
    {"four_digits_on_five_bands", 1, dec("4715"), TooManyDigits, dec("4710"), dec("4720"), {}},
    {"neighbours_under_different_multipliers", 0, dec("99.5"), TooManyDigits, dec("99"), dec("100"),
        1},
    // Three digits do not help below the smallest multiplier's step.
    {"fraction_between_silver_steps", 0, dec("0.015"), TooManyDigits, dec("0.01"), dec("0.02"), {}},
    {"below_the_smallest", 0, dec("0.005"), BelowRange, {}, dec("0.01"), {}},
    {"above_the_largest_shown_by_five_bands", 0, dec("1e9"), AboveRange, dec("9.9e8"), {}, 1},
    {"above_every_resistor_page", 1, dec("1e10"), AboveRange, dec("9.99e9"), {}, {}},
    {"capacitor_three_digits", 2, dec("4750"), TooManyDigits, dec("4700"), dec("4800"), {}},
    {"capacitor_below", 3, dec("0.05"), BelowRange, {}, dec("0.1"), {}},
    {"capacitor_above", 4, dec("1e8"), AboveRange, dec("9.9e7"), {}, {}},
    {"one_farad", 2, dec("1e12"), AboveRange, dec("9.9e7"), {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Values, EncodeFailureTest, testing::ValuesIn(failureCases), RowName());

TEST(EncodeBand, finds_the_colour_of_a_tolerance_voltage_or_digit)
{
    EXPECT_EQ(colourName(encodeBand(BandRole::ResistorTolerance, dec("5")).value()), "Altın");
    EXPECT_EQ(colourName(encodeBand(BandRole::ResistorTolerance, dec("0.05")).value()), "Gri");
    EXPECT_EQ(colourName(encodeBand(BandRole::CapacitorTolerance, dec("20")).value()), "Siyah");
    EXPECT_EQ(colourName(encodeBand(BandRole::CapacitorTolerance, dec("10")).value()), "Beyaz");
    EXPECT_EQ(colourName(encodeBand(BandRole::WorkingVoltage, dec("630")).value()), "Mavi");
    EXPECT_EQ(colourName(encodeBand(BandRole::Digit, dec("7")).value()), "Mor");
    EXPECT_EQ(colourName(encodeBand(BandRole::Digit, Decimal()).value()), "Siyah");
}

TEST(EncodeBand, a_value_the_table_lacks_is_an_error_naming_the_band)
{
    const auto failure = encodeBand(BandRole::ResistorTolerance, dec("3"));
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.error().error, NotInTable);
    EXPECT_EQ(failure.error().role, BandRole::ResistorTolerance);
    EXPECT_EQ(failure.error().value, dec("3"));
    EXPECT_FALSE(encodeBand(BandRole::CapacitorTolerance, dec("0.5")));
    EXPECT_FALSE(encodeBand(BandRole::WorkingVoltage, dec("300")));
    EXPECT_FALSE(encodeBand(BandRole::Digit, dec("10")));
}

TEST(EncodeBand, lists_the_values_a_band_has_smallest_first)
{
    EXPECT_EQ(bandValues(BandRole::ResistorTolerance),
        (std::vector<Decimal>{dec("0.05"), dec("0.1"), dec("0.25"), dec("0.5"), dec("1"), dec("2"),
            dec("5"), dec("10")}));
    EXPECT_EQ(bandValues(BandRole::WorkingVoltage),
        (std::vector<Decimal>{dec("100"), dec("250"), dec("400"), dec("630")}));
}

struct PageCase {
    const char* name;
    std::int32_t page;
    std::vector<std::string_view> texts;
    std::vector<std::string_view> colours;
};

class EncodePageTest : public testing::TestWithParam<PageCase> { };

TEST_P(EncodePageTest, encodes_the_value_and_the_bands_given)
{
    const auto& c = GetParam();
    const auto encoded = encodePageTexts(*findPage(c.page), c.texts);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(colours::names(encoded->view()), c.colours);
}

const PageCase pageCases[] = {
    {"value_only", 0, {"4k7"}, {"Sarı", "Mor", "Kırmızı"}},
    {"value_and_tolerance", 0, {"4k7", "5"}, {"Sarı", "Mor", "Kırmızı", "Altın"}},
    {"five_bands", 1, {"4.71k", "1%"}, {"Sarı", "Mor", "Kahverengi", "Kahverengi", "Kahverengi"}},
    {"voltage_band", 2, {"10n", "250V"}, {"Kahverengi", "Siyah", "Turuncu", "Kırmızı"}},
    {"tolerance_then_voltage", 3, {"47nF", "5", "630"},
        {"Sarı", "Mor", "Turuncu", "Yeşil", "Mavi"}},
    {"all_six", 4, {"6.8p", "10", "100", "5"},
        {"Mavi", "Gri", "Altın", "Beyaz", "Kahverengi", "Yeşil"}},
};

INSTANTIATE_TEST_SUITE_P(Pages, EncodePageTest, testing::ValuesIn(pageCases), RowName());

TEST(EncodePage, failures_name_the_text_that_failed)
{
    const PageLayout& r4 = *findPage(0);
    const std::string_view tooMany[] = {"4k7", "5", "1"};
    const auto extra = encodePageTexts(r4, tooMany);
    ASSERT_FALSE(extra);
    EXPECT_EQ(extra.error().argument, 2u);
    EXPECT_EQ(std::get<EncodeFailure>(extra.error().reason).error, TooManyValues);

    const std::string_view badTolerance[] = {"4k7", "3"};
    const auto missing = encodePageTexts(r4, badTolerance);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().argument, 1u);
    EXPECT_EQ(std::get<EncodeFailure>(missing.error().reason).error, NotInTable);

    const std::string_view badValue[] = {"4k71"};
    const auto digits = encodePageTexts(r4, badValue);
    ASSERT_FALSE(digits);
    EXPECT_EQ(digits.error().argument, 0u);
    EXPECT_EQ(std::get<EncodeFailure>(digits.error().reason).error, TooManyDigits);

    const std::string_view unreadable[] = {"10n", "x"};
    const auto voltage = encodePageTexts(*findPage(2), unreadable);
    ASSERT_FALSE(voltage);
    EXPECT_EQ(voltage.error().argument, 1u);
    EXPECT_EQ(std::get<ParseFailure>(voltage.error().reason).quantity, Quantity::Voltage);

    const std::string_view wrongKind[] = {"4k7"};
    const auto kind = encodePageTexts(*findPage(2), wrongKind);
    ASSERT_FALSE(kind); // 4.7 kF
    EXPECT_EQ(std::get<EncodeFailure>(kind.error().reason).error, AboveRange);
}

} // namespace
