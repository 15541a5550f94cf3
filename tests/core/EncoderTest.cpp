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
    // The view and state are fresh on each call, so one selection's label can't carry over into
    // the next comparison.
    SelectionView view;
    view.selectColours(page.index, colours);
    CalcState state;
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value and
    // so can't be used in a function that returns a string. The caller still gets a caption to
    // compare after a failure here.
    EXPECT_EQ(calculatePage(view, state, ".").outcome, CalcOutcome::Calculated);
    return view.captions[0];
}

// The value bands' colours, then the first colour of each other band.
std::vector<Colour> withOtherBands(const PageLayout& page, const BandColours& colours)
{
    // The copy starts with the value bands, so its size is also the index of the first band still
    // to fill. The loop then adds one colour per remaining band, which leaves as many colours as
    // the page has bands. Callers use the same filler on both sides of a comparison, so a
    // difference in label can come from the value bands alone.
    std::vector<Colour> all(colours.view().begin(), colours.view().end());
    for (std::size_t band = all.size(); band < page.bands.size(); ++band)
        all.push_back(roleColours(page.bands[band].role).front());
    return all;
}

// Builds the selection for a number and a multiplier directly from the digit table, without the
// encoder, so that it can serve as the independent side of the round trip. Shorter numbers are
// padded in front: 47 on a page with three digits becomes 0, 4, 7, that is Siyah, Sarı, Mor. The
// number must be below limitOf(page), since digits beyond the page's width are dropped.
BandColours coloursOf(const PageLayout& page, std::uint64_t number, Colour multiplier)
{
    BandColours colours;
    std::vector<Colour> digits;
    // Takes the last digit first and inserts it at the front, so the digits end up in reading
    // order. For 471 that is 1, then 7 1, then 4 7 1. The loop runs once per digit band rather
    // than until the number reaches zero, which is what yields the leading zeros. Indexing by
    // digit relies on the digit table being ordered from 0 to 9.
    for (int i = 0; i < page.significantDigits; ++i, number /= 10)
        digits.insert(digits.begin(), roleColours(BandRole::Digit)[number % 10]);
    for (const auto d : digits)
        colours.push(d);
    // The multiplier has to be pushed after the digits: the tests expect it as the last of the
    // value bands.
    colours.push(multiplier);
    return colours;
}

// One past the largest number the digit bands can spell: 99 fits two bands and 999 fits three. A
// page with any digit count other than three is treated as having two, so a new width needs a case
// here.
std::uint64_t limitOf(const PageLayout& page)
{
    return page.significantDigits == 3 ? 1000 : 100;
}

// The parameter is a page index. The test dereferences what findPage returns for it, so the range
// it is instantiated with may hold only indices that exist.
class RoundTripTest : public testing::TestWithParam<std::int32_t> { };

// Every digits-and-multiplier selection of two digits, and a sample of
// three on Direnç(5): the encoder's colours decode to the same label as
// the selection they came from, read back exactly as the value, and start
// with a nonzero digit whenever any selection showing the value does.
TEST_P(RoundTripTest, encoded_colours_decode_to_the_value)
{
    const PageLayout& page = *findPage(GetParam());
    // The multiplier band directly follows the digit bands, so the digit count is also its index.
    // Its role selects the table, because the pages don't share one set of multipliers: pages 0
    // and 1 go down to 0.01, the others to 0.1.
    const BandRole role = page.bands[static_cast<std::size_t>(page.significantDigits)].role;
    const auto multipliers = exactTable(role);
    const std::uint64_t limit = limitOf(page);

    // Collects the values that some selection shows with a nonzero first digit. Starting at limit
    // / 10 skips the numbers that need a leading zero, so two digits use 10 to 99 and three use
    // 100 to 999. The key is the pair of digits and exponent, which works only if equal values
    // have equal pairs: 10 x 1 and 1 x 10 must give the same key.
    std::set<std::pair<std::uint64_t, std::int32_t>> nonzeroFirst;
    for (std::uint64_t n = limit / 10; n < limit; ++n)
        for (const auto& m : multipliers) {
            const Decimal v = *multiply(Decimal::of(n), m.value);
            nonzeroFirst.insert({v.digits(), v.exponent()});
        }

    // 0 to 99 are used on every page. With two digits that is the full range, including numbers
    // with a leading zero; with three digits they all start with a black band, and the sample
    // below adds numbers that fill the width.
    std::vector<std::uint64_t> numbers;
    for (std::uint64_t n = 0; n < 100; ++n)
        numbers.push_back(n);
    if (limit == 1000) {
        // A fixed seed makes a failing sample repeat on the next run. The standard leaves the
        // algorithm of uniform_int_distribution open, so another standard library may draw other
        // numbers. Duplicates do no harm, they just repeat a check.
        std::mt19937 random(5);
        for (int i = 0; i < 300; ++i)
            numbers.push_back(std::uniform_int_distribution<std::uint64_t>(100, 999)(random));
    }

    for (const std::uint64_t n : numbers) {
        for (const auto& m : multipliers) {
            const Decimal value = *multiply(Decimal::of(n), m.value);
            // One test instance goes through hundreds of selections, so the trace is what tells
            // which number and multiplier a failure below belongs to.
            SCOPED_TRACE(std::to_string(n) + " x " + std::string(colourName(m.colour)));
            const auto encoded = encodeValue(page, value);
            // ASSERT stops the test here, since the lines below dereference the result.
            ASSERT_TRUE(encoded);
            ASSERT_EQ(encoded->count, valueBandCount(page));

            // The source is the selection the value was built from and may differ from the
            // encoder's choice. On page 0, 01 x 10 and 10 x 1 both mean 10, so it is the labels
            // and values that are compared, not the colours.
            const auto source = withOtherBands(page, coloursOf(page, n, m.colour));
            const auto result = withOtherBands(page, *encoded);
            EXPECT_EQ(decodedValueText(page, result), decodedValueText(page, source));
            EXPECT_EQ(readBands(page, result)->value, value);

            // Checks both directions. On page 0, 0.1 must start with a nonzero digit because 10 x
            // 0.01 shows it, even when the source was 01 x 0.1. The value 0.05 must start with
            // black, because the smallest value with a nonzero first digit is 10 x 0.01 = 0.1.
            const bool firstNonzero = encoded->colours[0] != Colour::Black;
            EXPECT_EQ(firstNonzero, nonzeroFirst.contains({value.digits(), value.exponent()}));
            // Zero times any multiplier is zero, so many selections show it. The encoder has to
            // settle on the black multiplier, which is the last value band, whichever multiplier
            // the source had.
            if (value.isZero()) {
                EXPECT_EQ(encoded->colours[encoded->count - 1], Colour::Black);
            }
        }
    }
}

