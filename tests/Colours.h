// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Colours in tests: written as the Turkish names a person reads, and
// printed as them when an assertion fails.

#include "ColourTables.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

namespace telvino {

inline void PrintTo(Colour colour, std::ostream* out)
{
    *out << colourName(colour);
}

} // namespace telvino

namespace colours {

// The colours of exactly these names; a name that is no colour fails the
// test that wrote it.
inline std::vector<telvino::Colour> named(std::span<const std::string_view> names)
{
    std::vector<telvino::Colour> colours;
    for (const auto name : names) {
        const auto colour = telvino::colourNamed(name);
        EXPECT_TRUE(colour) << '"' << name << "\" is no colour name";
        if (colour)
            colours.push_back(*colour);
    }
    return colours;
}

inline std::vector<telvino::Colour> named(std::initializer_list<std::string_view> names)
{
    return named(std::span(names.begin(), names.size()));
}

// The Turkish names of the colours, for comparing with a table of names.
inline std::vector<std::string_view> names(std::span<const telvino::Colour> colours)
{
    std::vector<std::string_view> names;
    for (const auto colour : colours)
        names.push_back(telvino::colourName(colour));
    return names;
}

} // namespace colours
