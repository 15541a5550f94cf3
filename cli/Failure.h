// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PageLayouts.h"

#include <cstddef>
#include <string_view>

namespace telvino::cli {

// Everything the command line refuses; Texts.cpp gives each its words.
enum class Problem {
    ArgumentTooLong,
    ArgumentNotUtf8,
    UnknownOption,
    MissingValue,
    RepeatedOption,
    SeparatorEmpty,
    SeparatorTooLong,
    SeparatorControl,
    NoPage,
    UnknownPage,
    ListWithColours,
    WrongColourCount,
    BlankColour,
    ColourNotOffered,
};

struct Failure {
    Problem problem;
    std::size_t argument = 0; // 1-based position on the command line
    std::string_view text{};  // the argument, option or value at fault
    const PageLayout* page = nullptr;
    std::size_t band = 0;  // 0-based
    std::size_t given = 0; // number of colours given
};

} // namespace telvino::cli