// Range excludes its end, so this runs pages 0 to 4. A further page needs a larger end here and in
// the sweep's instantiation below.
INSTANTIATE_TEST_SUITE_P(EveryPage, RoundTripTest, testing::Range(0, 5),
    [](const auto& info) { return "page_" + std::to_string(info.param); });

// A row names the value bands alone, digits first and then the multiplier. Tolerance and other
// bands are not part of what encodeValue returns.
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
    // Comparing names instead of enum values makes a failure readable, and comparing whole lists
    // also catches a band too many or too few.
    EXPECT_EQ(colours::names(encoded->view()), c.colours);
}

// Values are plain numbers in the page's unit, ohms on pages 0 and 1 and picofarads on the others,
// so 47uF is 47e6. One ohm is 10 x 0.1, because the smaller multiplier 0.01 would need the number
// 100, which two digits can't hold. The largest resistor is 999 x 10^7 = 9.99e9. The smallest
// capacitor is 01 x 0.1, while page 0 shows the same 0.1 as 10 x 0.01.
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

// The colours of a few hundred values, written out from the colour code:
// the digits padded with black to the page's width, under the smallest
// multiplier that leaves a whole number of them. The round trip above
// only shows that encoding and decoding agree; this says what they agree on.
struct PinnedCase {
    std::int32_t page;
    // Kept as text because it is used twice: dec turns it into the number to encode, and
    // pinnedName puts it into the test's name.
    const char* value;
    const char* colours; // separated by spaces
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as PinnedCase. Without it a failure would show the row as raw bytes.
void PrintTo(const PinnedCase& c, std::ostream* out)
{
    *out << "page " << c.page << ", " << c.value;
}

// Splits at single spaces. Empty text gives an empty list, and two spaces in a row give an empty
// word, which would make a row fail. The results are views into the text, so it must outlive them;
// here the texts are string literals.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const auto end = text.find(' ');
        // For the last word end is npos, and substr then takes everything that is left.
        result.push_back(text.substr(0, end));
        // The last word needs its own case: npos + 1 wraps round to 0, so nothing would be removed
        // and the loop would never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return result;
}

class PinnedColoursTest : public testing::TestWithParam<PinnedCase> { };

TEST_P(PinnedColoursTest, are_the_colour_codes)
{
    const auto& c = GetParam();
    const auto encoded = encodeValue(*findPage(c.page), dec(c.value));
    ASSERT_TRUE(encoded);
    EXPECT_EQ(colours::names(encoded->view()), words(c.colours));
}

