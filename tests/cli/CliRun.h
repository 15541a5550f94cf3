// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One in-process run of the command line, as the tests of this folder make it.

#include "Cli.h"

#include <string>
#include <string_view>
#include <vector>

struct CliRun {
    // Compared with the numbers themselves: scripts rely on 0, 1 and 2, so
    // a test against the constants would pass whatever they were set to.
    int status;
    std::string out;
    std::string err;
};

inline CliRun run(const std::vector<std::string_view>& args, std::string_view localeSeparator = ".")
{
    CliRun r;
    r.status = telvino::cli::runCli(args, localeSeparator, r.out, r.err);
    return r;
}

// The lines of a text that ends in a line break.
inline std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> result;
    while (!text.empty()) {
        const auto end = text.find('\n');
        result.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return result;
}
