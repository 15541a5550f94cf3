// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decimal.h"

#include "ColourTables.h"
#include "DecimalTestHelpers.h"

#include "RowName.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

using namespace telvino;
using testing_helpers::dec;

namespace {

using rows::PrintTo;

// Equality rests on a single stored form: trailing zeros are moved from the digits into the
// exponent. 4700, 47 with exponent 2 and 470000 with exponent -2 thus all end up as 47 and 2.
TEST(Decimal, is_normalised_so_equal_numbers_have_equal_members)
{
    const Decimal a = Decimal::of(4700);
    EXPECT_EQ(a.digits(), 47u);
    EXPECT_EQ(a.exponent(), 2);
    EXPECT_EQ(a, Decimal::of(47, 2));
    EXPECT_EQ(a, Decimal::of(470000, -2));
    EXPECT_EQ(a.significantDigits(), 2);

    // Zero has no last nonzero digit to normalise by, so its exponent is forced to 0. Without
    // that, zeros built with different exponents would compare unequal.
    const Decimal zero = Decimal::of(0, 17);
    EXPECT_TRUE(zero.isZero());
    EXPECT_EQ(zero, Decimal());
    EXPECT_EQ(zero.exponent(), 0);
    EXPECT_EQ(zero.significantDigits(), 0);
}

TEST(Decimal, make_takes_the_exponents_at_both_ends_of_the_range)
{
    // The limits are inclusive: both end exponents are accepted, and the next test shows that one
    // step further is refused.
    const auto largest = Decimal::make(1, Decimal::MaxExponent);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->digits(), 1u);
    EXPECT_EQ(largest->exponent(), Decimal::MaxExponent);
    const auto smallest = Decimal::make(1, Decimal::MinExponent);
    ASSERT_TRUE(smallest);
    EXPECT_EQ(smallest->exponent(), Decimal::MinExponent);
    // Trailing zeros that bring the exponent up to the end, not past it.
    EXPECT_EQ(Decimal::make(10, Decimal::MaxExponent - 1), largest);
}

TEST(Decimal, make_refuses_exponents_out_of_range_but_not_for_zero)
{
    EXPECT_FALSE(Decimal::make(1, Decimal::MaxExponent + 1));
    EXPECT_FALSE(Decimal::make(1, Decimal::MinExponent - 1));
    // Trailing zeros move into the exponent before it is checked.
    EXPECT_TRUE(Decimal::make(10, Decimal::MinExponent - 1));
    // Accepted although the exponent is far outside the range, because a zero drops its exponent.
    EXPECT_TRUE(Decimal::make(0, Decimal::MaxExponent * 5));
}

// Two operands and the ordering expected for a against b; the test derives the reverse ordering
// itself.
struct OrderCase {
    const char* name;
    Decimal a;
    Decimal b;
    std::strong_ordering expected;
};

class DecimalOrderTest : public testing::TestWithParam<OrderCase> { };

TEST_P(DecimalOrderTest, compares_exactly)
{
    const auto& c = GetParam();
    EXPECT_EQ(c.a <=> c.b, c.expected);
    // Comparing 0 with an ordering flips it, so less becomes greater and equal stays equal. This
    // checks the swapped operands without a second column in the table.
    EXPECT_EQ(c.b <=> c.a, 0 <=> (c.a <=> c.b));
}

const OrderCase orderCases[] = {
    {"zero_equals_zero", {}, {}, std::strong_ordering::equal},
    {"zero_below_tiny", {}, Decimal::of(1, -300), std::strong_ordering::less},
    {"same_magnitude_more_digits", dec("4.7"), dec("4.75"), std::strong_ordering::less},
    {"shorter_can_be_larger", dec("4.8"), dec("4.75"), std::strong_ordering::greater},
    {"magnitude_decides_first", dec("9.99"), dec("10"), std::strong_ordering::less},
    {"far_apart_exponents", Decimal::of(1, 1000), Decimal::of(999999, -1000),
        std::strong_ordering::greater},
    {"nineteen_digits_differ_last", Decimal::of(1234567890123456789),
        Decimal::of(1234567890123456788), std::strong_ordering::greater},
    {"twenty_digit_digits", Decimal::of(18446744073709551613u), Decimal::of(18446744073709551611u),
        std::strong_ordering::greater},
};

INSTANTIATE_TEST_SUITE_P(Pairs, DecimalOrderTest, testing::ValuesIn(orderCases), RowName());