// The colours are the expected result and should be worked out by hand, not copied from the
// encoder's output. For example 4700 is 47 x 100 on page 0 but 470 x 10 on page 1, and 0.47 on
// page 1 is 047 x 0.01 with a black band in front. The pair of page and value must be unique,
// because the test names are made from it.
const PinnedCase pinnedCases[] = {
    {0, "0", "Siyah Siyah Siyah"},
    {0, "0.01", "Siyah Kahverengi Gümüş"},
    {0, "0.05", "Siyah Yeşil Gümüş"},
    {0, "0.1", "Kahverengi Siyah Gümüş"},
    {0, "0.12", "Kahverengi Kırmızı Gümüş"},
    {0, "0.2", "Kırmızı Siyah Gümüş"},
    {0, "0.33", "Turuncu Turuncu Gümüş"},
    {0, "0.47", "Sarı Mor Gümüş"},
    {0, "0.5", "Yeşil Siyah Gümüş"},
    {0, "0.68", "Mavi Gri Gümüş"},
    {0, "0.99", "Beyaz Beyaz Gümüş"},
    {0, "1", "Kahverengi Siyah Altın"},
    {0, "1.2", "Kahverengi Kırmızı Altın"},
    {0, "2", "Kırmızı Siyah Altın"},
    {0, "3.3", "Turuncu Turuncu Altın"},
    {0, "4.7", "Sarı Mor Altın"},
    {0, "5", "Yeşil Siyah Altın"},
    {0, "6.8", "Mavi Gri Altın"},
    {0, "9.9", "Beyaz Beyaz Altın"},
    {0, "10", "Kahverengi Siyah Siyah"},
    {0, "12", "Kahverengi Kırmızı Siyah"},
    {0, "20", "Kırmızı Siyah Siyah"},
    {0, "33", "Turuncu Turuncu Siyah"},
    {0, "47", "Sarı Mor Siyah"},
    {0, "50", "Yeşil Siyah Siyah"},
    {0, "68", "Mavi Gri Siyah"},
    {0, "99", "Beyaz Beyaz Siyah"},
    {0, "100", "Kahverengi Siyah Kahverengi"},
    {0, "120", "Kahverengi Kırmızı Kahverengi"},
    {0, "200", "Kırmızı Siyah Kahverengi"},
    {0, "330", "Turuncu Turuncu Kahverengi"},
    {0, "470", "Sarı Mor Kahverengi"},
    {0, "500", "Yeşil Siyah Kahverengi"},
    {0, "680", "Mavi Gri Kahverengi"},
    {0, "990", "Beyaz Beyaz Kahverengi"},
    {0, "1000", "Kahverengi Siyah Kırmızı"},
    {0, "1200", "Kahverengi Kırmızı Kırmızı"},
    {0, "2000", "Kırmızı Siyah Kırmızı"},
    {0, "3300", "Turuncu Turuncu Kırmızı"},
    {0, "4700", "Sarı Mor Kırmızı"},
    {0, "5000", "Yeşil Siyah Kırmızı"},
    {0, "6800", "Mavi Gri Kırmızı"},
    {0, "9900", "Beyaz Beyaz Kırmızı"},
    {0, "10000", "Kahverengi Siyah Turuncu"},
    {0, "12000", "Kahverengi Kırmızı Turuncu"},
    {0, "20000", "Kırmızı Siyah Turuncu"},
    {0, "33000", "Turuncu Turuncu Turuncu"},
    {0, "47000", "Sarı Mor Turuncu"},
    {0, "50000", "Yeşil Siyah Turuncu"},
    {0, "68000", "Mavi Gri Turuncu"},
    {0, "99000", "Beyaz Beyaz Turuncu"},
    {0, "100000", "Kahverengi Siyah Sarı"},
    {0, "120000", "Kahverengi Kırmızı Sarı"},
    {0, "200000", "Kırmızı Siyah Sarı"},
    {0, "330000", "Turuncu Turuncu Sarı"},
    {0, "470000", "Sarı Mor Sarı"},
    {0, "500000", "Yeşil Siyah Sarı"},
    {0, "680000", "Mavi Gri Sarı"},
    {0, "990000", "Beyaz Beyaz Sarı"},
    {0, "1000000", "Kahverengi Siyah Yeşil"},
    {0, "1200000", "Kahverengi Kırmızı Yeşil"},
    {0, "2000000", "Kırmızı Siyah Yeşil"},
    {0, "3300000", "Turuncu Turuncu Yeşil"},
    {0, "4700000", "Sarı Mor Yeşil"},
    {0, "5000000", "Yeşil Siyah Yeşil"},
    {0, "6800000", "Mavi Gri Yeşil"},
    {0, "9900000", "Beyaz Beyaz Yeşil"},
    {0, "10000000", "Kahverengi Siyah Mavi"},
    {0, "12000000", "Kahverengi Kırmızı Mavi"},
    {0, "20000000", "Kırmızı Siyah Mavi"},
    {0, "33000000", "Turuncu Turuncu Mavi"},
    {0, "47000000", "Sarı Mor Mavi"},
    {0, "50000000", "Yeşil Siyah Mavi"},
    {0, "68000000", "Mavi Gri Mavi"},
    {0, "99000000", "Beyaz Beyaz Mavi"},
    {0, "100000000", "Kahverengi Siyah Mor"},
    {0, "120000000", "Kahverengi Kırmızı Mor"},
    {0, "200000000", "Kırmızı Siyah Mor"},
    {0, "330000000", "Turuncu Turuncu Mor"},
    {0, "470000000", "Sarı Mor Mor"},
    {0, "680000000", "Mavi Gri Mor"},
    {0, "990000000", "Beyaz Beyaz Mor"},
    {1, "0", "Siyah Siyah Siyah Siyah"},
    {1, "0.01", "Siyah Siyah Kahverengi Gümüş"},
    {1, "0.05", "Siyah Siyah Yeşil Gümüş"},
    {1, "0.1", "Siyah Kahverengi Siyah Gümüş"},
    {1, "0.47", "Siyah Sarı Mor Gümüş"},
    {1, "0.5", "Siyah Yeşil Siyah Gümüş"},
    {1, "1", "Kahverengi Siyah Siyah Gümüş"},
    {1, "1.2", "Kahverengi Kırmızı Siyah Gümüş"},
    {1, "4.7", "Sarı Mor Siyah Gümüş"},
    {1, "4.71", "Sarı Mor Kahverengi Gümüş"},
    {1, "5", "Yeşil Siyah Siyah Gümüş"},
    {1, "5.05", "Yeşil Siyah Yeşil Gümüş"},
    {1, "9.99", "Beyaz Beyaz Beyaz Gümüş"},
    {1, "10", "Kahverengi Siyah Siyah Altın"},
    {1, "12", "Kahverengi Kırmızı Siyah Altın"},
    {1, "47", "Sarı Mor Siyah Altın"},
    {1, "47.1", "Sarı Mor Kahverengi Altın"},
    {1, "50", "Yeşil Siyah Siyah Altın"},
    {1, "50.5", "Yeşil Siyah Yeşil Altın"},
    {1, "99.9", "Beyaz Beyaz Beyaz Altın"},
    {1, "100", "Kahverengi Siyah Siyah Siyah"},
    {1, "120", "Kahverengi Kırmızı Siyah Siyah"},
    {1, "470", "Sarı Mor Siyah Siyah"},
    {1, "471", "Sarı Mor Kahverengi Siyah"},
    {1, "500", "Yeşil Siyah Siyah Siyah"},
    {1, "505", "Yeşil Siyah Yeşil Siyah"},
    {1, "999", "Beyaz Beyaz Beyaz Siyah"},
    {1, "1000", "Kahverengi Siyah Siyah Kahverengi"},
    {1, "1200", "Kahverengi Kırmızı Siyah Kahverengi"},
    {1, "4700", "Sarı Mor Siyah Kahverengi"},
    {1, "4710", "Sarı Mor Kahverengi Kahverengi"},
    {1, "5000", "Yeşil Siyah Siyah Kahverengi"},
    {1, "5050", "Yeşil Siyah Yeşil Kahverengi"},
    {1, "9990", "Beyaz Beyaz Beyaz Kahverengi"},
    {1, "10000", "Kahverengi Siyah Siyah Kırmızı"},
    {1, "12000", "Kahverengi Kırmızı Siyah Kırmızı"},
    {1, "47000", "Sarı Mor Siyah Kırmızı"},
    {1, "47100", "Sarı Mor Kahverengi Kırmızı"},
    {1, "50000", "Yeşil Siyah Siyah Kırmızı"},
    {1, "50500", "Yeşil Siyah Yeşil Kırmızı"},
    {1, "99900", "Beyaz Beyaz Beyaz Kırmızı"},
    {1, "100000", "Kahverengi Siyah Siyah Turuncu"},
    {1, "120000", "Kahverengi Kırmızı Siyah Turuncu"},
    {1, "470000", "Sarı Mor Siyah Turuncu"},
    {1, "471000", "Sarı Mor Kahverengi Turuncu"},
    {1, "500000", "Yeşil Siyah Siyah Turuncu"},
    {1, "505000", "Yeşil Siyah Yeşil Turuncu"},
    {1, "999000", "Beyaz Beyaz Beyaz Turuncu"},
    {1, "1000000", "Kahverengi Siyah Siyah Sarı"},
    {1, "1200000", "Kahverengi Kırmızı Siyah Sarı"},
    {1, "4700000", "Sarı Mor Siyah Sarı"},
    {1, "4710000", "Sarı Mor Kahverengi Sarı"},
    {1, "5000000", "Yeşil Siyah Siyah Sarı"},
    {1, "5050000", "Yeşil Siyah Yeşil Sarı"},
    {1, "9990000", "Beyaz Beyaz Beyaz Sarı"},
    {1, "10000000", "Kahverengi Siyah Siyah Yeşil"},
    {1, "12000000", "Kahverengi Kırmızı Siyah Yeşil"},
    {1, "47000000", "Sarı Mor Siyah Yeşil"},
    {1, "47100000", "Sarı Mor Kahverengi Yeşil"},
    {1, "50000000", "Yeşil Siyah Siyah Yeşil"},
    {1, "50500000", "Yeşil Siyah Yeşil Yeşil"},
    {1, "99900000", "Beyaz Beyaz Beyaz Yeşil"},
    {1, "100000000", "Kahverengi Siyah Siyah Mavi"},
    {1, "120000000", "Kahverengi Kırmızı Siyah Mavi"},
    {1, "470000000", "Sarı Mor Siyah Mavi"},
    {1, "471000000", "Sarı Mor Kahverengi Mavi"},
    {1, "505000000", "Yeşil Siyah Yeşil Mavi"},
    {1, "999000000", "Beyaz Beyaz Beyaz Mavi"},
    {1, "1000000000", "Kahverengi Siyah Siyah Mor"},
    {1, "1200000000", "Kahverengi Kırmızı Siyah Mor"},
    {1, "4710000000", "Sarı Mor Kahverengi Mor"},
    {1, "5050000000", "Yeşil Siyah Yeşil Mor"},
    {1, "9990000000", "Beyaz Beyaz Beyaz Mor"},
    {2, "0", "Siyah Siyah Siyah"},
    {2, "0.1", "Siyah Kahverengi Altın"},
    {2, "0.5", "Siyah Yeşil Altın"},
    {2, "1", "Kahverengi Siyah Altın"},
    {2, "1.2", "Kahverengi Kırmızı Altın"},
    {2, "2", "Kırmızı Siyah Altın"},
    {2, "3.3", "Turuncu Turuncu Altın"},
    {2, "4.7", "Sarı Mor Altın"},
    {2, "5", "Yeşil Siyah Altın"},
    {2, "6.8", "Mavi Gri Altın"},
    {2, "9.9", "Beyaz Beyaz Altın"},
    {2, "10", "Kahverengi Siyah Siyah"},
    {2, "12", "Kahverengi Kırmızı Siyah"},
    {2, "20", "Kırmızı Siyah Siyah"},
    {2, "33", "Turuncu Turuncu Siyah"},
    {2, "47", "Sarı Mor Siyah"},
    {2, "50", "Yeşil Siyah Siyah"},
    {2, "68", "Mavi Gri Siyah"},
    {2, "99", "Beyaz Beyaz Siyah"},
    {2, "100", "Kahverengi Siyah Kahverengi"},
    {2, "120", "Kahverengi Kırmızı Kahverengi"},
    {2, "200", "Kırmızı Siyah Kahverengi"},
    {2, "330", "Turuncu Turuncu Kahverengi"},
    {2, "470", "Sarı Mor Kahverengi"},
    {2, "500", "Yeşil Siyah Kahverengi"},
    {2, "680", "Mavi Gri Kahverengi"},
    {2, "990", "Beyaz Beyaz Kahverengi"},
    {2, "1000", "Kahverengi Siyah Kırmızı"},
    {2, "1200", "Kahverengi Kırmızı Kırmızı"},
    {2, "2000", "Kırmızı Siyah Kırmızı"},
    {2, "3300", "Turuncu Turuncu Kırmızı"},
    {2, "4700", "Sarı Mor Kırmızı"},
    {2, "5000", "Yeşil Siyah Kırmızı"},
    {2, "6800", "Mavi Gri Kırmızı"},
    {2, "9900", "Beyaz Beyaz Kırmızı"},
    {2, "10000", "Kahverengi Siyah Turuncu"},
    {2, "12000", "Kahverengi Kırmızı Turuncu"},
    {2, "20000", "Kırmızı Siyah Turuncu"},
    {2, "33000", "Turuncu Turuncu Turuncu"},
    {2, "47000", "Sarı Mor Turuncu"},
    {2, "50000", "Yeşil Siyah Turuncu"},
    {2, "68000", "Mavi Gri Turuncu"},
    {2, "99000", "Beyaz Beyaz Turuncu"},
    {2, "100000", "Kahverengi Siyah Sarı"},
    {2, "120000", "Kahverengi Kırmızı Sarı"},
    {2, "200000", "Kırmızı Siyah Sarı"},
    {2, "330000", "Turuncu Turuncu Sarı"},
    {2, "470000", "Sarı Mor Sarı"},
    {2, "500000", "Yeşil Siyah Sarı"},
    {2, "680000", "Mavi Gri Sarı"},
    {2, "990000", "Beyaz Beyaz Sarı"},
    {2, "1000000", "Kahverengi Siyah Yeşil"},
    {2, "1200000", "Kahverengi Kırmızı Yeşil"},
    {2, "2000000", "Kırmızı Siyah Yeşil"},
    {2, "3300000", "Turuncu Turuncu Yeşil"},
    {2, "4700000", "Sarı Mor Yeşil"},
    {2, "5000000", "Yeşil Siyah Yeşil"},
    {2, "6800000", "Mavi Gri Yeşil"},
    {2, "9900000", "Beyaz Beyaz Yeşil"},
    {2, "10000000", "Kahverengi Siyah Mavi"},
    {2, "12000000", "Kahverengi Kırmızı Mavi"},
    {2, "20000000", "Kırmızı Siyah Mavi"},
    {2, "33000000", "Turuncu Turuncu Mavi"},
    {2, "47000000", "Sarı Mor Mavi"},
    {2, "68000000", "Mavi Gri Mavi"},
    {2, "99000000", "Beyaz Beyaz Mavi"},
    {3, "0", "Siyah Siyah Siyah"},
    {3, "0.1", "Siyah Kahverengi Altın"},
    {3, "0.5", "Siyah Yeşil Altın"},
    {3, "1", "Kahverengi Siyah Altın"},
    {3, "2.2", "Kırmızı Kırmızı Altın"},
    {3, "9.9", "Beyaz Beyaz Altın"},
    {3, "10", "Kahverengi Siyah Siyah"},
    {3, "22", "Kırmızı Kırmızı Siyah"},
    {3, "99", "Beyaz Beyaz Siyah"},
    {3, "100", "Kahverengi Siyah Kahverengi"},
    {3, "220", "Kırmızı Kırmızı Kahverengi"},
    {3, "990", "Beyaz Beyaz Kahverengi"},
    {3, "1000", "Kahverengi Siyah Kırmızı"},
    {3, "2200", "Kırmızı Kırmızı Kırmızı"},
    {3, "9900", "Beyaz Beyaz Kırmızı"},
    {3, "10000", "Kahverengi Siyah Turuncu"},
    {3, "22000", "Kırmızı Kırmızı Turuncu"},
    {3, "99000", "Beyaz Beyaz Turuncu"},
    {3, "100000", "Kahverengi Siyah Sarı"},
    {3, "220000", "Kırmızı Kırmızı Sarı"},
    {3, "990000", "Beyaz Beyaz Sarı"},
    {3, "1000000", "Kahverengi Siyah Yeşil"},
    {3, "2200000", "Kırmızı Kırmızı Yeşil"},
    {3, "9900000", "Beyaz Beyaz Yeşil"},
    {3, "22000000", "Kırmızı Kırmızı Mavi"},
    {3, "99000000", "Beyaz Beyaz Mavi"},
    {4, "0", "Siyah Siyah Siyah"},
    {4, "0.1", "Siyah Kahverengi Altın"},
    {4, "0.5", "Siyah Yeşil Altın"},
    {4, "1", "Kahverengi Siyah Altın"},
    {4, "2.2", "Kırmızı Kırmızı Altın"},
    {4, "9.9", "Beyaz Beyaz Altın"},
    {4, "10", "Kahverengi Siyah Siyah"},
    {4, "22", "Kırmızı Kırmızı Siyah"},
    {4, "99", "Beyaz Beyaz Siyah"},
    {4, "100", "Kahverengi Siyah Kahverengi"},
    {4, "220", "Kırmızı Kırmızı Kahverengi"},
    {4, "990", "Beyaz Beyaz Kahverengi"},
    {4, "1000", "Kahverengi Siyah Kırmızı"},
    {4, "2200", "Kırmızı Kırmızı Kırmızı"},
    {4, "9900", "Beyaz Beyaz Kırmızı"},
    {4, "10000", "Kahverengi Siyah Turuncu"},
    {4, "22000", "Kırmızı Kırmızı Turuncu"},
    {4, "99000", "Beyaz Beyaz Turuncu"},
    {4, "100000", "Kahverengi Siyah Sarı"},
    {4, "220000", "Kırmızı Kırmızı Sarı"},
    {4, "990000", "Beyaz Beyaz Sarı"},
    {4, "1000000", "Kahverengi Siyah Yeşil"},
    {4, "2200000", "Kırmızı Kırmızı Yeşil"},
    {4, "9900000", "Beyaz Beyaz Yeşil"},
    {4, "22000000", "Kırmızı Kırmızı Mavi"},
    {4, "99000000", "Beyaz Beyaz Mavi"},
};

