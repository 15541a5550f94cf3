// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandardSeries.h"

#include <algorithm>

namespace telvino {
namespace {

// E24 and E192 as written; the smaller series of each family are every
// second, fourth or eighth of their values.
constexpr std::uint16_t E24[] = {
    10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

constexpr std::uint16_t E192[] = {100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115,
    117, 118, 120, 121, 123, 124, 126, 127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145,
    147, 149, 150, 152, 154, 156, 158, 160, 162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182,
    184, 187, 189, 191, 193, 196, 198, 200, 203, 205, 208, 210, 213, 215, 218, 221, 223, 226, 229,
    232, 234, 237, 240, 243, 246, 249, 252, 255, 258, 261, 264, 267, 271, 274, 277, 280, 284, 287,
    291, 294, 298, 301, 305, 309, 312, 316, 320, 324, 328, 332, 336, 340, 344, 348, 352, 357, 361,
    365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417, 422, 427, 432, 437, 442, 448, 453,
    459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530, 536, 542, 549, 556, 562, 569,
    576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673, 681, 690, 698, 706, 715,
    723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856, 866, 876, 887, 898,
    909, 920, 931, 942, 953, 965, 976, 988};

template <std::size_t Stride, std::size_t Size>
constexpr auto everyNth(const std::uint16_t (&values)[Size])
{
    static_assert(Size % Stride == 0);
    std::array<std::uint16_t, Size / Stride> result{};
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = values[i * Stride];
    return result;
}

constexpr auto E3 = everyNth<8>(E24);
constexpr auto E6 = everyNth<4>(E24);
constexpr auto E12 = everyNth<2>(E24);
constexpr auto E48 = everyNth<4>(E192);
constexpr auto E96 = everyNth<2>(E192);

constexpr int MaxSeriesDigits = 3;

constexpr std::span<const std::uint16_t> mantissasOf(Series series)
{
    switch (series) {
    case Series::E3: return E3;
    case Series::E6: return E6;
    case Series::E12: return E12;
    case Series::E24: return E24;
    case Series::E48: return E48;
    case Series::E96: return E96;
    case Series::E192: return E192;
    }
    return {};
}

constexpr int digitsOf(Series series)
{
    return series >= Series::E48 ? 3 : 2;
}

// The series of every mantissa at three digits, 100 to 999, so that the
// check on every keystroke is one look-up rather than seven searches. A
// two-digit series holds a three-digit mantissa when it ends in zero.
constexpr std::array<SeriesSet, 1000> Membership = [] {
    std::array<SeriesSet, 1000> sets{};
    for (const Series series : AllSeries) {
        const std::uint16_t scale = digitsOf(series) == 2 ? 10 : 1;
        for (const auto mantissa : mantissasOf(series))
            sets[mantissa * scale].insert(series);
    }
    return sets;
}();

// The value's digits at the series' precision, rounded down: 4.75 is 47
// at two digits and 475 at three. Exact when the value has no more
// significant digits than that.
struct Mantissa {
    std::uint64_t floor;
    bool exact;
    std::int64_t decade; // the value is about mantissa × 10^decade
};

Mantissa mantissaOf(Decimal value, int digits)
{
    const int significant = value.significantDigits();
    const std::int64_t decade = std::int64_t{value.exponent()} + significant - digits;
    if (significant <= digits)
        return {value.digits() * powerOfTen(digits - significant), true, decade};
    return {value.digits() / powerOfTen(significant - digits), false, decade};
}

} // namespace

std::string_view seriesName(Series series)
{
    constexpr std::string_view Names[] = {"E3", "E6", "E12", "E24", "E48", "E96", "E192"};
    return Names[static_cast<std::size_t>(series)];
}

int seriesDigits(Series series)
{
    return digitsOf(series);
}

std::span<const std::uint16_t> seriesMantissas(Series series)
{
    return mantissasOf(series);
}

SeriesSet seriesOf(Decimal value)
{
    // More significant digits than any series has: in none of them.
    const int significant = value.significantDigits();
    if (value.isZero() || significant > MaxSeriesDigits)
        return {};
    return Membership[value.digits() * powerOfTen(MaxSeriesDigits - significant)];
}

std::optional<Decimal> nearestInSeries(Series series, Decimal value)
{
    if (value.isZero())
        return std::nullopt;
    const int digits = seriesDigits(series);
    const Mantissa m = mantissaOf(value, digits);
    const auto mantissas = seriesMantissas(series);
    // The series' first value is 10^(digits-1), the least mantissa there
    // is, so a neighbour below always lies in the same decade; the one
    // above may be the next decade's first (10^digits).
    const auto next = std::upper_bound(mantissas.begin(), mantissas.end(), m.floor);
    const std::uint64_t lower = *(next - 1);
    if (lower == m.floor && m.exact)
        return value;
    const std::uint64_t upper = next == mantissas.end() ? powerOfTen(digits) : *next;

    // Only at the very ends of a Decimal's exponent range can these fail.
    const auto low = Decimal::make(lower, m.decade);
    const auto high = Decimal::make(upper, m.decade);
    const auto sum = low && high ? add(*low, *high) : std::nullopt;
    const auto middle = sum ? multiply(*sum, Decimal::of(5, -1)) : std::nullopt;
    if (!middle)
        return std::nullopt;
    return value >= *middle ? *high : *low;
}

} // namespace telvino
