// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace telvino {

// What a band stands for. Each role has its own table; the temperature
// coefficient band of the six-band capacitor reuses the digit table, while
// the six-band resistor's says ppm/K.
enum class BandRole {
    Digit,
    ResistorMultiplier,
    ResistorTolerance,
    CapacitorMultiplier,
    CapacitorTolerance,
    WorkingVoltage,
    TemperatureCoefficient,
    InductorMultiplier,
    InductorTolerance,
};

// Values are held in ohms, picofarads and microhenries, the units the
// colour codes count in.
enum class ComponentKind { Resistor, Capacitor, Inductor };

// The twelve colours of the code, in its order. A colour travels through the
// program as one of these; its Turkish name is looked up where it is shown
// or read.
enum class Colour : std::uint8_t {
    Black,
    Brown,
    Red,
    Orange,
    Yellow,
    Green,
    Blue,
    Violet,
    Grey,
    White,
    Gold,
    Silver,
};

inline constexpr std::size_t ColourCount = 12;

constexpr std::size_t indexOf(Colour colour)
{
    return static_cast<std::size_t>(colour);
}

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

// Indexed by Colour.
inline constexpr std::array<std::string_view, ColourCount> ColourNames{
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

constexpr std::string_view colourName(Colour colour)
{
    return ColourNames[indexOf(colour)];
}

// The colour whose name is exactly `name`; nothing is trimmed or folded.
std::optional<Colour> colourNamed(std::string_view name);

template <typename T>
struct ColourEntry {
    Colour colour;
    T value;
};

using DigitEntry = ColourEntry<std::int32_t>;
using FactorEntry = ColourEntry<double>;

inline constexpr std::array<DigitEntry, 10> DigitColours{{
    {Colour::Black, 0},
    {Colour::Brown, 1},
    {Colour::Red, 2},
    {Colour::Orange, 3},
    {Colour::Yellow, 4},
    {Colour::Green, 5},
    {Colour::Blue, 6},
    {Colour::Violet, 7},
    {Colour::Grey, 8},
    {Colour::White, 9},
}};

// Factors take the significant number to ohms.
inline constexpr std::array<FactorEntry, 10> ResistorMultipliers{{
    {Colour::Black, 1.0},
    {Colour::Brown, 10.0},
    {Colour::Red, 100.0},
    {Colour::Orange, 1000.0},
    {Colour::Yellow, 10000.0},
    {Colour::Green, 100000.0},
    {Colour::Blue, 1000000.0},
    {Colour::Violet, 10000000.0},
    {Colour::Gold, 0.1},
    {Colour::Silver, 0.01},
}};

// Percent.
inline constexpr std::array<FactorEntry, 8> ResistorTolerances{{
    {Colour::Brown, 1.0},
    {Colour::Red, 2.0},
    {Colour::Green, 0.5},
    {Colour::Blue, 0.25},
    {Colour::Violet, 0.1},
    {Colour::Grey, 0.05},
    {Colour::Gold, 5.0},
    {Colour::Silver, 10.0},
}};

// Factors take the significant number to picofarads.
inline constexpr std::array<FactorEntry, 8> CapacitorMultipliers{{
    {Colour::Black, 1.0},
    {Colour::Brown, 10.0},
    {Colour::Red, 100.0},
    {Colour::Orange, 1000.0},
    {Colour::Yellow, 10000.0},
    {Colour::Green, 100000.0},
    {Colour::Blue, 1000000.0},
    {Colour::Gold, 0.1},
}};

// Percent. Black is the ±20 % of the capacitor colour code.
inline constexpr std::array<FactorEntry, 5> CapacitorTolerances{{
    {Colour::Black, 20.0},
    {Colour::Brown, 1.0},
    {Colour::Red, 2.0},
    {Colour::Green, 5.0},
    {Colour::White, 10.0},
}};

// Volts.
inline constexpr std::array<FactorEntry, 4> WorkingVoltages{{
    {Colour::Brown, 100.0},
    {Colour::Red, 250.0},
    {Colour::Yellow, 400.0},
    {Colour::Blue, 630.0},
}};

// ppm/K, the last band of a six-band resistor. Black, green and grey come
// from the newer colour cards; the others are on every maker's.
inline constexpr std::array<FactorEntry, 9> TemperatureCoefficients{{
    {Colour::Black, 250.0},
    {Colour::Brown, 100.0},
    {Colour::Red, 50.0},
    {Colour::Orange, 15.0},
    {Colour::Yellow, 25.0},
    {Colour::Green, 20.0},
    {Colour::Blue, 10.0},
    {Colour::Violet, 5.0},
    {Colour::Grey, 1.0},
}};

// Factors take the significant number to microhenries.
inline constexpr std::array<FactorEntry, 7> InductorMultipliers{{
    {Colour::Black, 1.0},
    {Colour::Brown, 10.0},
    {Colour::Red, 100.0},
    {Colour::Orange, 1000.0},
    {Colour::Yellow, 10000.0},
    {Colour::Gold, 0.1},
    {Colour::Silver, 0.01},
}};

// Percent. A moulded inductor without this band is ±20 %.
inline constexpr std::array<FactorEntry, 2> InductorTolerances{{
    {Colour::Gold, 5.0},
    {Colour::Silver, 10.0},
}};

// The blank first entry of every drop-down means "no colour chosen". The
// resistor pages were designed with a single space there and the capacitor
// pages with an empty string; the two are kept because the window shows
// them and neither matches a colour name. Inductors take the empty one.
constexpr std::string_view blankEntry(ComponentKind kind)
{
    return kind == ComponentKind::Resistor ? std::string_view(" ") : std::string_view();
}

// How many band roles and component kinds there are, for tables indexed by them.
inline constexpr std::size_t BandRoleCount = 9;
inline constexpr std::size_t ComponentKindCount = 3;

constexpr std::size_t indexOf(BandRole role)
{
    return static_cast<std::size_t>(role);
}

constexpr std::size_t indexOf(ComponentKind kind)
{
    return static_cast<std::size_t>(kind);
}

// The colours a role's table holds, in table order.
std::span<const Colour> roleColours(BandRole role);

// Number of drop-down entries for a role: the blank entry plus the colours.
inline std::size_t itemCount(BandRole role)
{
    return roleColours(role).size() + 1;
}

// The most entries any drop-down has.
inline constexpr std::size_t MaxItemCount = 11;

// Entry `index` of a role's drop-down (0 is the blank entry); nullopt past the end.
std::optional<std::string_view> itemText(BandRole role, ComponentKind kind, std::size_t index);

// The colour entry `index` of a role's drop-down stands for; nullopt for
// the blank entry and past the end.
std::optional<Colour> itemColour(BandRole role, std::size_t index);

// The entry of a role's drop-down that holds `colour`; nullopt when the
// role's table does not offer it.
std::optional<std::size_t> entryOf(BandRole role, Colour colour);

// The colour of a role's table whose name is exactly `text`, as a drop-down
// entry is read back: case-sensitive, nothing trimmed or folded.
std::optional<Colour> roleColour(BandRole role, std::string_view text);

// The table of a role whose values are factors, percent, volts or ppm/K;
// empty for the digit role, whose values are whole digits (DigitColours).
std::span<const FactorEntry> factorTable(BandRole role);

} // namespace telvino
