// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColourTables.h"
#include "Decimal.h"

#include <optional>
#include <span>
#include <string_view>

namespace telvino {

// The colour tables with their values as the decimals they were written as
// (0.1, not the double nearest to it), recovered from the tables
// themselves, so the tables stay the one place that holds them.
struct ExactEntry {
    Colour colour;
    Decimal value;
};

// A role's entries in table (drop-down) order.
std::span<const ExactEntry> exactTable(BandRole role);

// The same entries from the smallest value to the largest.
std::span<const ExactEntry> exactTableAscending(BandRole role);

// The value `colour` stands for in `role`: a digit, a factor, percent or
// volts; nullopt when the role's table does not offer that colour.
std::optional<Decimal> exactValue(BandRole role, Colour colour);

} // namespace telvino
