// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColourTables.h"
#include "Decimal.h"
#include "Encoder.h"
#include "PageLayouts.h"
#include "StandardSeries.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace telvino {

// What a page's band colours say, exactly: the one decoding of a marking,
// which every text about it (the result labels, the value's tooltip, what
// Ctrl+C copies, the command line's results, details and JSON, what a
// screen reader hears) is written from.
struct Reading {
    const PageLayout* page = nullptr;
    // Band 1 first. None where a band held no colour its table offers,
    // which only a view that is not a drop-down can give; such a band reads
    // as zero.
    ChosenColours colours{};
    // What each band stands for in its role: a digit, a factor, percent or
    // volts (zero where it held no colour).
    std::array<Decimal, MaxBands> bandValues{};
    Decimal value;                    // ohms or picofarads
    std::optional<Decimal> tolerance; // percent, where the page has a tolerance band
    std::optional<Decimal> voltage;   // volts, where it has a voltage band
    std::optional<std::int32_t> temperatureDigit;

    ComponentKind kind() const { return page->kind; }
    // Every band held a colour of its table.
    bool complete() const;
    // The colours, when complete.
    std::optional<BandColours> bandColours() const;
};

// One colour per band of the page, band 1 first; none where a band holds
// no colour, or one its table does not offer.
Reading readChosenBands(const PageLayout& page, std::span<const std::optional<Colour>> colours);

// The same for colours that must all be there: nullopt when the count is
// not the page's or a colour is not offered by its band.
std::optional<Reading> readBands(const PageLayout& page, std::span<const Colour> colours);

// The two say the same: value, tolerance, voltage and temperature digit,
// whatever colours they were read from.
bool sameMeaning(const Reading& a, const Reading& b);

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
    Reading reading;
    SeriesSet series;
};
// nullopt on capacitor pages, for an incomplete reading, and when a colour
// would land on a band that does not offer it.
std::optional<ReversedReading> reversedReading(const Reading& reading);

// Ohms or farads (4.7K is 4700, 6.8 pF 6.8e-12), the nearest double to the
// exact value; for machine-readable output.
double siValue(Decimal value, ComponentKind kind);

} // namespace telvino
