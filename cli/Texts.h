// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Failure.h"

#include <string>
#include <string_view>

namespace telvino::cli {

inline constexpr std::string_view ProgramName = "telvino-cli";

// The message for a refused command line, one line or two, ending in a
// line break; every argument in it is quoted safely. Values in it (the
// nearest ones a page shows, say) are written with `separator`.
std::string describe(const Failure& failure, std::string_view separator = ".");

// What stderr says when the photo reader declines `path`: the file and
// why, one line.
std::string describeDecline(std::string_view path, photo::Failure reason);

std::string helpText();
std::string versionText();

// The colours each band of the page accepts, in drop-down order.
std::string listText(const PageLayout& page);

} // namespace telvino::cli
