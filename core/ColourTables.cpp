// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourTables.h"

#include <algorithm>

namespace telvino {
namespace {

// Translates between a band role, its colours and their positions in the drop-down. At compile
// time the colour column of each table is copied, in table order, into a list of its own, and
// roleColours picks the list for a role. The lookups by position and by colour both go through it,
// so they agree on the numbering: 0 is the blank entry and n is the list's element n - 1.
template <typename Entries>
constexpr auto coloursOf(const Entries& entries)
{
    std::array<Colour, std::tuple_size_v<Entries>> colours{};
    for (std::size_t i = 0; i < entries.size(); ++i)
        colours[i] = entries[i].colour;
    return colours;
}

constexpr auto DigitList = coloursOf(DigitColours);
constexpr auto ResistorMultiplierList = coloursOf(ResistorMultipliers);
constexpr auto ResistorToleranceList = coloursOf(ResistorTolerances);
constexpr auto CapacitorMultiplierList = coloursOf(CapacitorMultipliers);
constexpr auto CapacitorToleranceList = coloursOf(CapacitorTolerances);
constexpr auto WorkingVoltageList = coloursOf(WorkingVoltages);
constexpr auto TemperatureCoefficientList = coloursOf(TemperatureCoefficients);
constexpr auto InductorMultiplierList = coloursOf(InductorMultipliers);
constexpr auto InductorToleranceList = coloursOf(InductorTolerances);

constexpr std::size_t largestList()
{
    return std::max({DigitList.size(), ResistorMultiplierList.size(), ResistorToleranceList.size(),
        CapacitorMultiplierList.size(), CapacitorToleranceList.size(), WorkingVoltageList.size(),
        TemperatureCoefficientList.size(), InductorMultiplierList.size(),
        InductorToleranceList.size()});
}
// The extra one is the blank entry. Lengthening the longest table stops the build here until
// MaxItemCount follows.
static_assert(MaxItemCount == largestList() + 1);

} // namespace

std::span<const FactorEntry> factorTable(BandRole role)
{
    switch (role) {
    case BandRole::ResistorMultiplier: return ResistorMultipliers;
    case BandRole::ResistorTolerance: return ResistorTolerances;
    case BandRole::CapacitorMultiplier: return CapacitorMultipliers;
    case BandRole::CapacitorTolerance: return CapacitorTolerances;
    case BandRole::WorkingVoltage: return WorkingVoltages;
    case BandRole::TemperatureCoefficient: return TemperatureCoefficients;
    case BandRole::InductorMultiplier: return InductorMultipliers;
    case BandRole::InductorTolerance: return InductorTolerances;
    // Digit bands have no factor table, so they get the empty span, and callers must allow for
    // that.
    case BandRole::Digit: break;
    }
    return {};
}

std::optional<Colour> colourNamed(std::string_view name)
{
    // The position found is cast straight to Colour, so ColourNames must stay in the order of the
    // enumerator values. The match is exact, case included.
    for (std::size_t i = 0; i < ColourNames.size(); ++i)
        if (ColourNames[i] == name)
            return static_cast<Colour>(i);
    return std::nullopt;
}

// The views point at constants with static storage, so they stay valid for the whole run.
std::span<const Colour> roleColours(BandRole role)
{
    switch (role) {
    case BandRole::Digit: return DigitList;
    case BandRole::ResistorMultiplier: return ResistorMultiplierList;
    case BandRole::ResistorTolerance: return ResistorToleranceList;
    case BandRole::CapacitorMultiplier: return CapacitorMultiplierList;
    case BandRole::CapacitorTolerance: return CapacitorToleranceList;
    case BandRole::WorkingVoltage: return WorkingVoltageList;
    case BandRole::TemperatureCoefficient: return TemperatureCoefficientList;
    case BandRole::InductorMultiplier: return InductorMultiplierList;
    case BandRole::InductorTolerance: return InductorToleranceList;
    }
    return {};
}

std::optional<std::string_view> itemText(BandRole role, ComponentKind kind, std::size_t index)
{
    // The blank entry's text depends on the component kind, not on the role; kind is unused for
    // the colours.
    if (index == 0)
        return blankEntry(kind);
    if (const auto colour = itemColour(role, index))
        return colourName(*colour);
    return std::nullopt;
}

std::optional<Colour> itemColour(BandRole role, std::size_t index)
{
    const auto colours = roleColours(role);
    // An index equal to the size is still valid, being the last colour: with ten colours, 10 gives
    // element 9 and 11 gives nothing. Zero has to be refused before the subtraction, which would
    // wrap around.
    if (index == 0 || index > colours.size())
        return std::nullopt;
    return colours[index - 1];
}

// The inverse of itemColour: a colour found at element 2 gives entry 3, and itemColour turns 3
// back into it.
std::optional<std::size_t> entryOf(BandRole role, Colour colour)
{
    const auto colours = roleColours(role);
    const auto it = std::find(colours.begin(), colours.end(), colour);
    if (it == colours.end())
        return std::nullopt;
    return static_cast<std::size_t>(it - colours.begin()) + 1; // entry 0 is the blank one
}

std::optional<Colour> roleColour(BandRole role, std::string_view text)
{
    const auto colour = colourNamed(text);
    // A known colour name is not enough; the role's own list must hold the colour too.
    if (colour && entryOf(role, *colour))
        return colour;
    return std::nullopt;
}

} // namespace telvino
