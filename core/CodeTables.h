// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"

#include <array>
#include <optional>
#include <string_view>

namespace telvino {

// The tables of the printed codes, as the makers and distributors publish
// them; where published tables disagree, the choice is the one stated here.
// Letters are the capitals; the readers accept a letter in either case where
// that cannot make it another letter of the same place.

// --- Chip resistors ----------------------------------------------------

// EIA-96: two digits, 01 to 96, are the place of the value in E96
// (StandardSeries), then a letter for the multiplier. H, R and S are read
// the way most makers use them; a few use them otherwise (`makerExponent`),
// which a reading says.
struct Eia96Letter {
    char letter;
    int exponent;
    std::optional<int> makerExponent;
};

inline constexpr std::array<Eia96Letter, 12> Eia96Letters{{
    {'Z', -3, {}},
    {'Y', -2, {}},
    {'R', -2, -1},
    {'X', -1, {}},
    {'S', -1, -2},
    {'A', 0, {}},
    {'B', 1, {}},
    {'H', 1, 7},
    {'C', 2, {}},
    {'D', 3, {}},
    {'E', 4, {}},
    {'F', 5, {}},
}};

// --- The letter-and-digit code (IEC 60062) ------------------------------

// The letter stands where the decimal point is and gives the power of ten:
// of ohms for resistors, of picofarads for capacitors.
struct PointLetter {
    char letter;
    int exponent;
};

inline constexpr std::array<PointLetter, 5> ResistorPointLetters{{
    {'L', -3},
    {'R', 0},
    {'K', 3},
    {'M', 6},
    {'G', 9},
}};

// u is µ, as people type it; µ (U+00B5) and μ (U+03BC) read as u.
inline constexpr std::array<PointLetter, 5> CapacitorPointLetters{{
    {'p', 0},
    {'n', 3},
    {'u', 6},
    {'m', 9},
    {'F', 12},
}};

// Percent, both ways.
struct ToleranceLetter {
    char letter;
    Decimal percent;
};

inline constexpr std::array<ToleranceLetter, 11> ResistorToleranceLetters{{
    {'L', Decimal::of(1, -2)},
    {'P', Decimal::of(2, -2)},
    {'W', Decimal::of(5, -2)},
    {'B', Decimal::of(1, -1)},
    {'C', Decimal::of(25, -2)},
    {'D', Decimal::of(5, -1)},
    {'F', Decimal::of(1)},
    {'G', Decimal::of(2)},
    {'J', Decimal::of(5)},
    {'K', Decimal::of(10)},
    {'M', Decimal::of(20)},
}};

// Percent up and down. B, C and D are picofarads either way on capacitors
// below 10 pF (`belowTenPicofarads`) and percent from 10 pF up; P is
// +100/−0 % here and ±0.02 % on a resistor.
struct CapacitorToleranceLetter {
    char letter;
    Decimal plus;
    Decimal minus;
    std::optional<Decimal> belowTenPicofarads;
};

inline constexpr std::array<CapacitorToleranceLetter, 10> CapacitorToleranceLetters{{
    {'B', Decimal::of(1, -1), Decimal::of(1, -1), Decimal::of(1, -1)},
    {'C', Decimal::of(25, -2), Decimal::of(25, -2), Decimal::of(25, -2)},
    {'D', Decimal::of(5, -1), Decimal::of(5, -1), Decimal::of(5, -1)},
    {'F', Decimal::of(1), Decimal::of(1), {}},
    {'G', Decimal::of(2), Decimal::of(2), {}},
    {'J', Decimal::of(5), Decimal::of(5), {}},
    {'K', Decimal::of(10), Decimal::of(10), {}},
    {'M', Decimal::of(20), Decimal::of(20), {}},
    {'Z', Decimal::of(80), Decimal::of(20), {}},
    {'P', Decimal::of(100), Decimal(), {}},
}};

// --- Capacitor codes -------------------------------------------------

// The third digit of the three-digit code: the power of ten of picofarads.
// 7 is not used.
struct MultiplierDigit {
    char digit;
    int exponent;
};

inline constexpr std::array<MultiplierDigit, 9> CapacitorCodeMultipliers{{
    {'0', 0},
    {'1', 1},
    {'2', 2},
    {'3', 3},
    {'4', 4},
    {'5', 5},
    {'6', 6},
    {'8', -2},
    {'9', -1},
}};

// The EIA voltage codes: a digit for the decade and a letter for the figure.
struct VoltageCode {
    std::string_view code;
    Decimal volts;
};

inline constexpr std::array<VoltageCode, 29> VoltageCodes{{
    {"0E", Decimal::of(25, -1)},
    {"0G", Decimal::of(4)},
    {"0L", Decimal::of(55, -1)},
    {"0J", Decimal::of(63, -1)},
    {"1A", Decimal::of(10)},
    {"1C", Decimal::of(16)},
    {"1D", Decimal::of(20)},
    {"1E", Decimal::of(25)},
    {"1V", Decimal::of(35)},
    {"1G", Decimal::of(40)},
    {"1H", Decimal::of(50)},
    {"1J", Decimal::of(63)},
    {"1K", Decimal::of(80)},
    {"2A", Decimal::of(100)},
    {"2Q", Decimal::of(110)},
    {"2B", Decimal::of(125)},
    {"2C", Decimal::of(160)},
    {"2Z", Decimal::of(180)},
    {"2D", Decimal::of(200)},
    {"2P", Decimal::of(220)},
    {"2E", Decimal::of(250)},
    {"2F", Decimal::of(315)},
    {"2V", Decimal::of(350)},
    {"2G", Decimal::of(400)},
    {"2W", Decimal::of(450)},
    {"2H", Decimal::of(500)},
    {"2J", Decimal::of(630)},
    {"2K", Decimal::of(800)},
    {"3A", Decimal::of(1000)},
}};

// --- Dielectric codes ------------------------------------------------

// Class 2 (X7R): the lowest temperature, the highest, and the largest
// change of capacitance over that range.
struct TemperatureLetter {
    char letter;
    int celsius;
};

inline constexpr std::array<TemperatureLetter, 3> LowTemperatures{{
    {'X', -55},
    {'Y', -30},
    {'Z', 10},
}};

inline constexpr std::array<TemperatureLetter, 7> HighTemperatures{{
    {'2', 45},
    {'4', 65},
    {'5', 85},
    {'6', 105},
    {'7', 125},
    {'8', 150},
    {'9', 200},
}};

// Percent up and down.
struct ChangeLetter {
    char letter;
    Decimal plus;
    Decimal minus;
};

inline constexpr std::array<ChangeLetter, 12> CapacitanceChanges{{
    {'A', Decimal::of(1), Decimal::of(1)},
    {'B', Decimal::of(15, -1), Decimal::of(15, -1)},
    {'C', Decimal::of(22, -1), Decimal::of(22, -1)},
    {'D', Decimal::of(33, -1), Decimal::of(33, -1)},
    {'E', Decimal::of(47, -1), Decimal::of(47, -1)},
    {'F', Decimal::of(75, -1), Decimal::of(75, -1)},
    {'P', Decimal::of(10), Decimal::of(10)},
    {'R', Decimal::of(15), Decimal::of(15)},
    {'S', Decimal::of(22), Decimal::of(22)},
    {'T', Decimal::of(22), Decimal::of(33)},
    {'U', Decimal::of(22), Decimal::of(56)},
    {'V', Decimal::of(22), Decimal::of(82)},
}};

// Class 1 (C0G): the figure of the temperature coefficient, a digit for
// its multiplier (negative for 0 to 4), and a letter for its tolerance.
// NP0 is C0G's other name.
struct FigureLetter {
    char letter;
    Decimal figure;
};

inline constexpr std::array<FigureLetter, 11> CoefficientFigures{{
    {'C', Decimal()},
    {'B', Decimal::of(3, -1)},
    {'L', Decimal::of(8, -1)},
    {'A', Decimal::of(9, -1)},
    {'M', Decimal::of(1)},
    {'P', Decimal::of(15, -1)},
    {'R', Decimal::of(22, -1)},
    {'S', Decimal::of(33, -1)},
    {'T', Decimal::of(47, -1)},
    {'V', Decimal::of(56, -1)},
    {'U', Decimal::of(75, -1)},
}};

struct CoefficientMultiplier {
    char digit;
    bool negative;
    int exponent;
};

inline constexpr std::array<CoefficientMultiplier, 10> CoefficientMultipliers{{
    {'0', true, 0},
    {'1', true, 1},
    {'2', true, 2},
    {'3', true, 3},
    {'4', true, 4},
    {'5', false, 0},
    {'6', false, 1},
    {'7', false, 2},
    {'8', false, 3},
    {'9', false, 4},
}};

// ppm/K, both ways.
struct CoefficientTolerance {
    char letter;
    Decimal ppm;
};

inline constexpr std::array<CoefficientTolerance, 7> CoefficientTolerances{{
    {'G', Decimal::of(30)},
    {'H', Decimal::of(60)},
    {'J', Decimal::of(120)},
    {'K', Decimal::of(250)},
    {'L', Decimal::of(500)},
    {'M', Decimal::of(1000)},
    {'N', Decimal::of(2500)},
}};

} // namespace telvino
