// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reading.h"

#include "DecimalTestHelpers.h"

#include "Colours.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <vector>

using namespace telvino;
using testing_helpers::dec;

namespace {

using rows::PrintTo;

using Colours = std::vector<std::string_view>;

// Checks how band colours turn into exact readings, and what is then worked out from a reading:
// its tolerance range, the reading from the other end and the SI value. Colour names pass through
// read, which finds the page and the colours and hands both to readBands; reversed adds
// reversedReading to that chain. Expected numbers are built as Decimals from text, so the
// comparisons with them are exact. The result of findPage is dereferenced unchecked, so a test
// must name a page that exists.
std::optional<Reading> read(std::int32_t page, const Colours& names)
{
    return readBands(*findPage(page), colours::named(names));
}

// The reading of the colours, read from the other end.
std::optional<ReversedReading> reversed(std::int32_t page, const Colours& names)
{
    const auto reading = read(page, names);
    // Empty comes back both when the colours do not read forwards and when their reversal fails,
    // so a test expecting none cannot tell the two apart by itself.
    return reading ? reversedReading(*reading) : std::nullopt;
}

TEST(ReadBands, reads_every_band_of_the_six_band_page_exactly)
{
    // Blue 6 and grey 8 make 68, and gold multiplies by 0.1, which gives 6.8 pF.
    const auto reading = read(4, {"Mavi", "Gri", "Altın", "Kahverengi", "Mavi", "Siyah"});
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->value, dec("6.8"));
    EXPECT_EQ(reading->tolerance, dec("1"));
    EXPECT_EQ(reading->voltage, dec("630"));
    // Comparing the optional with 0 also proves that it is set: black is the digit zero, not a
    // missing band.
    EXPECT_EQ(reading->temperatureDigit, 0);
}

TEST(ReadBands, reads_what_each_page_has_and_nothing_else)
{
    // Three digits on this page: 471 times silver's 0.01 is 4.71.
    const auto r5 = read(1, {"Sarı", "Mor", "Kahverengi", "Gümüş", "Gri"});
    ASSERT_TRUE(r5);
    EXPECT_EQ(r5->value, dec("4.71"));
    EXPECT_EQ(r5->tolerance, dec("0.05"));
    EXPECT_FALSE(r5->voltage);
    EXPECT_FALSE(r5->temperatureDigit);

    // 10 times orange's 1000 is 10000 pF. The last band of this page is a voltage, so red means
    // 250 V and the tolerance stays empty.
    const auto c4 = read(2, {"Kahverengi", "Siyah", "Turuncu", "Kırmızı"});
    ASSERT_TRUE(c4);
    EXPECT_EQ(c4->value, dec("10000"));
    EXPECT_FALSE(c4->tolerance);
    EXPECT_EQ(c4->voltage, dec("250"));
}

TEST(ReadBands, a_colour_its_band_does_not_offer_gives_no_reading)
{
    EXPECT_FALSE(read(2, {"Sarı", "Mor", "Mor", "Kırmızı"})); // no violet capacitor multiplier
    // Gold is refused as a first digit, though the same page takes it as a tolerance in the last
    // band.
    EXPECT_FALSE(read(0, {"Altın", "Mor", "Kırmızı", "Altın"}));
    EXPECT_FALSE(read(0, {"Sarı", "Mor", "Kırmızı", "Siyah"})); // black is no resistor tolerance
    // The number of colours must match the four bands: three are too few, and five in the next
    // check too many.
    EXPECT_FALSE(read(0, {"Sarı", "Mor", "Kırmızı"}));
    EXPECT_FALSE(read(0, {"Sarı", "Mor", "Kırmızı", "Altın", "Altın"}));
}

struct RangeCase {
    const char* name;
    std::int32_t page;
    Colours colours;
    Decimal low;
    Decimal high;
};

class ToleranceRangeTest : public testing::TestWithParam<RangeCase> { };

TEST_P(ToleranceRangeTest, is_exact)
{
    const auto& c = GetParam();
    // The reading is dereferenced unchecked, so the colours of a row must give a complete reading.
    const auto range = toleranceRange(*read(c.page, c.colours));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->low, c.low);
    EXPECT_EQ(range->high, c.high);
}

// For 4k7, 5 % of 4700 is 235, hence 4465 to 4935. Gold and silver rows work the same way below
// one: 11 x 0.01 is 0.11, and 10 % of it is 0.011, hence 0.099 to 0.121.
const RangeCase rangeCases[] = {
    {"4k7_5_percent", 0, {"Sarı", "Mor", "Kırmızı", "Altın"}, dec("4465"), dec("4935")},
    {"tenths_where_doubles_drift", 0, {"Kahverengi", "Kahverengi", "Gümüş", "Gümüş"}, dec("0.099"),
        dec("0.121")},
    {"five_hundredths_percent", 1, {"Sarı", "Mor", "Kahverengi", "Kahverengi", "Gri"},
        dec("4707.645"), dec("4712.355")},
    {"zero_stays_zero", 0, {"Siyah", "Siyah", "Mor", "Kahverengi"}, Decimal(), Decimal()},
    {"capacitor_black_twenty_percent", 3, {"Kırmızı", "Kırmızı", "Kırmızı", "Siyah", "Kırmızı"},
        dec("1760"), dec("2640")},
};

