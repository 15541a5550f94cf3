// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// JPEG decoding with libjpeg, called directly. libjpeg's own error handler
// ends the process; here every failure, and every warning libjpeg would only
// print, comes back as a value.

#include <QImage>
#include <QString>

#include <cstddef>
#include <optional>
#include <span>

namespace telvino {

enum class JpegError {
    Empty,       // no bytes at all
    NotJpeg,     // does not start like a JPEG stream
    Truncated,   // the stream ends before the image does
    Corrupt,     // malformed markers, tables or entropy-coded data
    TooLarge,    // dimensions beyond MaxJpegSide / MaxJpegPixels
    Unsupported, // a valid stream this decoder does not handle (e.g. CMYK)
    OutOfMemory,
};

// Larger images are refused before anything is allocated for them.
inline constexpr unsigned MaxJpegSide = 4096;
inline constexpr unsigned long long MaxJpegPixels = 4096ULL * 4096ULL;

struct JpegFailure {
    JpegError error;
    QString message; // libjpeg's own text where it gave one
};

struct JpegDecodeResult {
    QImage image; // Format_RGB32; null when failure is set
    std::optional<JpegFailure> failure;

    bool ok() const { return !failure.has_value(); }
};

// Decodes a baseline or progressive JPEG stream (YCbCr, RGB or grayscale).
JpegDecodeResult decodeJpeg(std::span<const unsigned char> data);

// Short English description of an error, for log lines.
QString jpegErrorText(JpegError error);

} // namespace telvino
