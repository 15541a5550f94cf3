// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Failure.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace telvino::cli {

enum class Action { Calculate, List, Help, Version };

// An argument that is not an option or an option's value, in command-line
// order, with its 1-based position.
struct Positional {
    std::size_t argument;
    std::string_view text;
};

// What the command line asks for. Every text is a view into the arguments.
struct Request {
    Action action = Action::Calculate;
    std::optional<std::string_view> separator;
    std::optional<Positional> listPage;
    std::vector<Positional> positionals;
};

// Reads the arguments after the program name: options anywhere (GNU style:
// long options may be abbreviated, take their value after "=" or as the next
// argument; "--" ends the options), everything else in order as positionals.
// The first problem met wins; --help and --version end the reading. Every
// argument is first checked to be valid UTF-8 of at most MaxArgumentBytes.
std::optional<Failure> parseArguments(std::span<const std::string_view> args, Request& request);

// Pages are named by their one-digit index only: "+1", " 1", "01" or "1.0"
// are refused rather than guessed at.
const PageLayout* parsePage(std::string_view text);

} // namespace telvino::cli
