// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

namespace telvino {

// gtest prints a Decimal in its exact short form ("47E2").
inline void PrintTo(const Decimal& value, std::ostream* out)
{
    *out << value.toString();
}

} // namespace telvino

namespace testing_helpers {

// An expected value written as a plain decimal literal ("4.7", "1e12",
// "0.05"), read by a few lines that share nothing with the parser under
// test. Aborts on malformed test data.
inline telvino::Decimal dec(std::string_view text)
{
    std::uint64_t digits = 0;
    std::int64_t exponent = 0;
    bool fraction = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            fraction = true;
            continue;
        }
        if (text[i] < '0' || text[i] > '9')
            std::abort();
        digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (fraction)
            --exponent;
    }
    if (i < text.size())
        exponent += std::atoi(std::string(text.substr(i + 1)).c_str());
    return *telvino::Decimal::make(digits, exponent);
}

} // namespace testing_helpers
