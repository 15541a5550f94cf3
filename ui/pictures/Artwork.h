// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The drawings of the five component pictures and of the application icon.
// The committed JPEGs are made from this code (telvino-draw-pictures), and the
// window paints its live band preview with the same regions and shading, so
// where a band is and how it looks lives here and nowhere else.

#include "ColourTables.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <optional>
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

// How a colour of the code is painted: the one shade of each, in the
// stored pictures, the live picture and the drop-downs' swatches alike.
BandLook bandLook(Colour colour);

struct Band {
    // Whole pixels of the picture that the band covers. paintBand() touches
    // these pixels and no others (at a scale, the device pixels they round to).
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

// What a picture is drawn on, and how finely. The defaults give the stored
// look, the one the committed JPEGs show.
struct Surface {
    QColor background = QColor(ButtonFace);
    // The page's text colour. The leader lines are drawn in it, softened
    // towards the background as the stored dark grey is black on the face.
    QColor text = QColor(Qt::black);
    // Device pixels per picture pixel: a screen's device pixel ratio.
    qreal scale = 1.0;
};

// A picture drawn on `surface`, Format_RGB32: picture size × scale (rounded
// up) device pixels, with that device pixel ratio, so that it is drawn at
// one picture pixel per device-independent pixel. The default is the stored
// look. A null image for an unknown index.
QImage render(int picture, const Surface& surface = {});

// The parts of a drawing: the component (body, outline, wires, bands) and
// the leader lines that run from its bands to the left edge.
enum class Part { Component, Leaders };

// How much `part` of a picture hides what it is drawn on, per device pixel
// at `scale`, Format_Alpha8: 255 where it is opaque, 0 where the background
// shows unchanged, in between along antialiased edges and the outline.
QImage opacity(int picture, Part part, qreal scale = 1.0);

// True when `surface` is, to within what no eye can tell, the one the stored
// pictures were drawn for, so that a stored picture can be shown as it is.
bool suitsStoredLook(const Surface& surface);

// What a page shows of picture `picture` on `surface`, given `stored`, its
// decoded JPEG. At scale 1: `stored` itself where suitsStoredLook(), else
// `stored` moved onto the surface (the pixels the component covers wholly
// as stored; background, edges and leader lines drawn anew). At any other
// scale: drawn anew, as render() does. Null when `stored` is null.
QImage onSurface(int picture, const QImage& stored, const Surface& surface);

// Paints band `band` (0-based, top to bottom) of picture `picture` in `colour`,
// shaded like the rest of the drawing. The painter must paint in picture pixel
// coordinates: on a copy of the decoded picture, or of a render at any scale
// (whose device pixel ratio makes the painter do so). At a scale the band's
// edges are moved onto the nearest device pixel edges, the same in render(),
// so a band painted again covers exactly the pixels of the band it replaces.
// Unknown picture or band indices paint nothing.
void paintBand(QPainter& painter, int picture, int band, const QColor& colour, BandFinish finish);

// The kinds without a stored picture (three- and six-band resistors, moulded
// inductors) are drawn as the resistor pictures are, with as many bands as
// they have: band 1 on the upper cap, the last apart near the lower one.
enum class Body { Resistor, Inductor };

// The size of such a drawing with `bands` bands (3 to 6), in picture pixels.
QSize axialSize(std::size_t bands);

// The drawing on `surface`, at its scale like render() but
// Format_ARGB32_Premultiplied, so that a transparent background lets it sit
// on whatever a dialog paints; each band in its colour, a band without one
// showing the body. No leader lines: it stands beside no band rows. Null for
// fewer than 3 or more than 6 bands.
QImage renderAxial(
    Body body, std::span<const std::optional<Colour>> bands, const Surface& surface = {});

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
