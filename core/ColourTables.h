// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace telvino {

// What a band stands for. Each role has its own table; the temperature
// coefficient band of the six-band capacitor reuses the digit table.
enum class BandRole {
    Digit,
    ResistorMultiplier,
    ResistorTolerance,
    CapacitorMultiplier,
    CapacitorTolerance,
    WorkingVoltage,
};

enum class ComponentKind { Resistor, Capacitor };

template <typename T>
struct ColourEntry {
    std::string_view name;
    T value;
};

using DigitEntry = ColourEntry<std::int32_t>;
using FactorEntry = ColourEntry<double>;

// The twelve colour names, in the order of the colour code. They are the
// drop-down texts and the lookup keys at once, so they are spelt only here.
namespace colour {
inline constexpr std::string_view Black = "Siyah";
inline constexpr std::string_view Brown = "Kahverengi";
inline constexpr std::string_view Red = "Kırmızı";
inline constexpr std::string_view Orange = "Turuncu";
inline constexpr std::string_view Yellow = "Sarı";
inline constexpr std::string_view Green = "Yeşil";
inline constexpr std::string_view Blue = "Mavi";
inline constexpr std::string_view Violet = "Mor";
inline constexpr std::string_view Grey = "Gri";
inline constexpr std::string_view White = "Beyaz";
inline constexpr std::string_view Gold = "Altın";
inline constexpr std::string_view Silver = "Gümüş";
} // namespace colour

inline constexpr std::array<std::string_view, 12> ColourNames{
    colour::Black,
    colour::Brown,
    colour::Red,
    colour::Orange,
    colour::Yellow,
    colour::Green,
    colour::Blue,
    colour::Violet,
    colour::Grey,
    colour::White,
    colour::Gold,
    colour::Silver,
};

inline constexpr std::array<DigitEntry, 10> DigitColours{{
    {colour::Black, 0},
    {colour::Brown, 1},
    {colour::Red, 2},
    {colour::Orange, 3},
    {colour::Yellow, 4},
    {colour::Green, 5},
    {colour::Blue, 6},
    {colour::Violet, 7},
    {colour::Grey, 8},
    {colour::White, 9},
}};

// Factors take the significant number to ohms.
inline constexpr std::array<FactorEntry, 10> ResistorMultipliers{{
    {colour::Black, 1.0},
    {colour::Brown, 10.0},
    {colour::Red, 100.0},
    {colour::Orange, 1000.0},
    {colour::Yellow, 10000.0},
    {colour::Green, 100000.0},
    {colour::Blue, 1000000.0},
    {colour::Violet, 10000000.0},
    {colour::Gold, 0.1},
    {colour::Silver, 0.01},
}};

// Percent.
inline constexpr std::array<FactorEntry, 8> ResistorTolerances{{
    {colour::Brown, 1.0},
    {colour::Red, 2.0},
    {colour::Green, 0.5},
    {colour::Blue, 0.25},
    {colour::Violet, 0.1},
    {colour::Grey, 0.05},
    {colour::Gold, 5.0},
    {colour::Silver, 10.0},
}};

// Factors take the significant number to picofarads.
inline constexpr std::array<FactorEntry, 8> CapacitorMultipliers{{
    {colour::Black, 1.0},
    {colour::Brown, 10.0},
    {colour::Red, 100.0},
    {colour::Orange, 1000.0},
    {colour::Yellow, 10000.0},
    {colour::Green, 100000.0},
    {colour::Blue, 1000000.0},
    {colour::Gold, 0.1},
}};

// Percent. Black is the ±20 % of the capacitor colour code.
inline constexpr std::array<FactorEntry, 5> CapacitorTolerances{{
    {colour::Black, 20.0},
    {colour::Brown, 1.0},
    {colour::Red, 2.0},
    {colour::Green, 5.0},
    {colour::White, 10.0},
}};

// Volts.
inline constexpr std::array<FactorEntry, 4> WorkingVoltages{{
    {colour::Brown, 100.0},
    {colour::Red, 250.0},
    {colour::Yellow, 400.0},
    {colour::Blue, 630.0},
}};

// The blank first entry of every drop-down means "no colour chosen". The
// resistor pages were designed with a single space there and the capacitor
// pages with an empty string; the two are kept because the window shows
// them and neither matches a colour name.
constexpr std::string_view blankEntry(ComponentKind kind)
{
    return kind == ComponentKind::Resistor ? std::string_view(" ") : std::string_view();
}

// The colour names a role's table holds, in table order.
std::span<const std::string_view> roleColours(BandRole role);

// Number of drop-down entries for a role: the blank entry plus the colours.
inline std::size_t itemCount(BandRole role)
{
    return roleColours(role).size() + 1;
}

// Entry `index` of a role's drop-down (0 is the blank entry); nullopt past the end.
std::optional<std::string_view> itemText(BandRole role, ComponentKind kind, std::size_t index);

// Exact, whole-string, case-sensitive lookups; nothing is trimmed or folded.
std::optional<std::int32_t> lookupDigit(std::string_view text);
std::optional<double> lookupFactor(BandRole role, std::string_view text);

} // namespace telvino
