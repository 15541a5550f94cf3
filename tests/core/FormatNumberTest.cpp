// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatNumber.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using telvino::FormatNumber;

namespace {

// Checks FormatNumber in two ways: against a table of exact texts, each with a dot and a comma,
// and against a second formatter built on snprintf over a long run of generated doubles. The
// second way leaves out infinities and NaN, which the formatter does not spell as the table wants,
// so only the table covers them.
struct FormatCase {
    double value;
    const char* dot;
    const char* comma;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of FormatCase.
void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.dot;
}

class FormatNumberTest : public testing::TestWithParam<FormatCase> { };

TEST_P(FormatNumberTest, general_format_with_the_given_separator)
{
    const auto& c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, "."), c.dot);
    EXPECT_EQ(FormatNumber(c.value, ","), c.comma);
}

constexpr double inf = std::numeric_limits<double>::infinity();

const FormatCase formatCases[] = {
    {0.0, "0", "0"},
    {-0.0, "0", "0"},
    {47 * 0.1, "4.7", "4,7"},
    {11 * 0.01, "0.11", "0,11"},
    {68 * 0.1, "6.8", "6,8"},
    {0.05, "0.05", "0,05"},
    {0.25, "0.25", "0,25"},
    {5.0, "5", "5"},
    {10.0, "10", "10"},
    {990.0, "990", "990"},
    {1000.0, "1000", "1000"},
    {9990.0, "9990", "9990"},
    {4710.0 / 1000.0, "4.71", "4,71"},
    {0.1 + 0.2, "0.3", "0,3"},
    {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
    {2.0 / 3.0, "0.666666666666667", "0,666666666666667"},
    {123456789012345.0, "123456789012345", "123456789012345"},
    {999999999999999.0, "999999999999999", "999999999999999"},
    {999999999999999.9, "1E15", "1E15"},
    {1e15, "1E15", "1E15"},
    {1234567890123456.0, "1.23456789012346E15", "1,23456789012346E15"},
    {0.00001, "0.00001", "0,00001"},
    {0.000015, "0.000015", "0,000015"},
    {0.0001, "0.0001", "0,0001"},
    {0.000009999, "9.999E-6", "9,999E-6"},
    {1.5e-7, "1.5E-7", "1,5E-7"},
    {1e100, "1E100", "1E100"},
    {-4.7, "-4.7", "-4,7"},
    {-1e-300, "-1E-300", "-1E-300"},
    {std::numeric_limits<double>::max(), "1.79769313486232E308", "1,79769313486232E308"},
    {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324", "4,94065645841247E-324"},
    {inf, "INF", "INF"},
    {-inf, "-INF", "-INF"},
    {std::numeric_limits<double>::quiet_NaN(), "NAN", "NAN"},
};

// Names come from the index because a test name may hold only letters, digits and underscores,
// which rules out 4.7.
INSTANTIATE_TEST_SUITE_P(Values, FormatNumberTest, testing::ValuesIn(formatCases),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST(FormatNumber, multi_byte_separator_is_inserted_verbatim)
{
    // The expected text is split into two literals because a hex escape takes every hex digit that
    // follows: \xAB7 would be one escape.
    EXPECT_EQ(FormatNumber(4.7, "\xD9\xAB"),
        "4\xD9\xAB"
        "7");
    EXPECT_EQ(FormatNumber(47.0, "\xD9\xAB"), "47");
}

// An independent formulation on top of printf: "%.15g" already rounds to 15
// significant digits and drops trailing zeros; it differs from the wanted
// format only in the exponent's spelling and in writing 1e-5 <= |v| < 1e-4
// with an exponent.
std::string reference(double value, const std::string& separator)
{
    // Also true for -0.0, which printf would write as -0.
    if (value == 0)
        return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    const auto e = text.find('e');
    if (e != std::string::npos) {
        // atoi drops the plus sign and the leading zero, so e-07 becomes E-7 and e+15 becomes E15.
        const int exponent = std::atoi(text.c_str() + e + 1);
        if (exponent == -5) {
            // The first significant digit is at the fifth decimal, so 5 + 14 = 19 decimals keep 15
            // digits; that nonzero digit also stops the trimming loop.
            std::snprintf(buffer, sizeof buffer, "%.19f", value);
            text = buffer;
            while (text.back() == '0')
                text.pop_back();
        } else {
            text = text.substr(0, e) + "E" + std::to_string(exponent);
        }
    }
    // Done last, so that a separator of several bytes cannot disturb the search for the exponent.
    const auto dot = text.find('.');
    if (dot != std::string::npos)
        text.replace(dot, 1, separator);
    return text;
}

TEST(FormatNumber, agrees_with_printf_based_reference_on_random_doubles)
{
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937_64 random(20261216);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<long long> mantissa(0, 999999999999999999LL);
    for (int i = 0; i < 200000; ++i) {
        double value;
        if (i % 2 == 0) {
            value = std::bit_cast<double>(random());
            if (!std::isfinite(value))
                continue;
        } else {
            // Short decimal values near the format's switching points and
            // with trailing zeros, which random bit patterns rarely hit.
            const long long m = mantissa(random) % (i % 4 == 1 ? 100000 : 1000000000000000000LL);
            value = static_cast<double>(m) * std::pow(10.0, exponent(random));
        }
        // Thirds against halves: both separators meet both kinds of value.
        const std::string separator = i % 3 == 0 ? "," : ".";
        // The bits identify the double; 15 digits may not.
        ASSERT_EQ(FormatNumber(value, separator), reference(value, separator))
            << "value bits " << std::bit_cast<unsigned long long>(value);
    }
}

} // namespace
