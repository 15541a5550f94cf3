// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColourTables.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace telvino {

// The CalcState field a band's value goes to.
enum class Field { Digit1, Digit2, Digit3, Multiplier, Tolerance, Voltage };

enum class Result { Value, Tolerance, Voltage, TemperatureCoefficient };

struct BandLayout {
    BandRole role;
    Field field;
};

struct ResultLayout {
    Result result;
};

struct PageLayout {
    std::int32_t index;
    std::string_view tabCaption;
    ComponentKind kind;
    int significantDigits;                 // 2, or 3 when Digit3 is part of the number
    std::span<const BandLayout> bands;     // band order, top to bottom
    std::span<const ResultLayout> results; // in the order they are written
};

inline constexpr std::size_t PageCount = 5;
inline constexpr std::size_t MaxBands = 6;
inline constexpr std::size_t MaxResults = 4;

extern const std::array<PageLayout, PageCount> PageLayouts;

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

// The fixed caption a result text starts with ("Tölerans (%) : ", ...).
std::string_view resultCaption(Result result, ComponentKind kind);

// What a result label shows before anything is calculated.
std::string_view idleCaption(Result result, ComponentKind kind);

} // namespace telvino
