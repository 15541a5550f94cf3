// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The drawings of the five component pictures and of the application icon.
// The committed JPEGs are made from this code (telvino-draw-pictures), and the
// window paints its live band preview with the same regions and shading, so
// where a band is and how it looks lives here and nowhere else.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <span>

class QPainter;

namespace telvino::artwork {

// Background of every picture: the light grey of a Fusion/Windows button face,
// so the pictures sit seamlessly on the page.
inline constexpr QRgb ButtonFace = 0xFFF0F0F0;

enum class Component { Resistor, Capacitor };

// Metallic gives gold and silver their sheen; everything else is Plain.
enum class BandFinish { Plain, Metallic };

struct BandLook {
    QRgb colour;
    BandFinish finish;
};

struct Band {
    // Whole pixels of the picture that the band covers. paintBand() touches
    // these pixels and no others.
    QRect rect;
    // Where the band's leader line meets the picture's left edge.
    QPoint leaderEnd;
    // The colour the stored picture shows.
    BandLook stored;
};

struct Picture {
    const char* name; // "resistor4" .. "capacitor6", also the file name
    Component component;
    QSize size;
    std::span<const Band> bands; // band 1 ("1. Renk") first, top to bottom
};

inline constexpr int PictureCount = 5;

// All five pictures, index 0..4: the pictures of the pages in page order.
std::span<const Picture> pictures();

// nullptr when index is not 0..4.
const Picture* picture(int index);

// The stored look of a picture, Format_RGB32; a null image for an unknown index.
QImage render(int picture);

// Paints band `band` (0-based, top to bottom) of picture `picture` in `colour`,
// shaded like the rest of the drawing. The painter must paint in picture pixel
// coordinates (e.g. on a copy of the decoded picture). Unknown picture or band
// indices paint nothing.
void paintBand(QPainter& painter, int picture, int band, const QColor& colour, BandFinish finish);

inline constexpr int IconSize = 32;
inline constexpr int IconColours = 16;

// The application icon: IconSize square, Format_Indexed8 with a colour table
// of exactly IconColours entries; entry 0 is fully transparent.
QImage renderIcon();

// The layout of the committed icon file, which the drawing program writes and
// the program reads: the directory with its one entry, then that entry's
// BITMAPINFOHEADER, the palette, the 4-bit colour rows and the 1-bit AND mask
// rows (both bottom-up, each row padded to four bytes).
namespace ico {
inline constexpr std::size_t DirectoryBytes = 6 + 16;
inline constexpr std::size_t InfoBytes = 40;
inline constexpr std::size_t PaletteBytes = IconColours * 4;
inline constexpr std::size_t ColourStride = (IconSize * 4 + 31) / 32 * 4;
inline constexpr std::size_t MaskStride = (IconSize + 31) / 32 * 4;
inline constexpr std::size_t ImageBytes
    = InfoBytes + PaletteBytes + (ColourStride + MaskStride) * IconSize;
} // namespace ico

} // namespace telvino::artwork