// Gives each row a readable name: page 1 with 47.1 becomes r5_47_1. The page number indexes the
// aliases directly, so they must stay in page order and a row's page must be 0 to 4.
std::string pinnedName(const testing::TestParamInfo<PinnedCase>& info)
{
    constexpr std::string_view Aliases[] = {"r4", "r5", "c4", "c5", "c6"};
    std::string name = std::string(Aliases[info.param.page]) + "_" + info.param.value;
    // GoogleTest rejects a dot in a parameter name and accepts letters, digits and underscores.
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Values, PinnedColoursTest, testing::ValuesIn(pinnedCases), pinnedName);

// Describes a value the page can't show together with the complete failure expected for it. An
// empty optional is an expectation too: the encoder must then offer no neighbour on that side, or
// no wider page.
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
    // Must be fatal, because error() may be read only when there is no value.
    ASSERT_FALSE(encoded);
    const auto& failure = encoded.error();
    EXPECT_EQ(failure.error, c.error);
    EXPECT_EQ(failure.value, c.value);
    EXPECT_EQ(failure.below, c.below);
    EXPECT_EQ(failure.above, c.above);
    EXPECT_EQ(failure.widerPage, c.widerPage);
    // A suggestion is useful only if the same page can show it, so both neighbours go back through
    // the encoder. This also catches a row whose expected neighbours are wrong themselves.
    for (const auto& nearest : {failure.below, failure.above}) {
        if (nearest) {
            EXPECT_TRUE(encodeValue(page, *nearest)) << nearest->toString();
        }
    }
}

