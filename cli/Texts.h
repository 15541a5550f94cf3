// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Failure.h"

#include <string>
#include <string_view>
#include <vector>

namespace telvino::cli {

inline constexpr std::string_view ProgramName = "telvino-cli";

// The message for a refused command line, one line or two, ending in a
// line break; every argument in it is quoted safely. Values in it (the
// nearest ones a page shows, say) are written with `separator`.
std::string describe(const Failure& failure, std::string_view separator = ".");

// What stderr says when the photo reader declines `path`: the file and
// why, one line.
std::string describeDecline(std::string_view path, photo::Failure reason);

// The colours of a part read from a photo, one line per band in reading
// order: the colour's Turkish name first, and after it, for a band in
// doubt, what else it may be ("Altın (uncertain: may be Gümüş)"), so that
// the first word of each line is always the colour.
std::vector<std::string> photoBandLines(const photo::PartReading& part);

// What stderr says when the photo shows `count` more parts than the one
// printed: how many, and that --json lists them; one line.
std::string describeOtherParts(std::string_view path, std::size_t count);

std::string helpText();
std::string versionText();

// The colours each band of the page accepts, in drop-down order.
std::string listText(const PageLayout& page);

} // namespace telvino::cli
