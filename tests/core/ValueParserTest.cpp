// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueParser.h"

#include "DecimalTestHelpers.h"

#include "RowName.h"

#include <gtest/gtest.h>

#include <string>

using namespace telvino;
using testing_helpers::dec;

namespace {

using rows::PrintTo;

// Checks how typed text becomes an exact Decimal, and which error is named when it does not. Each
// parser gives back either its result or a ParseFailure, which carries the error, the quantity
// being read and, for messages, the part of the text at fault. One table holds notations that
// parseValue accepts, a second those it refuses, and a third covers tolerance, voltage and
// temperature digit through parseOther. The kind of component matters for values: it settles the
// unit of a bare number and which unit letters belong to the page.
constexpr auto R = ComponentKind::Resistor;
constexpr auto C = ComponentKind::Capacitor;

struct ValueCase {
    const char* name;
    ComponentKind kind;
    std::string text;
    Decimal expected; // ohms or picofarads
};

class ParseValueTest : public testing::TestWithParam<ValueCase> { };

TEST_P(ParseValueTest, reads_the_exact_value)
{
    const auto& c = GetParam();
    const auto parsed = parseValue(c.text, c.kind);
    // The message after the assertion is evaluated only when it fails, so error() is not asked of
    // a successful parse.
    ASSERT_TRUE(parsed) << "error " << static_cast<int>(parsed.error().error) << " on "
                        << parsed.error().part;
    EXPECT_EQ(*parsed, c.expected);
}

// A letter between digits stands for the decimal point and scales too: 4k7 is 4.7 x 1000 = 4700.
// Case matters for m and M, milli and mega, but not for k. For capacitors a bare 470 is already
// picofarads, while a prefix counts from farads: 100n is 100e-9 F, which is 100000 pF, and 1F is
// 1e12 pF. Zeros at either end do not count towards the eighteen digits, so 1 followed by 23 zeros
// is read.
const ValueCase valueCases[] = {
    // Numbers.
    {"dot", R, "4.7", dec("4.7")},
    {"comma", R, "4,7", dec("4.7")},
    {"comma_without_integer_part", R, ",47", dec("0.47")},
    {"dot_without_fraction", R, "470.", dec("470")},
    {"integer", R, "470", dec("470")},
    {"zero", R, "0", Decimal()},
    {"zero_with_prefix", R, "0,0k", Decimal()},
    {"leading_and_trailing_zeros_are_not_significant", R, "000.0470000", dec("0.047")},
    {"eighteen_significant_digits", R, "123456789.012345678", dec("123456789.012345678")},
    {"zeros_beyond_eighteen_digits_are_fine", R, "100000000000000000000000", dec("1e23")},
    {"dot_means_decimal_never_grouping", R, "4.700", dec("4.7")},
    // Prefixes, after spaces or not.
    {"kilo", R, "4.7k", dec("4700")},
    {"capital_kilo_after_space", R, "4,7 K", dec("4700")},
    {"mega", R, "1.5M", dec("1500000")},
    {"giga", R, "2.2G", dec("2.2e9")},
    {"milli", R, "470m", dec("0.47")},
    {"tenth_of_a_kilo_is_exactly_100", R, "0.1k", dec("100")},
    {"exact_where_doubles_are_not", R, "0.3k", dec("300")},
    // Units.
    {"ohm_sign", R, "4,7 k\u2126", dec("4700")},
    {"greek_omega", R, "4.7k\u03A9", dec("4700")},
    {"ohm_word", R, "470 ohm", dec("470")},
    {"Ohm_word", R, "4.7kOhm", dec("4700")},
    {"OHM_word", R, "1 M OHM", dec("1e6")},
    {"unit_without_prefix", R, "100\u03A9", dec("100")},
    // Letter for the decimal point.
    {"4k7", R, "4k7", dec("4700")},
    {"4K7", R, "4K7", dec("4700")},
    {"1M2", R, "1M2", dec("1.2e6")},
    {"2G2", R, "2G2", dec("2.2e9")},
    {"4R7", R, "4R7", dec("4.7")},
    {"R47", R, "R47", dec("0.47")},
    {"47R", R, "47R", dec("47")},
    {"R_after_a_decimal_number", R, "4.7R", dec("4.7")},
    {"letter_notation_with_unit", R, "4k7\u2126", dec("4700")},
    {"letter_notation_with_spaced_unit", R, "4k7 ohm", dec("4700")},
    {"k_first", R, "k47", dec("470")},
    // Spaces around and between, sign.
    {"surrounding_spaces", R, "  4.7k  ", dec("4700")},
    {"tab_and_newline_of_a_paste", R, "\t4k7\r\n", dec("4700")},
    {"no_break_space_before_unit", R, "4,7\u00A0k\u2126", dec("4700")},
    {"narrow_no_break_space", R, "4,7\u202Fk", dec("4700")},
    {"thin_space", R, "4,7\u2009k", dec("4700")},
    {"thin_spaces_around_a_paste", R, "\u20094k7\u2126\u2009", dec("4700")},
    {"plus_sign", R, "+5", dec("5")},
    // Capacitors: a bare number is picofarads, a prefix or F is farads.
    {"bare_number_is_picofarads", C, "470", dec("470")},
    {"bare_decimal_is_picofarads", C, "4.7", dec("4.7")},
    {"nano_without_unit", C, "100n", dec("100000")},
    {"nano_farad", C, "100nF", dec("100000")},
    {"micro_sign_farad", C, "2.2 \u00B5F", dec("2.2e6")},
    {"micro_sign_alone", C, "2.2 \u00B5", dec("2.2e6")},
    {"greek_mu", C, "2.2\u03BCF", dec("2.2e6")},
    {"u_for_micro", C, "2.2uF", dec("2.2e6")},
    {"pico_farad", C, "6.8pF", dec("6.8")},
    {"lower_case_f", C, "100nf", dec("100000")},
    {"farad_without_prefix", C, "1F", dec("1e12")},
    {"kilo_is_kilofarad", C, "4.7k", dec("4.7e15")},
    {"4p7", C, "4p7", dec("4.7")},
    {"4n7", C, "4n7", dec("4700")},
    {"2u2", C, "2u2", dec("2.2e6")},
    {"micro_sign_point", C, "2\u00B52", dec("2.2e6")},
    {"1m5", C, "1m5", dec("1.5e9")},
    {"n47", C, "n47", dec("470")},
    {"4n7F", C, "4n7F", dec("4700")},
    {"space_between_prefix_and_unit", C, "2.2 \u00B5 F", dec("2.2e6")},
};

// The row names end up in the test names, so within a table they must be unique.
INSTANTIATE_TEST_SUITE_P(Notations, ParseValueTest, testing::ValuesIn(valueCases), RowName());

// The part is the piece of the input that the failure must hand back, letter for letter.
struct ErrorCase {
    const char* name;
    ComponentKind kind;
    std::string text;
    ParseError error;
    std::string part;
};

class ParseValueErrorTest : public testing::TestWithParam<ErrorCase> { };

TEST_P(ParseValueErrorTest, says_what_is_wrong)
{
    const auto& c = GetParam();
    const auto parsed = parseValue(c.text, c.kind);
    // The value is printed only if the parse wrongly succeeds, the one case in which there is a
    // value to dereference.
    ASSERT_FALSE(parsed) << "read as " << parsed->toString();
    EXPECT_EQ(parsed.error().error, c.error);
    EXPECT_EQ(parsed.error().quantity, Quantity::Value);
    EXPECT_EQ(parsed.error().part, c.part);
}

using enum ParseError;
// Unknown prefixes, unknown units and units of the other kind are named alone; the other errors
// hand back the whole text, and Empty hands back nothing. What follows a letter decides its error:
// q before an ohm sign is an unknown prefix, but at the end of the text an unknown unit. A second
// letter with digits after it is a second decimal point, as in 4k7k7, while 4k7k has two prefixes.
// Text that is no number counts as that before its sign is looked at, so -x is not Negative. Zeros
// between other digits are significant.
const ErrorCase errorCases[] = {
    {"empty", R, "", Empty, ""},
    {"only_spaces", C, " \t\u00A0 ", Empty, ""},
    {"letters", R, "abc", NotANumber, "abc"},
    {"lone_R", R, "R", NotANumber, "R"},
    {"lone_prefix", R, "k", NotANumber, "k"},
    {"lone_separator", R, ".", NotANumber, "."},
    {"exponent_notation", R, "1e3", NotANumber, "1e3"},
    {"space_inside_the_number", R, "4 700", NotANumber, "4 700"},
    {"full_width_digits", R, "\uFF14\uFF17", NotANumber, "\uFF14\uFF17"},
    {"digits_after_unit", R, "4k7\u2126 3", NotANumber, "4k7\u2126 3"},
    {"two_dots", R, "4.7.1", TwoSeparators, "4.7.1"},
    {"dot_and_comma", R, "4,7.1", TwoSeparators, "4,7.1"},
    {"grouping", R, "1.000.000", TwoSeparators, "1.000.000"},
    {"letter_point_after_decimal_point", R, "4.7k7", TwoSeparators, "4.7k7"},
    {"decimal_point_after_letter_point", R, "4k7.1", TwoSeparators, "4k7.1"},
    {"two_letter_points", R, "4k7k7", TwoSeparators, "4k7k7"},
    {"second_prefix_after_letter_notation", R, "4k7k", TwoPrefixes, "4k7k"},
    {"R_after_prefix", R, "4.7kR", TwoPrefixes, "4.7kR"},
    {"two_prefixes_before_unit", R, "4.7 kk\u2126", TwoPrefixes, "4.7 kk\u2126"},
    {"unknown_prefix_before_unit", R, "4.7 q\u2126", UnknownPrefix, "q"},
    {"unknown_prefix_before_farad", C, "4.7 xF", UnknownPrefix, "x"},
    // The part named is the prefix alone, not the spaces between it and the unit.
    {"unknown_prefix_spaced_from_unit", R, "4.7 q \u2126", UnknownPrefix, "q"},
    {"unknown_prefix_thin_spaced_from_farad", C, "4.7 x\u2009F", UnknownPrefix, "x"},
    {"unknown_suffix", R, "4.7 q", UnknownUnit, "q"},
    {"unknown_unit_after_prefix", R, "4.7 kV", UnknownUnit, "kV"},
    {"word_after_unit", R, "470 ohms", UnknownUnit, "ohms"},
    {"capital_U_is_no_prefix", C, "2.2U", UnknownUnit, "U"},
    {"farad_on_resistor_page", R, "4.7 \u00B5F", OtherKindUnit, "F"},
    {"ohm_on_capacitor_page", C, "4k7\u2126", OtherKindUnit, "\u2126"},
    {"ohm_word_on_capacitor_page", C, "10 ohm", OtherKindUnit, "ohm"},
    {"R_point_on_capacitor_page", C, "4R7", OtherKindUnit, "R"},
    {"R_suffix_on_capacitor_page", C, "47R", OtherKindUnit, "R"},
    {"negative", R, "-4.7k", Negative, "-4.7k"},
    {"unicode_minus", C, "\u22124n7", Negative, "\u22124n7"},
    {"negative_garbage_is_garbage", R, "-x", NotANumber, "-x"},
    // "±" belongs to tolerances; a value with it is no value.
    {"plus_minus_before_a_value", R, "\u00B14k7", NotANumber, "\u00B14k7"},
    {"plus_minus_before_a_capacitance", C, "\u00B1100n", NotANumber, "\u00B1100n"},
    {"nineteen_significant_digits", R, "1234567890.123456789", TooManyDigits,
        "1234567890.123456789"},
    {"inner_zeros_count", R, "1000000000000000000001", TooManyDigits, "1000000000000000000001"},
};

INSTANTIATE_TEST_SUITE_P(Errors, ParseValueErrorTest, testing::ValuesIn(errorCases), RowName());

// A row sets either the expected value or the error. The test dereferences the error whenever no
// value is given, so a row must not leave both empty.
struct OtherCase {
    const char* name;
    Quantity quantity;
    std::string text;
    std::optional<Decimal> expected;
    std::optional<ParseError> error;
};

// Brings the parsers to one result type, so that a single table and a single test can serve them.
// A failure is passed on unchanged, with the quantity its own parser put in it.
Expected<Decimal, ParseFailure> parseOther(Quantity quantity, std::string_view text)
{
    switch (quantity) {
    case Quantity::Tolerance: return parseTolerance(text);
    case Quantity::Voltage: return parseVoltage(text);
    case Quantity::TemperatureCoefficient: {
        // The test below asks whether parsing worked, not whether the digit is nonzero: a parsed 0
        // is a good result and goes on to become a Decimal.
        const auto digit = parseTemperatureDigit(text);
        if (!digit)
            return digit.error();
        return Decimal::of(static_cast<std::uint64_t>(*digit));
    }
    // Leaves the switch for the shared return below, which reads the text as a resistor value.
    case Quantity::Value: break;
    }
    return parseValue(text, R);
}

class ParseOtherBandTest : public testing::TestWithParam<OtherCase> { };

TEST_P(ParseOtherBandTest, reads_tolerance_voltage_and_digit)
{
    const auto& c = GetParam();
    const auto parsed = parseOther(c.quantity, c.text);
    if (c.expected) {
        ASSERT_TRUE(parsed) << "error " << static_cast<int>(parsed.error().error);
        EXPECT_EQ(*parsed, *c.expected);
    } else {
        ASSERT_FALSE(parsed) << "read as " << parsed->toString();
        EXPECT_EQ(parsed.error().error, *c.error);
        // Every parser has to label the failure with its own quantity, since messages are worded
        // by it. The part is not compared in this table.
        EXPECT_EQ(parsed.error().quantity, c.quantity);
    }
}

constexpr auto Tol = Quantity::Tolerance;
constexpr auto Volt = Quantity::Voltage;
constexpr auto Temp = Quantity::TemperatureCoefficient;
// The sign ± is welcome before a tolerance, with or without spaces, though parseValue refuses it.
// Tolerances take no prefixes, so the k of 5k is an unknown unit. The temperature digit is judged
// by how it is written, not by its size alone: 5.0 is refused although it equals 5, and 10 is
// refused for having two digits.
const OtherCase otherCases[] = {
    {"tolerance_integer", Tol, "5", dec("5"), {}},
    {"tolerance_comma", Tol, "0,5", dec("0.5"), {}},
    {"tolerance_percent_after_space", Tol, "0.05 %", dec("0.05"), {}},
    {"tolerance_plus_minus", Tol, "\u00B15%", dec("5"), {}},
    {"tolerance_plus_minus_spaced", Tol, " \u00B1 10 % ", dec("10"), {}},
    {"tolerance_empty", Tol, " ", {}, Empty},
    {"tolerance_negative", Tol, "-5", {}, Negative},
    {"tolerance_with_volts", Tol, "5 V", {}, UnknownUnit},
    {"tolerance_no_prefixes", Tol, "5k", {}, UnknownUnit},
    {"tolerance_two_separators", Tol, "0.5.1", {}, TwoSeparators},
    {"tolerance_not_a_number", Tol, "%", {}, NotANumber},
    {"voltage_integer", Volt, "250", dec("250"), {}},
    {"voltage_spaced_unit", Volt, "250 V", dec("250"), {}},
    {"voltage_unit", Volt, "250V", dec("250"), {}},
    {"voltage_lower_case_unit", Volt, "630v", dec("630"), {}},
    {"voltage_percent", Volt, "250 %", {}, UnknownUnit},
    {"voltage_digits_after_unit", Volt, "250 V 3", {}, NotANumber},
    {"digit_zero", Temp, "0", dec("0"), {}},
    {"digit_nine_spaced", Temp, " 9 ", dec("9"), {}},
    {"digit_ten", Temp, "10", {}, NotADigit},
    {"digit_decimal", Temp, "5.0", {}, NotADigit},
    {"digit_empty", Temp, "", {}, Empty},
};

INSTANTIATE_TEST_SUITE_P(Bands, ParseOtherBandTest, testing::ValuesIn(otherCases), RowName());

} // namespace
