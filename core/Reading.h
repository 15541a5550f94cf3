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
#include <variant>

namespace telvino {

// The ways a printed code is written on a part, each with its own rules
// (PrintedCodes.h): three- and four-digit chip resistor codes (R as the
// decimal point, zeros for a zero-ohm link), EIA-96, the letter-and-digit
// code of resistors and capacitors, the three-digit capacitor code with its
// tolerance letter and voltage code, and the dielectric codes.
enum class CodeScheme { Smd3, Smd4, Eia96, Rkm, Cap3, Dielectric };

// A tolerance that is not the same both ways, in percent: +80/−20 %.
struct AsymmetricTolerance {
    Decimal plus;
    Decimal minus;
    friend bool operator==(const AsymmetricTolerance&, const AsymmetricTolerance&) = default;
};

// An EIA-96 letter that a few makers give another multiplier: what the
// value is then.
struct MakerNote {
    char letter;
    Decimal multiplier;
    Decimal value;
    friend bool operator==(const MakerNote&, const MakerNote&) = default;
};

// Class 1 (C0G, U2J ...): the temperature coefficient and its tolerance, in ppm/K.
struct DielectricClass1 {
    double coefficient = 0.0;
    Decimal tolerance;
    friend bool operator==(const DielectricClass1&, const DielectricClass1&) = default;
};

// Class 2 (X7R, Y5V ...): the temperature range in °C and the largest
// change of capacitance over it, in percent each way.
struct DielectricClass2 {
    int lowTemperature = 0;
    int highTemperature = 0;
    Decimal changePlus;
    Decimal changeMinus;
    bool symmetric() const { return changePlus == changeMinus; }
    friend bool operator==(const DielectricClass2&, const DielectricClass2&) = default;
};

using Dielectric = std::variant<DielectricClass1, DielectricClass2>;

// What a marking says, exactly: the one decoding of a marking (a page's or
// another kind's band colours, or a printed code), which every text about
// it (the result labels, the value's tooltip, what Ctrl+C copies, the
// command line's results, details and JSON, what a screen reader hears) is
// written from.
struct Reading {
    // The band kind, for colour bands; none for a printed code.
    const PageLayout* page = nullptr;
    // The scheme, for a printed code.
    std::optional<CodeScheme> scheme;
    ComponentKind component = ComponentKind::Resistor;
    // How many bands were read: the kind's bands, or one fewer on a kind
    // whose last band may be left off.
    std::size_t bandCount = 0;
    // Band 1 first. None where a band held no colour its table offers,
    // which only a view that is not a drop-down can give; such a band reads
    // as zero.
    ChosenColours colours{};
    // What each band stands for in its role: a digit, a factor, percent,
    // volts or ppm/K (zero where it held no colour).
    std::array<Decimal, MaxBands> bandValues{};
    // Ohms, picofarads or microhenries. A dielectric code names no value
    // and leaves it zero (see namesValue).
    Decimal value;
    std::optional<Decimal> tolerance;         // ± percent
    std::optional<Decimal> absoluteTolerance; // ± in the value's unit: small capacitors' ±0.25 pF
    std::optional<AsymmetricTolerance> asymmetricTolerance; // +80/−20 %
    std::optional<Decimal> voltage;                         // volts
    std::optional<std::int32_t> temperatureDigit;           // the six-band capacitor's digit
    std::optional<Decimal> temperatureCoefficient;          // ppm/K, the six-band resistor's
    std::optional<Dielectric> dielectric;
    std::optional<MakerNote> note;

    ComponentKind kind() const { return component; }
    bool namesValue() const { return !dielectric.has_value(); }
    // Every band held a colour of its table (always, for a printed code).
    bool complete() const;
    // The colours, when complete.
    std::optional<BandColours> bandColours() const;
};

// One colour per band of the page, band 1 first; none where a band holds
// no colour, or one its table does not offer. A kind whose last bands may
// be left off is read from as many colours as are given, down to its
// fewest; fewer than that read as bands without a colour.
Reading readChosenBands(const PageLayout& page, std::span<const std::optional<Colour>> colours);

// The same for colours that must all be there: nullopt when the count is
// not one the page takes or a colour is not offered by its band.
std::optional<Reading> readBands(const PageLayout& page, std::span<const Colour> colours);

// The two say the same: value, tolerance, voltage, temperature digit or
// coefficient and what a code adds, whatever they were read from.
bool sameMeaning(const Reading& a, const Reading& b);

// Smallest and largest value the tolerance allows, exactly, whichever form
// it has. nullopt without a tolerance. A tolerance above 100 % would reach
// below zero; the range then starts at zero.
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
// nullopt but for resistor kinds with a tolerance band, for an incomplete
// reading, and when a colour would land on a band that does not offer it.
std::optional<ReversedReading> reversedReading(const Reading& reading);

// Ohms, farads or henries (4.7K is 4700, 6.8 pF 6.8e-12, 4.7 µH 4.7e-06),
// the nearest double to the exact value; for machine-readable output.
double siValue(Decimal value, ComponentKind kind);

} // namespace telvino