using enum EncodeError;
// On page 0 the value 4750 lies between 47 x 100 and 48 x 100, and page 1 shows it as 475 x 10,
// hence the wider page 1. 4715 needs four digits, which neither resistor page has. 99.5 has its
// neighbours under different multipliers, 99 x 1 and 10 x 10. Below the smallest value nothing is
// offered on the lower side, not even zero, although zero can be encoded.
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
    // Just past the largest value: the next number of the digits would be
    // 100, which two digit bands cannot show, so nothing is offered above.
    {"just_above_the_largest", 0, dec("9.95e8"), AboveRange, dec("9.9e8"), {}, 1},
    {"just_above_the_largest_by_a_little", 0, dec("9.91e8"), AboveRange, dec("9.9e8"), {}, 1},
    {"just_above_the_largest_on_five_bands", 1, dec("9.995e9"), AboveRange, dec("9.99e9"), {}, {}},
    {"capacitor_just_above_the_largest", 2, dec("9.95e7"), AboveRange, dec("9.9e7"), {}, {}},
    {"just_below_the_smallest", 0, dec("0.0099"), BelowRange, {}, dec("0.01"), {}},
    {"capacitor_just_below_the_smallest", 4, dec("0.099"), BelowRange, {}, dec("0.1"), {}},
};

