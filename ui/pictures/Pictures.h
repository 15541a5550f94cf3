// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The committed pictures and icon, built into the program (no resource
// system, nothing to initialise at run time) and decoded on request.

#include <QImage>
#include <QString>

#include <span>

namespace telvino::pictures {

// The JPEG bytes of picture index 0..4 (the pages' pictures in page order);
// empty for any other index.
std::span<const unsigned char> embeddedJpeg(int index);

// Picture index 0..4 decoded to its natural size. On any failure, an unknown
// index included, prints one warning and returns a null image, so the page
// shows an empty box and the program carries on. All five are decoded on the
// first call, once; decodeEmbeddedPictures() does that ahead of time and may
// be called from any thread.
QImage embeddedPicture(int index);
void decodeEmbeddedPictures();

// Decodes `data`; on failure warns "telvino: picture <name> could not be
// decoded: <reason>" and returns a null image.
QImage decodeOrWarn(std::span<const unsigned char> data, const QString& name);

// The application icon (32 × 32, 16 colours): the committed ICO file's bytes,
// the reading of such a file (a null image unless it is a single-size
// 32 × 32, 4-bit uncompressed entry that fits in the data), and the decoded
// embedded icon (null, with a warning, if it cannot be read). The icon is read
// here rather than by Qt's image readers, which would load every image-format
// plugin at start-up to find one for it.
std::span<const unsigned char> iconFile();
QImage decodeIcon(std::span<const unsigned char> ico);
QImage applicationIcon();

} // namespace telvino::pictures
