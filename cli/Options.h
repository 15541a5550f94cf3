// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Failure.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace telvino::cli {

// Calculate, Json and Details read a page's colours; Encode a page's values.
// Code and CodeJson read a printed code, Codes gives a value's codes.
// Photo, PhotoJson and PhotoDetails read a resistor's bands from a photo.
enum class Action {
    Calculate,
    Json,
    Details,
    Encode,
    List,
    Code,
    CodeJson,
    Codes,
    Photo,
    PhotoJson,
    PhotoDetails,
    Help,
    Version
};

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
    std::optional<Positional> code;     // --code TEXT
    std::optional<Positional> partKind; // --as KIND
    std::optional<Positional> photo;    // --photo FILE
    std::vector<Positional> positionals;
};

// Reads the arguments after the program name: options anywhere (GNU style:
// long options may be abbreviated, take their value after "=" or as the next
// argument; "--" ends the options), everything else in order as positionals.
// The first problem met wins; --help and --version end the reading. Every
// argument is first checked to be valid UTF-8 of at most MaxArgumentBytes.
// At most one of --json, --details, --encode, --list, --code, --codes and
// --photo is given, except that --json goes with --code or --photo and
// --details with --photo.
std::optional<Failure> parseArguments(std::span<const std::string_view> args, Request& request);

} // namespace telvino::cli
