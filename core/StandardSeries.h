// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace telvino {

// The preferred-number series of IEC 60063, smallest first.
enum class Series { E3, E6, E12, E24, E48, E96, E192 };

inline constexpr std::array<Series, 7> AllSeries{
    Series::E3, Series::E6, Series::E12, Series::E24, Series::E48, Series::E96, Series::E192};

std::string_view seriesName(Series series); // "E24"

// Significant digits of a series' values: 2 up to E24, 3 from E48 on.
int seriesDigits(Series series);

// One decade of the series as whole numbers of seriesDigits() digits,
// rising: E24 is 10, 11, 12 ... 91 (1.0 to 9.1), E192 is 100 ... 988.
// Every decade repeats them.
std::span<const std::uint16_t> seriesMantissas(Series series);

// Some of the series, in the order of AllSeries.
class SeriesSet {
public:
    constexpr void insert(Series series) { m_bits |= bit(series); }
    constexpr bool contains(Series series) const { return (m_bits & bit(series)) != 0; }
    constexpr bool empty() const { return m_bits == 0; }
    friend bool operator==(SeriesSet, SeriesSet) = default;

private:
    static constexpr std::uint8_t bit(Series series)
    {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(series));
    }
    std::uint8_t m_bits = 0;
};

// The series that hold `value` in some decade, exactly at their number of
// significant digits: 4.7K is in E3, E6, E12, E24 and E192 (4.70) but not
// in E48 or E96, whose neighbours are 4.64 and 4.75; 4.75 is in E96 and
// E192 only. Zero is in none.
SeriesSet seriesOf(Decimal value);

// The value of `series` nearest to `value`, in the value's unit, looking
// across decade edges (9.9 gives 10 in E24, 0.98 gives 1.0). The distance
// is the plain difference; a value halfway between two neighbours goes to
// the larger one, which is also the nearer one by ratio, the measure the
// series are built on. A value of the series is its own nearest. nullopt
// for zero.
std::optional<Decimal> nearestInSeries(Series series, Decimal value);

} // namespace telvino