TEST(Decimal, arithmetic_is_exact_where_binary_is_not)
{
    // In doubles this sum is 0.30000000000000004, so the expectation holds only for decimal
    // arithmetic.
    EXPECT_EQ(add(dec("0.1"), dec("0.2")), dec("0.3"));
    EXPECT_EQ(multiply(dec("47"), dec("0.1")), dec("4.7"));
    EXPECT_EQ(multiply(dec("11"), dec("0.01")), dec("0.11"));
    EXPECT_EQ(subtract(dec("4700"), dec("235")), dec("4465"));
    EXPECT_EQ(subtract(dec("1"), dec("1")), Decimal());
    // Scaling shifts the decimal exponent: 4.7 times 10^3 is 4700.
    EXPECT_EQ(scaled(dec("4.7"), 3), dec("4700"));
    EXPECT_EQ(add(Decimal(), dec("5")), dec("5"));
}

TEST(Decimal, arithmetic_reports_what_it_cannot_hold)
{
    EXPECT_FALSE(subtract(dec("1"), dec("1.5"))); // no negative numbers
    // 1 + 10^-30 needs 31 significant digits.
    EXPECT_FALSE(add(dec("1"), Decimal::of(1, -30)));
    // The exponents are 1000 apart, so the exact sum would need about a thousand digits; the
    // result is reported as missing and not rounded to the larger operand.
    EXPECT_FALSE(add(Decimal::of(1, 500), Decimal::of(1, -500)));
    // 20 nines times 20 nines has 40 digits.
    const Decimal big = Decimal::of(9999999999999999999u);
    EXPECT_FALSE(multiply(big, big));
    // A shift far past the range and one just past it must both give an empty result.
    EXPECT_FALSE(scaled(dec("1"), 3 * Decimal::MaxExponent));
    EXPECT_FALSE(scaled(dec("1"), Decimal::MaxExponent + 1));
    // A sum past 2^64 fits only when its trailing zeros bring it back:
    // (2^64 - 6) + 6 is 2^64 and does not, 10^19 - 1 + 1 does.
    EXPECT_FALSE(add(Decimal::of(18446744073709551610u), dec("6")));
    EXPECT_EQ(add(Decimal::of(9999999999999999999u), dec("1")), Decimal::of(1, 19));
}

struct DivideCase {
    const char* name;
    Decimal a;
    Decimal b;
    // Empty where no quotient can be given: a zero divisor, or a floor that does not fit in 64
    // bits.
    std::optional<Quotient> expected;
};

class DecimalDivideTest : public testing::TestWithParam<DivideCase> { };

TEST_P(DecimalDivideTest, floors_and_says_whether_exact)
{
    const auto& c = GetParam();
    const auto q = divide(c.a, c.b);
    // Stops when only one side has a quotient, so c.expected is known to hold one wherever it is
    // dereferenced below.
    ASSERT_EQ(q.has_value(), c.expected.has_value());
    if (q) {
        EXPECT_EQ(q->floor, c.expected->floor);
        EXPECT_EQ(q->exact, c.expected->exact);
    }
}

// The exact flag tells 4.7 / 0.1 = 47 from 4.75 / 0.1 = 47.5, which share the floor 47. It also
// separates a true zero from a quotient below one, as in 0.05 / 0.1. The largest row is 2^64 - 1,
// the top of the floor's range, while 10^20 lies above it.
const DivideCase divideCases[] = {
    {"exact_by_tenth", dec("4.7"), dec("0.1"), Quotient{47, true}},
    {"inexact_by_tenth", dec("4.75"), dec("0.1"), Quotient{47, false}},
    {"below_one", dec("0.05"), dec("0.1"), Quotient{0, false}},
    {"by_three", dec("10"), dec("3"), Quotient{3, false}},
    {"zero", Decimal(), dec("7"), Quotient{0, true}},
    {"by_zero", dec("1"), Decimal(), std::nullopt},
    {"too_large", Decimal::of(1, 20), dec("1"), std::nullopt},
    {"far_below", dec("1"), Decimal::of(1, 50), Quotient{0, false}},
    {"largest", Decimal::of(18446744073709551615u), dec("1"),
        Quotient{18446744073709551615u, true}},
};

INSTANTIATE_TEST_SUITE_P(Pairs, DecimalDivideTest, testing::ValuesIn(divideCases), RowName());

