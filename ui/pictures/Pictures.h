// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The committed pictures and icon, built into the program (no resource
// system, nothing to initialise at run time) and decoded on request.

#include <QImage>
#include <QString>

#include <span>

namespace telvino::pictures {

// The JPEG bytes of picture index 0..4 (Image1..Image5); empty for any other
// index.
std::span<const unsigned char> embeddedJpeg(int index);

// Picture index 0..4 decoded to its natural size. On any failure, an unknown
// index included, prints one warning and returns a null image, so the page
// shows an empty box and the program carries on.
QImage embeddedPicture(int index);

// Decodes `data`; on failure warns "telvino: picture <name> could not be
// decoded: <reason>" and returns a null image.
QImage decodeOrWarn(std::span<const unsigned char> data, const QString &name);

// The application icon (32 × 32, 16 colours): the committed PNG's bytes and
// the decoded image (null, with a warning, if it cannot be read).
std::span<const unsigned char> iconPng();
QImage applicationIcon();

} // namespace telvino::pictures
