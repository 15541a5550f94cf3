// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourTables.h"

namespace telvino {
namespace {

template <typename Entries>
constexpr auto namesOf(const Entries& entries)
{
    std::array<std::string_view, std::tuple_size_v<Entries>> names{};
    for (std::size_t i = 0; i < entries.size(); ++i)
        names[i] = entries[i].name;
    return names;
}

constexpr auto DigitNames = namesOf(DigitColours);
constexpr auto ResistorMultiplierNames = namesOf(ResistorMultipliers);
constexpr auto ResistorToleranceNames = namesOf(ResistorTolerances);
constexpr auto CapacitorMultiplierNames = namesOf(CapacitorMultipliers);
constexpr auto CapacitorToleranceNames = namesOf(CapacitorTolerances);
constexpr auto WorkingVoltageNames = namesOf(WorkingVoltages);

template <typename T>
std::optional<T> find(std::span<const ColourEntry<T>> table, std::string_view text)
{
    for (const auto& entry : table)
        if (entry.name == text)
            return entry.value;
    return std::nullopt;
}

std::span<const FactorEntry> factorTable(BandRole role)
{
    switch (role) {
    case BandRole::ResistorMultiplier: return ResistorMultipliers;
    case BandRole::ResistorTolerance: return ResistorTolerances;
    case BandRole::CapacitorMultiplier: return CapacitorMultipliers;
    case BandRole::CapacitorTolerance: return CapacitorTolerances;
    case BandRole::WorkingVoltage: return WorkingVoltages;
    case BandRole::Digit: break;
    }
    return {};
}

} // namespace

std::span<const std::string_view> roleColours(BandRole role)
{
    switch (role) {
    case BandRole::Digit: return DigitNames;
    case BandRole::ResistorMultiplier: return ResistorMultiplierNames;
    case BandRole::ResistorTolerance: return ResistorToleranceNames;
    case BandRole::CapacitorMultiplier: return CapacitorMultiplierNames;
    case BandRole::CapacitorTolerance: return CapacitorToleranceNames;
    case BandRole::WorkingVoltage: return WorkingVoltageNames;
    }
    return {};
}

std::optional<std::string_view> itemText(BandRole role, ComponentKind kind, std::size_t index)
{
    if (index == 0)
        return blankEntry(kind);
    const auto names = roleColours(role);
    if (index > names.size())
        return std::nullopt;
    return names[index - 1];
}

std::optional<std::int32_t> lookupDigit(std::string_view text)
{
    return find<std::int32_t>(DigitColours, text);
}

std::optional<double> lookupFactor(BandRole role, std::string_view text)
{
    return find<double>(factorTable(role), text);
}

} // namespace telvino
