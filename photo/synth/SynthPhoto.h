// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Photographs of resistors that were never taken: a 3-D body (cylinder,
// bulging end caps, specular highlight, metal bands that glint) with its
// bands, on paper, a mat or a desk, under a coloured light, seen by a camera
// that rotates, scales, blurs, adds noise and compresses. Everything a
// reader might lean on is drawn from the seed, so that a reader tuned on
// some seeds is measured honestly on others. The same seed gives the same
// photo, bit for bit.
//
// Two styles. The classic one, the default, is what the reader was first
// built on: one part, most of the frame. The scenes are drawn as real
// cameras saw the development photos (bench/photo/real-parts.tsv, measured
// by photo_measure): paints, lights, rims, backgrounds, leads, blur and the
// camera's own processing fitted to those figures, parts small in a large
// frame, several in one photo, some cut off by the frame.

#include "PhotoReader.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telvino::synth {

// The first four are the classic style's; the scenes use all of them.
enum class Background {
    Paper,
    GreyMat,
    GreenMat,
    Wood,
    BlueMat,
    DarkFabric,
    GreyCard,
    Perfboard,
    GridMat,
    Copper,
    Patterned,
    Panel, // backlit, as in a sorting machine
};
// The first three are the classic style's. GreyWhite and the blues are
// metal-film bodies, the rest carbon.
enum class BodyPaint { Beige, LightBlue, DarkBlue, Turquoise, Mint, DarkGreen, GreyWhite };
enum class Framing { Scene, TightCrop };
enum class FileType { Jpeg, Png };

// What the scenes draw (the classic style when none is asked for):
//   Dome       1920 x 1080, one 4-band carbon part small on white paper under
//              a dome light, at any angle, with long leads
//   PhoneCrop  about 1280 x 500, a phone camera's crop of one 4- or 5-band
//              part, beige carbon or blue or grey-white metal film
//   Sorter     640 x 480, one 4-band part on a backlit pale blue-white panel
//              with two bright LED spots
//   Bench      two to eight parts of mixed kinds in any direction, some cut
//              off by the frame, with long bent leads
//   Small      one part small in a large frame
//   RealLike   one of the above, drawn from the seed
enum class Scene { Dome, PhoneCrop, Sorter, Bench, Small, RealLike };

// One part of a photo.
struct PartTruth {
    photo::MarkingKind kind = photo::MarkingKind::R4;
    std::vector<photo::ColourIndex> bands; // reading order, tolerance last
    std::array<QPointF, 4> box;            // the body's corners in the photo
    std::vector<QPointF> bandCentres;      // reading order
    std::vector<double> bandWidths;        // along the axis, pixels, reading order
    QPointF axis;                          // unit vector from the first band's end
    double bodyLength = 0;                 // pixels
    double bodyWidth = 0;
    BodyPaint body = BodyPaint::Beige;
    // Some of the body lies outside the frame; a band is in the frame when
    // its whole width across the body is, with a pixel to spare.
    bool cutOff = false;
    std::vector<bool> bandInFrame; // reading order
};

// What a photo shows, for checking a reading against. The part it is
// itself is its first part, the one a reading is expected to propose.
struct Truth : PartTruth {
    Background background = Background::Paper;
    Framing framing = Framing::Scene;
    std::optional<Scene> scene;   // empty for the classic style
    std::vector<PartTruth> parts; // every part, the first one first
    int width = 0;                // of the photo, pixels
    int height = 0;
};

// Anything left unset is drawn from the seed.
struct Overrides {
    std::optional<photo::MarkingKind> kind;
    std::optional<std::vector<photo::ColourIndex>> bands; // reading order
    std::optional<Background> background;
    std::optional<BodyPaint> body;
    std::optional<Framing> framing;
    std::optional<FileType> fileType;
    std::optional<int> width; // of a scene; a crop is sized by its body
    std::optional<int> height;
    std::optional<double> bodyFraction; // body length / longer side of a scene
    std::optional<double> angleDegrees;
    std::optional<bool> leads;
    // No colour cast, blur, noise or compression artefacts beyond a light
    // touch: for checking one stage at a time.
    bool clean = false;
    // One of the scenes instead of the classic style. Of the fields above
    // a scene heeds kind, bands, body (its first part's), background,
    // fileType, angleDegrees and leads; the rest it draws itself.
    std::optional<Scene> scene;
};

struct Photo {
    QImage image;     // what was encoded, Format_RGB888
    QByteArray bytes; // the JPEG or PNG file
    FileType fileType = FileType::Jpeg;
    Truth truth;
};

Photo generate(std::uint64_t seed, const Overrides& overrides = {});

// The truth generate() gives for a seed, without drawing the photo: for a
// scene a small share of the cost, for looking at where parts lie over
// many seeds. The classic style draws all the same.
Truth layout(std::uint64_t seed, const Overrides& overrides = {});

// For a program that generates many photos: memory freed after one photo is
// kept for the next instead of going back to the system, whose fresh pages
// cost more than the drawing on a virtual machine. Process-wide, so only
// tools call it, never a library or a speed benchmark.
void keepFreedMemory();

// A line per fact, for a sidecar file or the terminal: kind, the bands'
// Turkish names, the box; for a photo of several parts, or one cut off by
// the frame, a line for each part after those (its number, kind, bands,
// box, and which bands are in the frame).
std::string describe(const Truth& truth);

// The scenes' names, as the tools take them ("dome", "phone", "sorter",
// "bench", "small", "real-like").
std::optional<Scene> sceneNamed(std::string_view name);
std::string_view sceneName(Scene scene);

// A JPEG of an image, at a quality (1..100); for the tests' own inputs too.
QByteArray encodeJpeg(const QImage& image, int quality);

// A PNG of an image, as the generator writes it; for the tests' own inputs
// too. Empty if it could not be written.
QByteArray encodePng(const QImage& image);

} // namespace telvino::synth
