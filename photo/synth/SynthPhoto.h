// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Photographs of resistors that were never taken: a 3-D body (cylinder,
// bulging end caps, specular highlight, metal bands that glint) with its
// bands, on paper, a mat or a desk, under a coloured light, seen by a camera
// that rotates, scales, blurs, adds noise and compresses. Everything a
// reader might lean on is drawn from the seed, so that a reader tuned on
// some seeds is measured honestly on others. The same seed gives the same
// photo, bit for bit.

#include "PhotoReader.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace telvino::synth {

enum class Background { Paper, GreyMat, GreenMat, Wood };
enum class BodyPaint { Beige, LightBlue, DarkBlue };
enum class Framing { Scene, TightCrop };
enum class FileType { Jpeg, Png };

// What a photo shows, for checking a reading against.
struct Truth {
    photo::MarkingKind kind = photo::MarkingKind::R4;
    std::vector<photo::ColourIndex> bands; // reading order, tolerance last
    std::array<QPointF, 4> box;            // the body's corners in the photo
    std::vector<QPointF> bandCentres;      // reading order
    std::vector<double> bandWidths;        // along the axis, pixels, reading order
    QPointF axis;                          // unit vector from the first band's end
    double bodyLength = 0;                 // pixels
    double bodyWidth = 0;
    Background background = Background::Paper;
    BodyPaint body = BodyPaint::Beige;
    Framing framing = Framing::Scene;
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
};

struct Photo {
    QImage image;     // what was encoded, Format_RGB888
    QByteArray bytes; // the JPEG or PNG file
    FileType fileType = FileType::Jpeg;
    Truth truth;
};

Photo generate(std::uint64_t seed, const Overrides& overrides = {});

// For a program that generates many photos: memory freed after one photo is
// kept for the next instead of going back to the system, whose fresh pages
// cost more than the drawing on a virtual machine. Process-wide, so only
// tools call it, never a library or a speed benchmark.
void keepFreedMemory();

// A line per fact, for a sidecar file or the terminal: kind, the bands'
// Turkish names, the box.
std::string describe(const Truth& truth);

// A JPEG of an image, at a quality (1..100); for the tests' own inputs too.
QByteArray encodeJpeg(const QImage& image, int quality);

// A PNG of an image, as the generator writes it; for the tests' own inputs
// too. Empty if it could not be written.
QByteArray encodePng(const QImage& image);

} // namespace telvino::synth
