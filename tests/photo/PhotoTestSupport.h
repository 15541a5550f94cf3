// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Inputs for the photo reader's tests: small images encoded every way a
// photo may come (baseline, progressive, grey and CMYK JPEG; PNG of any
// depth, palette, interlaced) and files patched to claim other sizes.

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace telvino::phototest {

using Bytes = std::vector<std::uint8_t>;

// Smooth colour ramps with a few hard edges: every channel and level used.
QImage patternImage(int width, int height);

Bytes jpegOf(const QImage& image, int quality);
Bytes progressiveJpegOf(const QImage& image, int quality);
Bytes cmykJpegOf(int width, int height);
Bytes pngOf(const QImage& image);
Bytes interlacedPngOf(const QImage& image);

// Offset of a PNG chunk's length field; the file's size when it has none.
std::size_t findChunk(const Bytes& png, const char* type);

// The same stream claiming other dimensions (the CRC of a PNG's header made
// right again, so that only the size is wrong).
Bytes pngWithSize(Bytes png, std::uint32_t width, std::uint32_t height);
Bytes jpegWithSize(Bytes jpeg, unsigned width, unsigned height);

Bytes toBytes(const QByteArray& bytes);

// Colours of the vocabulary by their Turkish names, space-separated, for
// comparing readings in a failure message ("?" for an index past the names).
std::string names(const std::vector<std::uint8_t>& bands);

} // namespace telvino::phototest
