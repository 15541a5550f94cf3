// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace telvino::cli {

// Longer arguments are refused before anything else looks at them.
inline constexpr std::size_t MaxArgumentBytes = 256;
// A decimal separator is one character, at most four bytes in UTF-8; a
// little room is left for separators written as two characters.
inline constexpr std::size_t MaxSeparatorBytes = 8;

} // namespace telvino::cli
