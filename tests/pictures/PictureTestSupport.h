// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers shared by the picture tests: byte handling, a libjpeg encoder
// for streams the committed pictures do not cover, and image comparison.

#include <QImage>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace telvino::testing {

using Bytes = std::vector<unsigned char>;

inline Bytes toBytes(std::span<const unsigned char> s)
{
    return Bytes(s.begin(), s.end());
}

Bytes readFile(const std::string& path);

// Encoding colour models for encodeJpeg().
enum class JpegModel { YCbCr, Rgb, Grayscale, Cmyk, Ycck };

// Encodes `image` (any format; converted as needed) with libjpeg; empty on
// failure.
Bytes encodeJpeg(const QImage& image, JpegModel model, bool progressive = false);

// The first SOFn marker's second byte (0xC0 baseline, 0xC2 progressive, ...).
std::optional<unsigned char> frameMarker(const Bytes& jpeg);

// Offset of the first byte after the SOFn marker (its length field).
std::optional<std::size_t> frameOffset(const Bytes& jpeg);

// Offset of the first byte of entropy-coded data (just after the first SOS).
std::optional<std::size_t> scanDataOffset(const Bytes& jpeg);

struct Difference {
    double mean = 0; // mean absolute difference per channel
    int max = 0;     // largest absolute difference of any channel
};
Difference compare(const QImage& a, const QImage& b);

// Runs `f` and returns what it wrote to the process's stderr (fd 2).
template <typename F>
std::string captureStderr(F&& f);
std::string captureStderrImpl(void (*call)(void*), void* context);

template <typename F>
std::string captureStderr(F&& f)
{
    return captureStderrImpl([](void* c) { (*static_cast<F*>(c))(); }, &f);
}

} // namespace telvino::testing
