// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace telvino::cli {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;  // the output could not be written, or memory ran out
inline constexpr int ExitBadInput = 2; // the arguments were wrong; nothing was printed
inline constexpr int ExitDeclined = 3; // --photo: the photo holds no reading the reader is sure of

// The whole command line: `args` are the arguments after the program name,
// `localeSeparator` the decimal separator of the environment's locale (an
// empty or unusable one means "."). What belongs on standard output is
// appended to `out`, messages to `err`; `out` stays empty unless the status
// is ExitSuccess, or ExitDeclined with --json (the object that says why). Throws nothing and keeps no state between calls.
int runCli(std::span<const std::string_view> args, std::string_view localeSeparator,
    std::string& out, std::string& err);

// The separator used when none is given on the command line: the locale's
// when it is one to eight bytes of valid UTF-8 without control characters,
// "." otherwise.
std::string_view effectiveLocaleSeparator(std::string_view localeSeparator);

} // namespace telvino::cli
