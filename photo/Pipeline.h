// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The stages of a reading, each its own step so that it can be tested on its
// own: find the body, straighten it into a strip, take the colour profile
// along its axis, balance it, split it into bands and gaps, weigh each band's
// colour, and score the complete readings. Internal to the module.

#include "PhotoReader.h"

#include <opencv2/core.hpp>

#include <array>
#include <optional>
#include <vector>

namespace telvino::photo {

inline constexpr int ColourCount = 12;

// The balance may miss: a photo may come out lighter or darker, more or
// less saturated and more or less veiled than the paints are. A band's colour is weighed under each
// of a grid of such errors, and a reading averaged over them, so that all
// its bands are judged under the same light. The grid's middle is the
// balance as found.
// A lens's flare or a hazy photo veils every colour alike with the light
// of the scene: blacks turn grey and paints pale. The grid's first veil is
// none.
inline constexpr int ExposureSteps = 7;
inline constexpr int SaturationSteps = 9;
inline constexpr int VeilSteps = 3;
inline constexpr int LightCount = ExposureSteps * SaturationSteps * VeilSteps;
inline constexpr int AsBalanced = ExposureSteps * SaturationSteps / 2;
using ColourEvidence = std::array<std::array<double, ColourCount>, LightCount>;

// Where the body lies, in pixels of the photo.
struct Body {
    cv::Point2f centre;
    cv::Point2f axis; // unit vector along the body, either way
    float length = 0; // along the axis, end to end
    float width = 0;  // across it
    std::vector<cv::Point2f> outline;
    bool wholeFrame = false; // the photo is a crop of the body itself
};

// How far two colours of a body lie apart, lightness counting for less:
// the body darkens where its caps curve in, which is shading, not paint.
float profileDistance(const cv::Vec3f& a, const cv::Vec3f& b);

// The median of each channel of a CV_32FC3 over the given rows of one column.
cv::Vec3f columnMedian(const cv::Mat& m, int column, const std::vector<int>& rows);

// Candidates for the body: found against the background, and the photo
// taken as the crop itself when it is shaped like one. Most likely first.
std::vector<Body> findBodies(const cv::Mat& rgb);

// The photo sampled along an axis: `columns` samples over `length` centred
// on `centre`, as many rows across `width` at the same step; linear RGB.
struct Sampled {
    cv::Mat linear;      // CV_32FC3
    cv::Matx23d toPhoto; // (column, row) to photo (x, y)
};
Sampled sampleAlong(const cv::Mat& rgb, cv::Point2f centre, cv::Point2f axis, float length,
    float width, int columns);

// The body's ends, edges and axis measured again on a wide strip around the
// one found: its end caps where a band of the background's colour cut them
// off, without the shadow or the leads. A crop is kept as it is.
Body refineBody(const cv::Mat& rgb, const Body& found);

// The body straightened: columns run along the axis from one end to the
// other, rows across it. Float Lab (L 0..100).
struct Strip {
    cv::Mat linear;      // CV_32FC3 linear RGB, before balancing
    cv::Mat lab;         // CV_32FC3, after balancing
    cv::Matx23d toPhoto; // strip (column, row) to photo (x, y)
    float bodyStart = 0; // first and last column of the body proper
    float bodyEnd = 0;
    float rowsPerBodyWidth = 0;
};

Strip straighten(const cv::Mat& rgb, const Body& body);

// One sample of the profile per strip column.
struct Profile {
    std::vector<cv::Vec3f> lab; // balanced, away from the highlight
    std::vector<float> sheen;   // spread of lightness across the body: metal shines
    // The share of the body's width that the camera saturated: a lamp's
    // glare there hides whatever band lies under it.
    std::vector<float> glare;
    cv::Vec3f body;   // the body's own colour, balanced
    int bodyKind = 0; // 0 beige, 1 light blue, 2 dark blue, 3 grey-white
    // Another paint the body's colour is nearly as near, where the light
    // may have made one look like the other; -1 where none is.
    int otherKind = -1;
    // How far the body's colour lies from the background's beside it, as
    // the camera saw both; nullopt where no background shows (a crop).
    std::optional<float> backgroundContrast;
    int first = 0; // columns [first, last) hold the body
    int last = 0;
    // Where the light saturated the body all over: the balanced linear RGB
    // at which the camera's channels saturated. The balance, set by a body
    // brighter than the camera could tell, says the light is dimmer than
    // it is: the bands show brighter than their paints, up to these.
    std::optional<cv::Vec3f> clipAt;
};

// Whether glare covers much of a column's width.
inline bool underGlare(const Profile& profile, int column)
{
    return column >= 0 && std::size_t(column) < profile.glare.size()
        && profile.glare[std::size_t(column)] >= 0.45f;
}

// Whether glare covers much of the width of half the body's columns or
// more: a pale body the light saturated all over, its bands darker.
inline bool blownAllOver(const Profile& profile)
{
    int glared = 0;
    for (int c = profile.first; c < profile.last; ++c)
        glared += underGlare(profile, c);
    return 2 * glared >= profile.last - profile.first;
}

// How far a colour stands out from the body's as a band would. Shading only
// darkens the body, so a colour lighter than it (a light band on a dark
// body, of nearly its hue) counts its lightness more than a darker one.
float bandContrast(const cv::Vec3f& a, const cv::Vec3f& body);

// Balances the strip in place against the body's known colour (and the
// background where that is neutral), then takes the profile.
// With `paint` the body is taken for that paint, whatever it looks like.
Profile takeProfile(Strip& strip, const cv::Mat& rgb, const Body& body, int paint = -1);

struct Segment {
    int start = 0; // strip columns [start, end)
    int end = 0;
    cv::Vec3f lab;
    float sheen = 0;                // relative to the body's
    ColourEvidence logLikelihood{}; // per light, per colour
};

// One way the profile splits into four or five bands, left to right.
struct Split {
    std::vector<Segment> bands;
    // Against it: stretches that look like bands but are left out.
    double logPenalty = 0;
};

std::vector<Split> splitBands(const Profile& profile);

// How the paints look on a body the light saturated all over (see
// Profile::clipAt): under each light of the grid, lit up to several times as
// brightly as the balance says, the channels that saturated cut off.
struct SaturatedLook {
    // CIELAB by brightness, then light (brightness * LightCount + light);
    // by colour, dull gold last.
    std::vector<std::array<cv::Vec3d, ColourCount + 1>> seen;
};
SaturatedLook saturatedLook(const cv::Vec3f& clipAt);

// The log-likelihood of each colour of the vocabulary for one band, under
// each light of the grid; on a saturated body, under any brightness too.
ColourEvidence colourLikelihoods(
    const cv::Vec3f& lab, float sheen, const SaturatedLook* saturated = nullptr);

struct ScoredReading {
    Candidate candidate;
    double logScore = 0;
    std::vector<int> segments; // indices into the split, in reading order
    int split = 0;             // which split it came from
    // How strongly its gaps say a band was missed: lowers its confidence
    // whatever the other readings are, as they may miss it too.
    double doubt = 0;
    // How well its colours fit the bands, against the colours that fit them
    // best, whether any part carries them or not: far below zero, the
    // bands look like no marking at all.
    double colourFit = 0;
    // How well its colours fit the bands under the balance the profile was
    // taken with, a band on average, as a likelihood: under a balance that
    // missed the light, no colouring fits well.
    double bandFit = 0;
};

// Every complete reading of every split, both ways, most likely first, with
// probabilities in candidate.confidence.
std::vector<ScoredReading> scoreReadings(const std::vector<Split>& splits, const Profile& profile);

// How much a reading's prior counts: what real parts carry.
double markingPrior(MarkingKind kind, std::span<const ColourIndex> bands);

// The whole reading of decoded pixels.
Outcome readImage(const cv::Mat& rgb, const ProgressHook& progress);

// What the module exports (see ReaderApi).
Outcome readFile(const char* path, const ProgressHook& progress);
Outcome readBytes(std::span<const std::uint8_t> data, const ProgressHook& progress);
Outcome readPixels(const RgbImage& image, const ProgressHook& progress);

} // namespace telvino::photo
