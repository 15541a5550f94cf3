// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "Encoder.h"
#include "PageLayouts.h"
#include "StandardSeries.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace telvino {

// What a page's band colours mean, exactly.
struct Reading {
    Decimal value;                    // ohms or picofarads
    std::optional<Decimal> tolerance; // percent, where the page has a tolerance band
    std::optional<Decimal> voltage;   // volts, where it has a voltage band
    std::optional<std::int32_t> temperatureDigit;
    friend bool operator==(const Reading&, const Reading&) = default;
};

// One colour name per band, in band order. nullopt when the count is not
// the page's or a colour is not offered by its band (blank entries included).
std::optional<Reading> readBands(const PageLayout& page, std::span<const std::string_view> colours);

// Smallest and largest value the tolerance allows, exactly. nullopt without
// a tolerance. A tolerance above 100 % would reach below zero; the range
// then starts at zero.
struct ValueRange {
    Decimal low;
    Decimal high;
};
std::optional<ValueRange> toleranceRange(const Reading& reading);

// The same bands read from the other end, as a person holding the resistor
// the other way round would read them; when that is a valid reading too,
// only the side the tolerance band sits on tells the two apart.
struct ReversedReading {
    BandColours colours;
    Reading reading;
    SeriesSet series;
};
// nullopt on capacitor pages, when `colours` is no valid reading, and when
// a colour would land on a band that does not offer it.
std::optional<ReversedReading> reversedReading(
    const PageLayout& page, std::span<const std::string_view> colours);

// Ohms or farads (4.7K is 4700, 6.8 pF 6.8e-12), the nearest double to the
// exact value; for machine-readable output.
double siValue(Decimal value, ComponentKind kind);

} // namespace telvino