INSTANTIATE_TEST_SUITE_P(Readings, ToleranceRangeTest, testing::ValuesIn(rangeCases), RowName());

// No band gives more than 20 %, but the range promises never to go below
// zero: at 100 % it reaches zero exactly, past it it stops there.
TEST(ToleranceRange, starts_at_zero_when_the_tolerance_reaches_past_the_value)
{
    // Only the low end stops at zero. At 150 % the low end would be 100 - 150 = -50 and becomes 0,
    // while the high end still grows to 250.
    const struct {
        Decimal tolerance;
        Decimal low;
        Decimal high;
    } cases[] = {
        {dec("99"), dec("1"), dec("199")},
        {dec("100"), Decimal(), dec("200")},
        {dec("150"), Decimal(), dec("250")},
    };
    for (const auto& c : cases) {
        // No colours are set, so toleranceRange has to manage with the value and the tolerance.
        Reading reading;
        reading.value = dec("100");
        reading.tolerance = c.tolerance;
        const auto range = toleranceRange(reading);
        ASSERT_TRUE(range) << c.tolerance.toString();
        EXPECT_EQ(range->low, c.low) << c.tolerance.toString();
        EXPECT_EQ(range->high, c.high) << c.tolerance.toString();
    }
}

TEST(ToleranceRange, none_without_a_tolerance_band)
{
    EXPECT_FALSE(toleranceRange(*read(2, {"Kahverengi", "Siyah", "Turuncu", "Kırmızı"})));
}

TEST(ReversedReading, one_k_backwards_is_twelve_ohms_and_both_are_E12)
{
    // 10 x 100 is 1000 forwards; backwards the bands say 12 x 1. Brown sits at both ends, so the
    // tolerance is 1 % either way.
    const Colours colours{"Kahverengi", "Siyah", "Kırmızı", "Kahverengi"};
    const auto backwards = reversed(0, colours);
    ASSERT_TRUE(backwards);
    const auto bands = backwards->reading.bandColours();
    ASSERT_TRUE(bands);
    EXPECT_EQ(bands->view().size(), 4u);
    EXPECT_EQ(
        colours::names(bands->view()), (Colours{"Kahverengi", "Kırmızı", "Siyah", "Kahverengi"}));
    EXPECT_EQ(backwards->reading.value, dec("12"));
    EXPECT_EQ(backwards->reading.tolerance, dec("1"));
    EXPECT_TRUE(backwards->series.contains(Series::E12));
    EXPECT_TRUE(seriesOf(read(0, colours)->value).contains(Series::E12));
}

TEST(ReversedReading, five_bands_reverse_too)
{
    const auto backwards
        = reversed(1, Colours{"Kahverengi", "Siyah", "Siyah", "Kahverengi", "Kahverengi"});
    ASSERT_TRUE(backwards);
    // 100 x 10 backwards is Kahverengi Kahverengi Siyah Siyah Kahverengi: 110 x 1.
    EXPECT_EQ(backwards->reading.value, dec("110"));
}

TEST(ReversedReading, none_when_a_colour_lands_on_a_band_without_it)
{
    // Gold is no digit.
    EXPECT_FALSE(reversed(0, Colours{"Sarı", "Mor", "Kırmızı", "Altın"}));
    // Yellow is no resistor tolerance.
    EXPECT_FALSE(reversed(1, Colours{"Sarı", "Mor", "Kahverengi", "Kahverengi", "Mavi"}));
}

TEST(ReversedReading, none_for_a_band_that_held_no_colour)
{
    // The mirror image of a band read as nothing is no reading either.
    const ChosenColours chosen{Colour::Brown, Colour::Black, std::nullopt, Colour::Brown};
    // The span is cut to the four bands of page 0. A missing multiplier still gives a Reading
    // here, not an empty optional, and complete() tells that it is unusable.
    const Reading reading = readChosenBands(*findPage(0), std::span(chosen).first(4));
    EXPECT_FALSE(reading.complete());
    EXPECT_FALSE(reversedReading(reading));
}

TEST(ReversedReading, none_on_capacitor_pages)
{
    // Five equal colours are their own mirror image, so turning them round puts no colour on a
    // band that lacked it before.
    EXPECT_FALSE(reversed(3, Colours{"Kırmızı", "Kırmızı", "Kırmızı", "Kırmızı", "Kırmızı"}));
}

TEST(SiValue, ohms_and_farads_rounded_once_from_the_exact_value)
{
    EXPECT_EQ(siValue(dec("4700"), ComponentKind::Resistor), 4700.0);
    EXPECT_EQ(siValue(dec("0.1"), ComponentKind::Resistor), 0.1);
    // Capacitances are held in picofarads, so 6.8 becomes 6.8e-12 F. EXPECT_EQ allows no error in
    // the last bit: the result must be the very double the literal gives, which scaling an already
    // rounded double might miss.
    EXPECT_EQ(siValue(dec("6.8"), ComponentKind::Capacitor), 6.8e-12);
    EXPECT_EQ(siValue(dec("47e6"), ComponentKind::Capacitor), 47e-6);
    EXPECT_EQ(siValue(Decimal(), ComponentKind::Capacitor), 0.0);
}

} // namespace
