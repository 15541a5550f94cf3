// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the photo reader gives back: a proposed reading of a resistor's bands
// with how sure it is and where it saw them, or the reason it declines. Plain
// C++ and the core's vocabulary only, so that the window and the command line
// can use it without knowing the image library behind it.

#include "Expected.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace telvino::photo {

// A colour of the vocabulary: its index in telvino::ColourNames.
using ColourIndex = std::uint8_t;

// "Direnç(4)", "Direnç(5)", and three bands with no tolerance band
// ("Direnç (3 bant)", ±20 %): what a part shows when its tolerance band
// cannot be seen.
enum class MarkingKind { R4, R5, R3 };

// Where a band's other likely colour is none at all: a three-band reading
// of a part whose fourth band may not be there.
inline constexpr ColourIndex NoBand = 0xff;

struct Point {
    double x = 0;
    double y = 0;
};

// Why there is no proposal. The first group is the file itself (a bad input,
// as any other); the second is a readable photo the reader cannot read.
enum class Failure {
    Unreadable,  // missing or cannot be opened
    Empty,       // no bytes
    NotAnImage,  // neither JPEG nor PNG
    Truncated,   // the data ends before the image does
    Corrupt,     // damaged data
    Unsupported, // a valid file of a kind not read (CMYK JPEG, ...)
    TooLarge,    // past MaxPixels, refused before anything is allocated
    TooSmall,    // too few pixels to hold a readable resistor
    OutOfMemory,
    NoResistor,   // nothing that looks like a resistor body
    BandsUnclear, // a body, but not four or five bands that could be told apart
    Ambiguous,    // two values about equally likely
    CutOff,       // the part runs off the edge of the photo: some bands are not in it
    Cancelled,    // the caller's progress hook said stop
};

// True for the failures of the file rather than of the reading.
constexpr bool isBadInput(Failure failure)
{
    return failure <= Failure::OutOfMemory;
}

// The plain Turkish sentence for a failure, as the window and the command
// line show it.
std::string_view failureText(Failure failure);

inline constexpr std::uint64_t MaxPixels = 50'000'000;

// Far more than any JPEG or PNG of MaxPixels pixels needs in practice; a
// larger file is refused without being read into memory.
inline constexpr std::uint64_t MaxFileBytes = std::uint64_t{512} << 20;

// One complete reading: the bands in reading order, first digit first,
// tolerance last.
struct Candidate {
    MarkingKind kind = MarkingKind::R4;
    std::vector<ColourIndex> bands;
    // The reading's probability, 0..1, among all the readings weighed.
    double confidence = 0;
};

// How sure the reader is of one band of the reading it proposes: the
// probability of its colour there, summed over every reading that gives
// the band that colour, and the likeliest other colour with its own.
struct BandConfidence {
    double confidence = 1;
    ColourIndex other = NoBand; // NoBand with otherConfidence > 0: no band at all
    double otherConfidence = 0;
};

// Below this a band is in doubt ("belirsiz") and its other colour is shown.
inline constexpr double SureBand = 0.8;

constexpr bool inDoubt(const BandConfidence& band)
{
    return band.confidence < SureBand && band.otherConfidence > 0;
}

// What the reader says of its confidence in a value, in the words the
// window and the command line use: "emin", "büyük olasılıkla", "emin
// değil". The limits are where the words' error rates on real photos part.
inline constexpr double SureValue = 0.95;
inline constexpr double LikelyValue = 0.8;
std::string_view confidenceWord(double valueConfidence);

// Where a band was seen, in pixels of the original photo: its centre on the
// body's axis and the four corners of the strip it covers across the body.
struct BandMark {
    Point centre;
    std::array<Point, 4> corners;
};

// What the reader makes of one part in the photo.
struct PartReading {
    Candidate reading;
    // The probability of the reading's value (its digits and multiplier),
    // summed over every reading that gives that value: a reading is
    // proposed when its value is sure, even if a band is not.
    double valueConfidence = 0;
    std::vector<BandConfidence> bands;   // one per band of the reading
    std::vector<Candidate> alternatives; // at most two, most likely first
    std::array<Point, 4> box;            // the body's corners, around it in order
    std::vector<Point> outline;          // the body's outline, a closed polygon
    std::vector<BandMark> marks;         // one per band, in reading order
};

// The part the reader proposes, and the other parts it read in the same
// photo, surest first, for the person to pick the one they mean.
struct Proposal : PartReading {
    std::vector<PartReading> otherParts;
};

struct Decline {
    Failure reason = Failure::NoResistor;
    std::string detail; // the decoder's own words where it gave some, else empty
    // What was seen before the reader gave up, so that a person can still
    // pick: the readings it weighed (Ambiguous) and the body (when found).
    std::vector<Candidate> candidates;
    std::vector<Point> outline;
};

using Outcome = Expected<Proposal, Decline>;

// How far a reading has come, in the order the stages run (Scoring last);
// the hook is called between stages.
enum class Stage { Decoding, FindingBody, Straightening, Profiling, Classifying, Scoring };

// Return false to stop: the reading then ends with Failure::Cancelled at the
// next stage boundary. May be empty.
using ProgressHook = std::function<bool(Stage stage, double fraction)>;

// Decoded pixels: 8-bit RGB, rows packed (stride == 3 * width).
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The entry points the module exports, all thread-safe; a reading keeps no
// state between calls.
struct ReaderApi {
    int version;
    Outcome (*readFile)(const char* path, const ProgressHook& progress);
    Outcome (*readBytes)(std::span<const std::uint8_t> data, const ProgressHook& progress);
    // 8-bit RGB pixels the caller decoded itself (a pasted image).
    Outcome (*readPixels)(const RgbImage& image, const ProgressHook& progress);
    // The same decoding the reader does, for showing the photo.
    Expected<RgbImage, Decline> (*decode)(std::span<const std::uint8_t> data);
};

inline constexpr int ReaderApiVersion = 2;

// The module's one exported symbol, resolved by the loader.
inline constexpr const char* EntryPointName = "telvino_photo_reader";
using EntryPoint = const ReaderApi* (*)();

} // namespace telvino::photo