INSTANTIATE_TEST_SUITE_P(Values, EncodeFailureTest, testing::ValuesIn(failureCases), RowName());

// Every nonzero value a page shows, smallest first: each number of its
// digits times each multiplier, listed from the tables without the encoder.
std::vector<Decimal> shownValues(const PageLayout& page)
{
    const BandRole role = page.bands[static_cast<std::size_t>(page.significantDigits)].role;
    std::vector<Decimal> values;
    // Starts at 1 because zero is not offered as a neighbour, and the sweep takes its expected
    // neighbours from this list.
    for (std::uint64_t n = 1; n < limitOf(page); ++n)
        for (const auto& m : exactTable(role))
            values.push_back(*multiply(Decimal::of(n), m.value));
    // Sorting has to come before unique, which removes only adjacent duplicates. There are many,
    // such as 1 x 10 and 10 x 1. The sweep's searches also depend on the order, and its neighbours
    // on there being no repeats.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

class EncodeSweepTest : public testing::TestWithParam<std::int32_t> { };

// Values of one to four significant digits across and beyond every page's
// range: each is encoded exactly when the page shows it, and otherwise the
// failure offers the page's neighbours of the value (which encode), names
// the error they imply, and the first wider page that shows the value.
TEST_P(EncodeSweepTest, encodes_what_the_page_shows_and_offers_its_neighbours_otherwise)
{
    const PageLayout& page = *findPage(GetParam());
    const auto shown = shownValues(page);
    // Pages of the same kind with more digits, kept in PageLayouts order so that the first match
    // below is the first wider page. Their values are listed once here, because the loop searches
    // them for thousands of values.
    std::vector<std::pair<std::int32_t, std::vector<Decimal>>> widerPages;
    for (const PageLayout& other : PageLayouts)
        if (other.kind == page.kind && other.significantDigits > page.significantDigits)
            widerPages.emplace_back(other.index, shownValues(other));
    // 1 to 999 covers all numbers of up to three digits. The random part adds four-digit numbers,
    // which no page can show unless they end in zero: 4710 is 471 x 10 and fits three digits.
    std::vector<std::uint64_t> numbers;
    for (std::uint64_t n = 1; n < 1000; ++n)
        numbers.push_back(n);
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i)
        numbers.push_back(std::uniform_int_distribution<std::uint64_t>(1001, 9999)(random));

    std::size_t failures = 0;
    for (const std::uint64_t n : numbers) {
        // The exponents reach past both ends of every page, from 1e-6 up to 9999e10, while the
        // values shown lie between 0.01 and 9.99e9. That is what produces BelowRange and
        // AboveRange next to TooManyDigits.
        for (std::int64_t exponent = -6; exponent <= 10; ++exponent) {
            const Decimal value = Decimal::of(n, exponent);
            // Finds the first shown value that is not less than this one. If it is equal, the page
            // shows the value. If not, it is the neighbour above and the entry before it the
            // neighbour below: for 4710 on page 0 the search stops at 4800, and 4700 comes before
            // it.
            const auto at = std::lower_bound(shown.begin(), shown.end(), value);
            const bool isShown = at != shown.end() && *at == value;
            const auto encoded = encodeValue(page, value);
            // Fatal, so that one wrong rule ends the test instead of printing thousands of
            // messages, and so that encoded.error() below is read only for a failure.
            ASSERT_EQ(encoded.has_value(), isShown) << value.toString();
            if (isShown)
                continue;
            ++failures;
            const EncodeFailure& failure = encoded.error();
            // At the start of the list there is no entry before this one, so the lower neighbour
            // is empty; stepping back from there would leave the list.
            const std::optional<Decimal> below
                = at == shown.begin() ? std::nullopt : std::optional(*(at - 1));
            const std::optional<Decimal> above
                = at == shown.end() ? std::nullopt : std::optional(*at);
            ASSERT_EQ(failure.below, below) << value.toString();
            ASSERT_EQ(failure.above, above) << value.toString();
            for (const auto& nearest : {failure.below, failure.above}) {
                if (nearest) {
                    ASSERT_TRUE(encodeValue(page, *nearest)) << nearest->toString();
                }
            }
            // The error follows from which neighbour is missing. They can't both be missing, since
            // the list is not empty, so the order of the two tests doesn't matter.
            const EncodeError error = !below ? EncodeError::BelowRange
                : !above                     ? EncodeError::AboveRange
                                             : EncodeError::TooManyDigits;
            ASSERT_EQ(failure.error, error) << value.toString();

            // Stays empty when no wider page shows the value, or when the page has none to begin
            // with. The break keeps the first match, so a later page can't replace it.
            std::optional<std::int32_t> wider;
            for (const auto& [index, values] : widerPages) {
                if (std::binary_search(values.begin(), values.end(), value)) {
                    wider = index;
                    break;
                }
            }
            ASSERT_EQ(failure.widerPage, wider) << value.toString();
        }
    }
    // Makes sure the failure branch really ran many times, so the test can't pass on values that
    // encode. Changing the numbers, the exponents or the seed changes this count.
    EXPECT_GT(failures, 10000u);
}