TEST(Decimal, table_doubles_give_back_the_decimals_they_were_written_as)
{
    // The double nearest to 0.1 is slightly more than 0.1. The conversion has to return the short
    // decimal that reads back as the same double, not the double's full binary expansion.
    EXPECT_EQ(Decimal::fromDouble(0.1), dec("0.1"));
    EXPECT_EQ(Decimal::fromDouble(0.01), dec("0.01"));
    EXPECT_EQ(Decimal::fromDouble(0.05), dec("0.05"));
    EXPECT_EQ(Decimal::fromDouble(0.25), dec("0.25"));
    EXPECT_EQ(Decimal::fromDouble(10000000.0), dec("1e7"));
    EXPECT_EQ(Decimal::fromDouble(630.0), dec("630"));
    // Negative zero counts as plain zero, whereas -1.0 below is refused because a Decimal has no
    // sign.
    EXPECT_EQ(Decimal::fromDouble(-0.0), Decimal());
    EXPECT_EQ(Decimal::fromDouble(1.5e-300), dec("1.5e-300"));
    // The smallest subnormal is about 4.94e-324; a single digit is enough to identify it, hence
    // 5e-324.
    EXPECT_EQ(Decimal::fromDouble(std::numeric_limits<double>::denorm_min()), dec("5e-324"));
    EXPECT_FALSE(Decimal::fromDouble(-1.0));
    EXPECT_FALSE(Decimal::fromDouble(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()));

    // Round-trips the multipliers stored as doubles, so that going through Decimal does not change
    // a table value.
    for (const auto& m : ResistorMultipliers)
        EXPECT_EQ(Decimal::fromDouble(m.value)->toDouble(), m.value) << colourName(m.colour);
}

TEST(Decimal, to_double_is_correctly_rounded)
{
    EXPECT_EQ(dec("0.1").toDouble(), 0.1);
    EXPECT_EQ(dec("6.8e-12").toDouble(), 6.8e-12);
    EXPECT_EQ(dec("4700").toDouble(), 4700.0);
    EXPECT_EQ(Decimal().toDouble(), 0.0);
    EXPECT_EQ(Decimal::of(1, 400).toDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Decimal::of(1, -400).toDouble(), 0.0);
    // Halfway between 1 and the next double, plus a little: must round up,
    // which a digit-by-digit product in doubles gets wrong.
    EXPECT_EQ(Decimal::of(10000000000000001111u, -19).toDouble(), std::nextafter(1.0, 2.0));
    // The halfway point is 1 + 2^-53, about 1.00000000000000011102. This value ends in ...111 and
    // lies just below it, so it rounds down to 1, while the one above ends in ...1111 and lies
    // just above.
    EXPECT_EQ(Decimal::of(1000000000000000111u, -18).toDouble(), 1.0);
}

TEST(Decimal, to_double_agrees_with_strtod_on_random_decimals)
{
    // A fixed seed, so that a run does not depend on the time or the machine's entropy.
    std::mt19937_64 random(11);
    // With up to 20 digits in front, this range reaches from subnormal results at the low end to
    // overflow into infinity at the high end.
    std::uniform_int_distribution<int> exponent(-330, 310);
    for (int i = 0; i < 100000; ++i) {
        const auto value = Decimal::make(random(), exponent(random));
        ASSERT_TRUE(value);
        // Built from the normalised digits and exponent without a decimal point, so strtod reads
        // it the same whatever separator the C locale uses.
        const std::string text
            = std::to_string(value->digits()) + "e" + std::to_string(value->exponent());
        // Comparing bit patterns exposes a difference in the last place; the text in the message
        // is enough to reproduce the case.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(value->toDouble()),
            std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr)))
            << text;
    }
}

TEST(Decimal, from_double_round_trips_random_doubles)
{
    std::mt19937_64 random(12);
    for (int i = 0; i < 100000; ++i) {
        // Random bits, not a random number in a range, spread the samples over the whole exponent
        // range, subnormals included.
        const double d = std::bit_cast<double>(random() >> 1); // sign bit clear
        // Patterns with all exponent bits set are infinities or NaNs, which fromDouble refuses.
        if (!std::isfinite(d))
            continue;
        const auto value = Decimal::fromDouble(d);
        ASSERT_TRUE(value);
        ASSERT_EQ(value->toDouble(), d);
        // 17 significant digits are enough to identify any double, so a longer result would not be
        // the short form.
        ASSERT_LE(value->significantDigits(), 17);
    }
}

} // namespace
