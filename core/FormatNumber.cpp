// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace telvino {
namespace {

// Writes a double as text with at most 15 significant digits. One conversion to scientific
// notation yields the rounded digits and the exponent; trailing zeros are then dropped, and the
// exponent decides between plain and E notation.
constexpr int SignificantDigits = 15;
constexpr int LargestPlainExponent = SignificantDigits - 1; // 15 integer digits
constexpr int SmallestPlainExponent = -5;                   // 0.00001

} // namespace

void appendNumber(std::string& out, double value, std::string_view decimalSeparator)
{
    if (std::isnan(value)) {
        out += "NAN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "INF" : "-INF";
        return;
    }
    if (value == 0.0) {
        out += '0';
        return;
    }

    // Scientific notation with 14 decimals gives exactly the 15 rounded
    // significant digits and the exponent after rounding, in one conversion.
    char buffer[32];
    // The magnitude is converted without its sign, so the first digit is at buffer[0] and the
    // fixed offsets below hold.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
        std::chars_format::scientific, SignificantDigits - 1);
    const char* exponentMark = buffer + 1 + 1 + (SignificantDigits - 1); // "d." + decimals
    char digits[SignificantDigits];
    digits[0] = buffer[0];
    for (int i = 1; i < SignificantDigits; ++i)
        digits[i] = buffer[i + 1];
    int exponent = 0;
    // from_chars accepts no plus sign, so parsing starts after the sign and the minus is applied
    // by hand.
    std::from_chars(exponentMark + 2, result.ptr, exponent); // after "e+" or "e-"
    if (exponentMark[1] == '-')
        exponent = -exponent;

    int count = SignificantDigits;
    while (count > 1 && digits[count - 1] == '0')
        --count;

    if (value < 0)
        out += '-';

    // The exponent is the one after rounding: 999999999999999.9 rounds to 1.00000000000000e+15 and
    // so becomes 1E15, not 16 plain digits.
    if (exponent > LargestPlainExponent || exponent < SmallestPlainExponent) {
        out += digits[0];
        if (count > 1) {
            out += decimalSeparator;
            out.append(digits + 1, count - 1);
        }
        out += 'E';
        if (exponent < 0)
            out += '-';
        char exponentText[8];
        const auto end
            = std::to_chars(exponentText, exponentText + sizeof exponentText, std::abs(exponent))
                  .ptr;
        out.append(exponentText, end);
        return;
    }

    if (exponent >= 0) {
        const int integerDigits = exponent + 1;
        // 1500 has the digits 15 and exponent 3, so four integer digits are due and two zeros are
        // added.
        if (count <= integerDigits) {
            out.append(digits, count);
            out.append(integerDigits - count, '0');
        } else {
            out.append(digits, integerDigits);
            out += decimalSeparator;
            out.append(digits + integerDigits, count - integerDigits);
        }
    } else {
        // 0.00047 has exponent -4: three zeros follow the separator, then 47.
        out += '0';
        out += decimalSeparator;
        out.append(-exponent - 1, '0');
        out.append(digits, count);
    }
}

std::string FormatNumber(double value, std::string_view decimalSeparator)
{
    std::string text;
    appendNumber(text, value, decimalSeparator);
    return text;
}

} // namespace telvino
