// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColourTables.h"
#include "Decimal.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace telvino {

// The CalcState field a band's value goes to.
enum class Field { Digit1, Digit2, Digit3, Multiplier, Tolerance, Voltage };

// TemperatureCoefficient is the six-band capacitor's digit, shown as it is;
// TemperatureCoefficientPpm the six-band resistor's ppm/K.
enum class Result { Value, Tolerance, Voltage, TemperatureCoefficient, TemperatureCoefficientPpm };

struct BandLayout {
    BandRole role;
    // The record field the band fills on the window's pages; the other
    // kinds are not calculated into a record and fill none.
    std::optional<Field> field;
};

struct ResultLayout {
    Result result;
};

inline constexpr std::size_t PageCount = 5;
inline constexpr std::size_t OtherKindCount = 3;
inline constexpr std::size_t BandKindCount = PageCount + OtherKindCount;
inline constexpr std::size_t MaxBands = 6;
inline constexpr std::size_t MaxResults = 4;

// A kind of colour-band marking: one of the window's five pages, or one
// of the kinds beside them (three- and six-band resistors, moulded
// inductors) that decode the same way into a Reading.
struct PageLayout {
    // The kind's place in BandKinds: for the five pages the window's page
    // number, 0 to 4; the kinds beside them follow from 5 on.
    std::int32_t index;
    // The kind's short name, on the command line and in JSON: "r4" ... "c6",
    // "r3", "r6", "l4".
    std::string_view alias;
    // The page's tab caption; for the other kinds the name the window
    // offers them by ("Direnç (3 bant)").
    std::string_view tabCaption;
    ComponentKind kind;
    int significantDigits;                 // 2, or 3 when Digit3 is part of the number
    std::span<const BandLayout> bands;     // band order, top to bottom
    std::span<const ResultLayout> results; // in the order they are written
    // How many of the last bands may be left off: a moulded inductor may
    // have no tolerance band.
    std::size_t optionalBands = 0;
    // Percent, where no band gives a tolerance: the ±20 % of a part without
    // a tolerance band.
    std::optional<Decimal> impliedTolerance = std::nullopt;

    std::size_t fewestBands() const { return bands.size() - optionalBands; }
    bool isWindowPage() const { return index >= 0 && index < std::int32_t{PageCount}; }
};

extern const std::array<PageLayout, PageCount> PageLayouts;

// The kinds that are not pages of the window: r3, r6, l4.
extern const std::array<PageLayout, OtherKindCount> OtherBandKinds;

// Every kind, the five pages first.
extern const std::array<const PageLayout*, BandKindCount> BandKinds;

// What a band stands for on its page: the digits by their place in the
// number. The six-band capacitor reads its last band with the digit table,
// but that band is its temperature coefficient, no part of the value.
enum class BandMeaning {
    Digit1,
    Digit2,
    Digit3,
    Multiplier,
    Tolerance,
    Voltage,
    TemperatureCoefficient
};
BandMeaning bandMeaning(const PageLayout& page, std::size_t band);

// The layout of a page index, or nullptr when no page has that index
// (the page control reports -1 when no page is active).
const PageLayout* findPage(std::int32_t index);

// The kind of that alias ("r3"), exactly as written; nullptr for none.
const PageLayout* findBandKind(std::string_view alias);

// The fixed caption a result text starts with ("Tölerans (%) : ", ...).
std::string_view resultCaption(Result result, ComponentKind kind);

// What a result label of the window's pages shows before anything is
// calculated.
std::string_view idleCaption(Result result, ComponentKind kind);

} // namespace telvino
