// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExactTables.h"

#include <algorithm>
#include <array>
#include <vector>

namespace telvino {
namespace {

// Turns the colour tables into exact decimals and looks them up by role. The first lookup builds
// the tables of all roles at once, each in table order and sorted by value, and later lookups
// return views into that one shared set. The compile-time checks below guard what the lookups rest
// on: a role's number is its index, and no value repeats within a table.
constexpr BandRole Roles[] = {
    BandRole::Digit,
    BandRole::ResistorMultiplier,
    BandRole::ResistorTolerance,
    BandRole::CapacitorMultiplier,
    BandRole::CapacitorTolerance,
    BandRole::WorkingVoltage,
    BandRole::TemperatureCoefficient,
    BandRole::InductorMultiplier,
    BandRole::InductorTolerance,
};
constexpr std::size_t RoleCount = std::size(Roles);
static_assert(RoleCount == BandRoleCount);

// Roles[i] is the role numbered i, so a role indexes its tables directly.
constexpr bool rolesInOrder()
{
    for (std::size_t i = 0; i < RoleCount; ++i)
        if (static_cast<std::size_t>(Roles[i]) != i)
            return false;
    return true;
}
static_assert(rolesInOrder());

// No table gives two colours one value: a value names one colour, and
// the tables have one ascending order.
template <typename Entries>
constexpr bool distinctValues(const Entries& entries)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (entries[i].value == entries[j].value)
                return false;
    return true;
}
// Checked while compiling, so a new entry that repeats a value of its own table stops the build.
static_assert(distinctValues(DigitColours) && distinctValues(ResistorMultipliers)
    && distinctValues(ResistorTolerances) && distinctValues(CapacitorMultipliers)
    && distinctValues(CapacitorTolerances) && distinctValues(WorkingVoltages)
    && distinctValues(TemperatureCoefficients) && distinctValues(InductorMultipliers)
    && distinctValues(InductorTolerances));

struct RoleTables {
    std::vector<ExactEntry> inOrder;
    std::vector<ExactEntry> ascending;
};

RoleTables build(BandRole role)
{
    RoleTables tables;
    if (role == BandRole::Digit) {
        for (const auto& entry : DigitColours)
            tables.inOrder.push_back(
                {entry.colour, Decimal::of(static_cast<std::uint64_t>(entry.value))});
    } else {
        // The result of fromDouble is dereferenced without a test, so each value in a factor table
        // must be one it can convert.
        for (const auto& entry : factorTable(role)) // no factor is negative
            tables.inOrder.push_back({entry.colour, *Decimal::fromDouble(entry.value)});
    }
    tables.ascending = tables.inOrder;
    // The values of a table are distinct, so this order is unique and needs no stable sort.
    std::ranges::sort(tables.ascending, {}, &ExactEntry::value);
    return tables;
}

const RoleTables& tablesOf(BandRole role)
{
    // A function-local static is initialised once, even when threads make the first call together.
    // Nothing changes it afterwards, so the spans handed out keep pointing at valid entries.
    static const std::array<RoleTables, RoleCount> all = [] {
        std::array<RoleTables, RoleCount> tables;
        for (std::size_t i = 0; i < RoleCount; ++i)
            tables[i] = build(Roles[i]);
        return tables;
    }();
    return all[static_cast<std::size_t>(role)];
}

} // namespace

std::span<const ExactEntry> exactTable(BandRole role)
{
    return tablesOf(role).inOrder;
}

std::span<const ExactEntry> exactTableAscending(BandRole role)
{
    return tablesOf(role).ascending;
}

std::optional<Decimal> exactValue(BandRole role, Colour colour)
{
    for (const auto& entry : exactTable(role))
        if (entry.colour == colour)
            return entry.value;
    return std::nullopt;
}

} // namespace telvino
