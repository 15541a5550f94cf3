// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// JPEG through libjpeg and PNG through libpng, called directly; neither can
// print or end the process, and every failure comes back as a value. Images
// past the pixel limit are refused from their header, before the pixels are
// allocated.

#include "PhotoReader.h"

#include <cstdint>
#include <span>

namespace telvino::photo {

Expected<RgbImage, Decline> decodeImage(
    std::span<const std::uint8_t> data, std::uint64_t maxPixels = MaxPixels);

// The whole file; Unreadable when it cannot be opened or read, TooLarge past
// a size no photo within the pixel limit reaches.
Expected<std::vector<std::uint8_t>, Decline> readWholeFile(const char* path);

} // namespace telvino::photo