INSTANTIATE_TEST_SUITE_P(EveryPage, EncodeSweepTest, testing::Range(0, 5),
    [](const auto& info) { return "page_" + std::to_string(info.param); });

// The role decides the meaning of a number: 10 is Beyaz as a capacitor tolerance, yet it is no
// digit at all. The zero digit is written as a default Decimal and must be found like the others.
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

// The lookup is exact and stays within the band's own table. A voltage of 300 is not rounded to
// 250 or 400, and 0.5 is refused as a capacitor tolerance although resistors have it.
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

// The order is that of the values, not of the colours: 0.05 is Gri and still comes first. Whole
// lists are compared, so a missing, repeated or additional entry fails as well.
TEST(EncodeBand, lists_the_values_a_band_has_smallest_first)
{
    EXPECT_EQ(bandValues(BandRole::ResistorTolerance),
        (std::vector<Decimal>{dec("0.05"), dec("0.1"), dec("0.25"), dec("0.5"), dec("1"), dec("2"),
            dec("5"), dec("10")}));
    EXPECT_EQ(bandValues(BandRole::WorkingVoltage),
        (std::vector<Decimal>{dec("100"), dec("250"), dec("400"), dec("630")}));
}

// The first text is the component's value and each later one fills the next band after the
// multiplier. Trailing bands may be left out, and the expected colours then stop early as well.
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

