// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Implemented by the EmbeddedFiles.cpp that the build writes from the
// committed files (see EmbedFiles.cmake).

#include <span>

namespace telvino::pictures::detail {

struct EmbeddedFile {
    const char* name; // file name without directory, e.g. "resistor4.jpg"
    std::span<const unsigned char> bytes;
};

std::span<const EmbeddedFile> embeddedFiles();

} // namespace telvino::pictures::detail