// The value is scaled to the page's unit before it is encoded: 47nF is 47000 pF, so 47 x 1000 with
// Turuncu as multiplier. Units are optional on the later texts, as "1%" and "5" show. The same
// text can mean different colours: a tolerance of 5 is Altın on page 0 but Yeşil on page 3.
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
    // Page 0 has one band after the value, so the third text has nowhere to go. The argument
    // counts from 0, which makes it 2.
    const std::string_view tooMany[] = {"4k7", "5", "1"};
    const auto extra = encodePageTexts(r4, tooMany);
    ASSERT_FALSE(extra);
    EXPECT_EQ(extra.error().argument, 2u);
    // std::get throws if the variant holds the other kind of failure, so this also checks that the
    // texts were refused by the encoder and not by the parser.
    EXPECT_EQ(std::get<EncodeFailure>(extra.error().reason).error, TooManyValues);

    // The text reads as a number, but no resistor tolerance is 3, so the failure belongs to the
    // second text and not to the value before it.
    const std::string_view badTolerance[] = {"4k7", "3"};
    const auto missing = encodePageTexts(r4, badTolerance);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().argument, 1u);
    EXPECT_EQ(std::get<EncodeFailure>(missing.error().reason).error, NotInTable);

    // 4k71 is 4710, which needs three digits where page 0 has two.
    const std::string_view badValue[] = {"4k71"};
    const auto digits = encodePageTexts(r4, badValue);
    ASSERT_FALSE(digits);
    EXPECT_EQ(digits.error().argument, 0u);
    EXPECT_EQ(std::get<EncodeFailure>(digits.error().reason).error, TooManyDigits);

    // The value is fine and the second text can't be read at all. The reason is therefore a
    // ParseFailure, and its quantity tells which kind of text was expected at that place.
    const std::string_view unreadable[] = {"10n", "x"};
    const auto voltage = encodePageTexts(*findPage(2), unreadable);
    ASSERT_FALSE(voltage);
    EXPECT_EQ(voltage.error().argument, 1u);
    EXPECT_EQ(std::get<ParseFailure>(voltage.error().reason).quantity, Quantity::Voltage);

    // A resistor's value on a capacitor page still parses, with k as a plain prefix. In picofarads
    // it is 4.7e15, far above the largest 9.9e7, so the failure is one of range and not of
    // parsing.
    const std::string_view wrongKind[] = {"4k7"};
    const auto kind = encodePageTexts(*findPage(2), wrongKind);
    ASSERT_FALSE(kind); // 4.7 kF
    EXPECT_EQ(std::get<EncodeFailure>(kind.error().reason).error, AboveRange);
}

} // namespace
