// SPDX-License-Identifier: GPL-3.0-or-later
#include "SynthPhoto.h"

#include "ColourTables.h"
#include "JpegErrorTrap.h"

#include <QBuffer>

#include <opencv2/imgproc.hpp>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <random>
#include <sstream>

namespace telvino::synth {
namespace {

using photo::ColourIndex;
using photo::MarkingKind;

constexpr ColourIndex indexOf(std::string_view name)
{
    for (std::size_t i = 0; i < ColourNames.size(); ++i)
        if (ColourNames[i] == name)
            return ColourIndex(i);
    throw "not a colour of the vocabulary";
}
constexpr ColourIndex Black = indexOf(colour::Black), Brown = indexOf(colour::Brown),
                      Red = indexOf(colour::Red), Orange = indexOf(colour::Orange),
                      Yellow = indexOf(colour::Yellow), Green = indexOf(colour::Green),
                      Blue = indexOf(colour::Blue), Violet = indexOf(colour::Violet),
                      Grey = indexOf(colour::Grey), White = indexOf(colour::White),
                      Gold = indexOf(colour::Gold), Silver = indexOf(colour::Silver);

struct Rgb {
    double r = 0, g = 0, b = 0;
    Rgb operator*(double k) const { return {r * k, g * k, b * k}; }
    Rgb operator*(const Rgb& o) const { return {r * o.r, g * o.g, b * o.b}; }
    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
};

Rgb mix(const Rgb& a, const Rgb& b, double t)
{
    return a * (1 - t) + b * t;
}

double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double toGamma(double c)
{
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

Rgb linearOf(int r, int g, int b)
{
    return {toLinear(r / 255.0), toLinear(g / 255.0), toLinear(b / 255.0)};
}

class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_engine(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull)
    { }
    double uniform(double a, double b)
    {
        return a + (b - a) * (double(m_engine() >> 11) * (1.0 / 9007199254740992.0));
    }
    double logUniform(double a, double b) { return std::exp(uniform(std::log(a), std::log(b))); }
    bool chance(double p) { return uniform(0, 1) < p; }
    int below(int n) { return std::min(n - 1, int(uniform(0, n))); }
    std::uint64_t next() { return m_engine(); }
    double normal()
    {
        // Box-Muller on our own uniforms, so no library distribution decides
        // what a seed gives.
        const double u1 = std::max(uniform(0, 1), 1e-12), u2 = uniform(0, 1);
        return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
    }
    template <typename T>
    void weighted(std::initializer_list<std::pair<T, double>> choices, T* out)
    {
        double total = 0;
        for (const auto& c : choices)
            total += c.second;
        double x = uniform(0, total);
        for (const auto& c : choices) {
            if ((x -= c.second) < 0) {
                *out = c.first;
                return;
            }
        }
        *out = choices.begin()->first;
    }

private:
    std::mt19937_64 m_engine;
};

template <typename T>
T pick(Random& rng, std::initializer_list<std::pair<T, double>> choices)
{
    T value{};
    rng.weighted(choices, &value);
    return value;
}

double smoothstep(double a, double b, double x)
{
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// --- what the part carries ---------------------------------------------

const std::uint16_t E24[] = {
    10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
const std::uint16_t E96[] = {100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137,
    140, 143, 147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215,
    221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332, 340,
    348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536,
    549, 562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732, 750, 768, 787, 806, 825, 845,
    866, 887, 909, 931, 953, 976};

std::vector<ColourIndex> randomMarking(Random& rng, MarkingKind kind)
{
    std::vector<ColourIndex> bands;
    if (kind == MarkingKind::R4) {
        const bool e12 = rng.chance(0.6);
        const int i = e12 ? 2 * rng.below(12) : rng.below(24);
        const int m = E24[i];
        bands = {ColourIndex(m / 10), ColourIndex(m % 10)};
        bands.push_back(pick<ColourIndex>(rng,
            {{Black, 14}, {Brown, 16}, {Red, 16}, {Orange, 16}, {Yellow, 14}, {Green, 10},
                {Blue, 5}, {Violet, 2}, {Gold, 6}, {Silver, 1}}));
        bands.push_back(
            pick<ColourIndex>(rng, {{Gold, 60}, {Silver, 15}, {Brown, 12}, {Red, 8}, {Green, 5}}));
    } else {
        int m;
        if (rng.chance(0.45))
            m = E24[rng.below(24)] * 10;
        else
            m = E96[rng.below(96)];
        bands = {ColourIndex(m / 100), ColourIndex(m / 10 % 10), ColourIndex(m % 10)};
        bands.push_back(pick<ColourIndex>(rng,
            {{Black, 16}, {Brown, 18}, {Red, 18}, {Orange, 16}, {Yellow, 10}, {Green, 6}, {Blue, 2},
                {Gold, 6}, {Silver, 2}}));
        bands.push_back(pick<ColourIndex>(
            rng, {{Brown, 55}, {Red, 18}, {Green, 10}, {Blue, 6}, {Violet, 5}, {Gold, 6}}));
    }
    return bands;
}

// --- paints -----------------------------------------------------------

struct Paint {
    Rgb albedo;
    bool metal = false;
};

Rgb nominal(ColourIndex c)
{
    switch (c) {
    case Black: return linearOf(30, 29, 30);
    case Brown: return linearOf(112, 64, 36);
    case Red: return linearOf(192, 36, 34);
    case Orange: return linearOf(236, 112, 28);
    case Yellow: return linearOf(240, 198, 36);
    case Green: return linearOf(38, 138, 62);
    case Blue: return linearOf(34, 82, 182);
    case Violet: return linearOf(122, 58, 160);
    case Grey: return linearOf(130, 130, 130);
    case White: return linearOf(238, 238, 235);
    case Gold: return linearOf(206, 160, 72);
    case Silver: return linearOf(192, 194, 198);
    default: return linearOf(128, 128, 128);
    }
}

// A maker's shade of a paint: lighter or darker, more or less saturated,
// its hue a little off.
Rgb vary(Random& rng, const Rgb& c, double amount)
{
    const double grey = (c.r + c.g + c.b) / 3;
    const double saturation = 1 + amount * rng.uniform(-0.2, 0.2);
    const double light = 1 + amount * rng.uniform(-0.18, 0.15);
    Rgb out{grey + (c.r - grey) * saturation, grey + (c.g - grey) * saturation,
        grey + (c.b - grey) * saturation};
    // A small hue turn: mix a little of the neighbouring channel in.
    const double turn = amount * rng.uniform(-0.04, 0.04);
    out = turn > 0 ? Rgb{out.r * (1 - turn) + out.g * turn, out.g * (1 - turn) + out.b * turn,
              out.b * (1 - turn) + out.r * turn}
                   : Rgb{out.r * (1 + turn) - out.b * turn, out.g * (1 + turn) - out.r * turn,
                       out.b * (1 + turn) - out.g * turn};
    out = out * light;
    return {std::clamp(out.r, 0.002, 0.95), std::clamp(out.g, 0.002, 0.95),
        std::clamp(out.b, 0.002, 0.95)};
}

Rgb realBody(Random& rng, BodyPaint body);

Rgb bodyColour(Random& rng, BodyPaint body)
{
    switch (body) {
    case BodyPaint::Beige:
        return vary(rng,
            pick<Rgb>(rng,
                {{linearOf(226, 202, 152), 1}, {linearOf(214, 184, 140), 1},
                    {linearOf(232, 210, 170), 1}}),
            1.0);
    case BodyPaint::LightBlue:
        return vary(rng,
            pick<Rgb>(rng,
                {{linearOf(140, 186, 214), 1}, {linearOf(120, 170, 205), 1},
                    {linearOf(160, 196, 218), 1}}),
            1.0);
    case BodyPaint::DarkBlue:
        return vary(rng,
            pick<Rgb>(rng,
                {{linearOf(38, 70, 140), 1}, {linearOf(30, 58, 120), 1},
                    {linearOf(48, 84, 150), 1}}),
            1.0);
    default:
        // The scenes' other bodies, as the scenes paint them.
        return realBody(rng, body);
    }
}

// Where the bands of a marking lie along a body, in reading order from one
// end (from, to), and whether the marking is turned round so that it reads
// from the other end: a gap wider before the tolerance band, mostly.
struct BandLayout {
    std::vector<std::pair<double, double>> places;
    bool turned = false;
    double width = 0; // the bands' usual width, before each one's own
};

BandLayout layBands(Random& rng, std::size_t n, double length)
{
    const bool five = n == 5;
    double bandWidth = length * (five ? rng.uniform(0.045, 0.07) : rng.uniform(0.055, 0.09));
    double gap = bandWidth * rng.uniform(0.45, 1.15);
    double toleranceGap = gap * (rng.chance(0.85) ? rng.uniform(1.5, 3.0) : rng.uniform(1.0, 1.3));
    double start = length * rng.uniform(0.05, 0.12);
    for (int tries = 0; tries < 50; ++tries) {
        const double end = start + n * bandWidth + (n - 2) * gap + toleranceGap;
        if (end < length * 0.95)
            break;
        bandWidth *= 0.95;
        gap *= 0.95;
        toleranceGap *= 0.95;
        start *= 0.97;
    }
    BandLayout layout;
    layout.width = bandWidth;
    layout.turned = rng.chance(0.5);
    double at = start;
    for (std::size_t i = 0; i < n; ++i) {
        const double w = bandWidth * rng.uniform(0.9, 1.1);
        layout.places.emplace_back(at, at + w);
        at += w + (i + 2 == n ? toleranceGap : gap * rng.uniform(0.9, 1.1));
    }
    return layout;
}

// Colour of a light of a colour temperature, relative to daylight.
Rgb illuminant(double kelvin)
{
    struct Row {
        double k;
        Rgb c;
    };
    static const Row rows[]
        = {{2700, {1.0, 0.69, 0.40}}, {3500, {1.0, 0.79, 0.58}}, {4500, {1.0, 0.88, 0.77}},
            {5500, {1.0, 0.95, 0.91}}, {6500, {1.0, 1.0, 1.0}}, {7500, {0.92, 0.97, 1.06}}};
    Rgb c = rows[0].c;
    for (std::size_t i = 0; i + 1 < std::size(rows); ++i)
        if (kelvin >= rows[i].k && kelvin <= rows[i + 1].k)
            c = mix(rows[i].c, rows[i + 1].c, (kelvin - rows[i].k) / (rows[i + 1].k - rows[i].k));
    if (kelvin > rows[std::size(rows) - 1].k)
        c = rows[std::size(rows) - 1].c;
    const double y = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
    return c * (1 / y);
}

// --- the shot: one part, its light and the camera ------------------------

// Where a band's paint meets the body the camera sees a line of its own
// a few pixels wide: the paint thinning out (orange beside red, grey beside
// violet), a lip that catches the light or casts a shade, white lacquer at
// a cap. Only the scenes draw it.
struct Rim {
    double width = 0; // pixels along the body, outside the band
    double strength = 0;
    Rgb colour; // albedo
};

struct BandPlace {
    double from, to; // along the body, from its left end
    Paint paint;
    std::array<Rim, 2> rims{}; // at `from` and at `to`
};

// How the shot is drawn: the classic style, or as the development photos
// were seen (the scenes).
enum class Style { Classic, Real };

// A bright spot of light in the frame, as an LED over a panel makes.
struct Spot {
    double x = 0, y = 0, radius = 1, strength = 1;
};

struct Shot {
    int width = 0, height = 0;
    // Body frame: centre, axis direction, length, end-cap radius.
    double cx = 0, cy = 0, ax = 1, ay = 0, length = 0, radius = 0;
    double waist = 0.88, capLength = 0, taper = 0, rounding = 0;
    Rgb body;
    double bodyGloss = 0.3, bodyShine = 30;
    std::vector<BandPlace> bands;
    double bandWobble = 0, bandWobbleFreq = 1;
    bool leads = true;
    double leadRadius = 0, leadLength[2] = {0, 0};
    // Light: direction towards it, ambient share, colours.
    double lx = 0, ly = 0, lz = 1, ambient = 0.35, diffuse = 0.7;
    Rgb lightA, lightB;
    double mixX = 0, mixY = 0, mixed = 0;
    double shadowStrength = 0.3, shadowSoftness = 0.5, shadowX = 0, shadowY = 0;
    Background background = Background::Paper;
    Rgb backgroundColour, lineColour;
    double grain = 0, gridStep = 0, gridAngle = 0, gridWidth = 1, grainPeriod = 1;
    bool grid = false;
    double vignette = 0;
    double metalGloss = 1, metalShine = 8;
    // The camera.
    double exposure = 1, blur = 0.5, noise = 0.5;
    Rgb whiteBalance{1, 1, 1};

    // The scenes' style only; the classic style leaves all of it unused.
    Style style = Style::Classic;
    // Metal under the scenes' lights: how bright the surroundings it
    // mirrors are, how much darker its edge away from the light (+1: the
    // edge at positive v), and its own diffuse share.
    double metalRoom = 0.5, metalEdge = 0, metalEdgeSide = 1, metalDiffuse = 0.2, metalSparkle = 0;
    // Leads as bent wires: a path each from inside a cap outwards, photo
    // pixels, and how they shine.
    std::array<std::vector<cv::Point2d>, 2> leadPaths;
    double leadAlbedo = 0.45, leadGlare = 0.8, leadShine = 12;
    // What the lamp adds over the frame: a brighter pool where it points
    // and a slope across, then LEDs seen directly.
    double poolX = 0, poolY = 0, poolRadius = 1, pool = 0, slopeX = 0, slopeY = 0;
    std::vector<Spot> spots;
    // The camera's own processing, after the lens: a contrast curve (a power
    // on linear light, and a shoulder for the highlights), colour
    // saturation, sharpening, and a blur across one direction (the hand).
    double contrast = 1, shoulder = 0, saturation = 1, sharpen = 0, shake = 0, shakeAngle = 0;
    double hueTurn = 0; // radians, round the grey axis: a phone's colour rendering
    double chromaNoise = 0;
};

double radiusAt(const Shot& s, double u)
{
    const double d = std::min(u, s.length - u);
    if (d < 0)
        return 0;
    double r = s.radius;
    if (d > s.capLength)
        r = s.radius * (1 - (1 - s.waist) * smoothstep(s.capLength, s.capLength + s.taper, d));
    if (d < s.rounding) {
        const double t = (s.rounding - d) / s.rounding;
        r *= std::sqrt(std::max(0.0, 1 - t * t));
    }
    return r;
}

// --- drawing with whole matrices ----------------------------------------
//
// Every field below is a CV_32F matrix over some region, computed with
// OpenCV's element-wise operations: a photo of twelve megapixels takes a
// fraction of a second where a loop over its pixels took many.

using Field = cv::Mat;

Field clamped(const Field& x, double lo, double hi)
{
    return cv::min(cv::max(x, lo), hi);
}

Field smoothstep(const Field& x, double a, double b)
{
    Field t;
    x.convertTo(t, CV_32F, 1 / (b - a), -a / (b - a));
    t = clamped(t, 0, 1);
    return t.mul(t).mul(3 - 2 * t);
}

Field power(const Field& x, double p)
{
    Field out;
    cv::pow(cv::max(x, 0), p, out);
    return out;
}

Field sine(const Field& radians)
{
    Field c, s;
    cv::polarToCart(cv::Mat(), radians, c, s);
    return s;
}

Field squareRoot(const Field& x)
{
    Field out;
    cv::sqrt(cv::max(x, 0), out);
    return out;
}

// a * px + b * py + c at each pixel centre of a region of the photo.
Field ramp(const cv::Rect& region, double a, double b, double c)
{
    Field xs(1, region.width, CV_32F), out(region.size(), CV_32F);
    for (int x = 0; x < region.width; ++x)
        xs.at<float>(x) = float(a * (region.x + x + 0.5));
    for (int y = 0; y < region.height; ++y)
        cv::add(xs, cv::Scalar(b * (region.y + y + 0.5) + c), out.row(y));
    return out;
}

// Smooth noise in 0..1 with features about `cell` pixels apart: random
// values on a coarse grid, interpolated up.
Field valueNoise(cv::RNG& rng, cv::Size size, double cell)
{
    cell = std::max(cell, 1.0);
    cv::Mat grid(int(size.height / cell) + 3, int(size.width / cell) + 3, CV_32F);
    rng.fill(grid, cv::RNG::UNIFORM, 0.f, 1.f);
    Field out;
    cv::resize(grid, out, size, 0, 0, cv::INTER_CUBIC);
    return out;
}

cv::Mat threeChannels(const Field& a, const Field& b, const Field& c)
{
    cv::Mat out;
    cv::merge(std::vector<cv::Mat>{a, b, c}, out);
    return out;
}

cv::Mat grey3(const Field& x)
{
    return threeChannels(x, x, x);
}

// The rectangle of the photo a rotated rectangle of the body's frame
// covers (u along the axis from the body's left end, v across it), grown
// by a margin and kept within the frame.
cv::Rect regionOf(const Shot& s, double u0, double u1, double v0, double v1, double margin)
{
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (double u : {u0, u1})
        for (double v : {v0, v1}) {
            const double du = u - s.length / 2;
            const double x = s.cx + du * s.ax - v * s.ay, y = s.cy + du * s.ay + v * s.ax;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    const cv::Rect box(int(std::floor(x0 - margin)), int(std::floor(y0 - margin)),
        int(std::ceil(x1 - x0 + 2 * margin)) + 1, int(std::ceil(y1 - y0 + 2 * margin)) + 1);
    return box & cv::Rect(0, 0, s.width, s.height);
}

// u and v of each pixel centre of a region.
Field alongAxis(const Shot& s, const cv::Rect& region)
{
    return ramp(region, s.ax, s.ay, -s.cx * s.ax - s.cy * s.ay + s.length / 2);
}

Field acrossAxis(const Shot& s, const cv::Rect& region)
{
    return ramp(region, -s.ay, s.ax, s.cx * s.ay - s.cy * s.ax);
}

// Rows of the frame are drawn a band at a time, so that the temporaries of
// the element-wise operations stay small whatever the photo's size.
constexpr int BandRows = 128;

template <typename F>
void eachBand(const Shot& s, F&& draw)
{
    for (int y = 0; y < s.height; y += BandRows)
        draw(cv::Rect(0, y, s.width, std::min(BandRows, s.height - y)));
}

// The textures of what the part lies on, smooth noise over the frame.
struct Textures {
    Field fine, coarse, warp;
};

Textures textures(const Shot& s, cv::RNG& rng)
{
    const cv::Size size(s.width, s.height);
    Textures t;
    t.fine = valueNoise(rng, size, std::max(2.0, s.length * 0.006));
    t.coarse = valueNoise(rng, size, std::max(8.0, s.length * 0.15));
    if (s.background == Background::Wood)
        t.warp = valueNoise(rng, size, std::max(8.0, s.length * 0.3));
    return t;
}

// The background's albedo over a region, lit by the ambient and direct
// light that reach it, before the lamp's colour: paper fibres, a mat's
// grid, wood grain.
cv::Mat background(const Shot& s, const Textures& t, const cv::Rect& region)
{
    const Field texture = (t.fine(region) + t.coarse(region) - 1) * s.grain + 1;
    Field line; // the share of the line colour, where there are lines
    if (s.background == Background::Wood) {
        const Field phase = ramp(region, std::cos(s.gridAngle) / s.grainPeriod,
                                std::sin(s.gridAngle) / s.grainPeriod, 0)
            + 2.5 * t.warp(region);
        const Field ring = sine(phase * (2 * std::numbers::pi)) * 0.5 + 0.5;
        line = ring.mul(ring).mul(ring) * 0.6;
    } else if (s.grid) {
        const double c = std::cos(s.gridAngle), sn = std::sin(s.gridAngle);
        auto nearLine = [&](const Field& g) {
            Field steps, nearest;
            Field(g / s.gridStep).convertTo(steps, CV_32S); // rounds to the nearest
            steps.convertTo(nearest, CV_32F, s.gridStep);
            return Field(1 - smoothstep(cv::abs(g - nearest), 0, s.gridWidth));
        };
        const Field nearU = nearLine(ramp(region, c, sn, 0)),
                    nearV = nearLine(ramp(region, -sn, c, 0));
        line = Field(cv::max(nearU, nearV)) * 0.7;
    }
    const double light = s.ambient + s.diffuse * s.lz;
    const double bg[3] = {s.backgroundColour.r, s.backgroundColour.g, s.backgroundColour.b};
    const double ln[3] = {s.lineColour.r, s.lineColour.g, s.lineColour.b};
    std::vector<cv::Mat> channels(3);
    for (int k = 0; k < 3; ++k) {
        if (line.empty())
            channels[std::size_t(k)] = texture * (bg[k] * light);
        else
            channels[std::size_t(k)] = (line * (ln[k] - bg[k]) + bg[k]).mul(texture) * light;
    }
    cv::Mat out;
    cv::merge(channels, out);
    return out;
}

// The part's soft shadow on what it lies on: a capsule of the body's size,
// moved away from the light.
void castShadow(const Shot& s, cv::Mat& photo)
{
    const double reach = s.shadowSoftness + 2;
    cv::Rect region = regionOf(s, -s.radius, s.length + s.radius, -s.radius, s.radius, reach);
    region = (region + cv::Point(int(std::floor(s.shadowX)), int(std::floor(s.shadowY))))
        & cv::Rect(0, 0, s.width, s.height);
    if (region.empty())
        return;
    Shot moved = s;
    moved.cx += s.shadowX;
    moved.cy += s.shadowY;
    const Field u = alongAxis(moved, region), v = acrossAxis(moved, region);
    const Field du = u - clamped(u, s.radius, s.length - s.radius);
    const Field distance = squareRoot(du.mul(du) + v.mul(v)) - s.radius;
    const Field shade
        = 1 - s.shadowStrength * (1 - smoothstep(distance, -s.shadowSoftness, s.shadowSoftness));
    cv::Mat target = photo(region);
    cv::multiply(target, grey3(shade), target);
}

// The leads, thin grey cylinders from inside the caps outwards, drawn
// straight on the photo in pieces, so that a long diagonal lead touches
// only the pixels near it.
void drawLeads(const Shot& s, cv::Mat& photo)
{
    if (!s.leads)
        return;
    const double hx = s.lx, hy = s.ly, hz = s.lz + 1;
    const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double lv = -s.ay * s.lx + s.ax * s.ly, hv = (-s.ay * hx + s.ax * hy) / hn;
    const double r = s.leadRadius;
    const double piece = std::max(48.0, 6 * r);
    for (int side = 0; side < 2; ++side) {
        const double from = side == 0 ? -s.leadLength[0] : s.length - s.rounding;
        const double to = side == 0 ? s.rounding : s.length + s.leadLength[1];
        const double tip = side == 0 ? from : to;
        for (double a = from; a < to; a += piece) {
            const double b = std::min(to, a + piece);
            const cv::Rect region = regionOf(s, a, b, -r, r, 2);
            if (region.empty())
                continue;
            const Field u = alongAxis(s, region), v = acrossAxis(s, region);
            // Each pixel belongs to one piece, so the pieces meet without seams.
            Field inPiece = (u >= a) & (u < b);
            inPiece.convertTo(inPiece, CV_32F, 1.0 / 255);
            const Field q = clamped(v / r, -1, 1);
            const Field nz = squareRoot(1 - q.mul(q));
            const Field lambert = cv::max(q * lv + nz * s.lz, 0);
            const Field specular = power(q * hv + nz * (hz / hn), 12);
            const Field wire = (lambert * s.diffuse + s.ambient) * 0.45 + specular * 0.8;
            Field cover = smoothstep(r - cv::abs(v), 0, 1).mul(inPiece);
            cover = cover.mul(smoothstep(side == 0 ? u - tip : tip - u, 0, 1));
            cv::Mat target = photo(region);
            target += (grey3(wire) - target).mul(grey3(cover));
        }
    }
}

// The body drawn in its own frame (columns along the axis, rows across it)
// and then turned onto the photo: colour premultiplied by coverage, and the
// coverage itself, so that its outline stays smooth.
struct BodyImage {
    cv::Mat colour; // CV_32FC3, premultiplied
    Field coverage; // CV_32F
    double u0 = 0;  // u and v at the centre of pixel (0, 0)
    double v0 = 0;
};

BodyImage shadeBody(const Shot& s, cv::RNG& rng)
{
    const int pad = 2;
    const int cols = int(std::ceil(s.length)) + 2 * pad;
    const int rows = int(std::ceil(2 * s.radius)) + 2 * pad;
    BodyImage image;
    image.u0 = -(cols - s.length) / 2 + 0.5;
    image.v0 = -rows / 2.0 + 0.5;
    image.colour.create(rows, cols, CV_32FC3);
    image.coverage.create(rows, cols, CV_32F);

    // The profile of the body along its axis, one value per column.
    Field u(1, cols, CV_32F), radius(1, cols, CV_32F), slope(1, cols, CV_32F);
    for (int i = 0; i < cols; ++i) {
        const double at = image.u0 + i;
        u.at<float>(i) = float(at);
        radius.at<float>(i) = float(radiusAt(s, at));
        slope.at<float>(i) = float(radiusAt(s, at + 0.5) - radiusAt(s, at - 0.5));
    }
    // The paint's speckle and the metal's flakes lie on the body.
    const Field speckleNoise = valueNoise(rng, {cols, rows}, std::max(2.0, s.radius * 0.12));
    const Field sparkleNoise = valueNoise(rng, {cols, rows}, std::max(1.5, s.radius * 0.08));
    const Field flakeNoise = s.style == Style::Real
        ? valueNoise(rng, {cols, rows}, std::clamp(s.radius * 0.03, 1.2, 2.5))
        : Field();

    // Light and half vector in the body's frame.
    const double hx = s.lx, hy = s.ly, hz = s.lz + 1;
    const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double lu = s.ax * s.lx + s.ay * s.ly, lv = -s.ay * s.lx + s.ax * s.ly;
    const double hu = (s.ax * hx + s.ay * hy) / hn, hv = (-s.ay * hx + s.ax * hy) / hn;
    const double body[3] = {s.body.r, s.body.g, s.body.b};

    for (int j0 = 0; j0 < rows; j0 += BandRows) {
        const int n = std::min(BandRows, rows - j0);
        Field v(n, 1, CV_32F);
        for (int j = 0; j < n; ++j)
            v.at<float>(j) = float(image.v0 + j0 + j);
        const Field U = cv::repeat(u, n, 1), R = cv::repeat(radius, n, 1),
                    S = cv::repeat(slope, n, 1), V = cv::repeat(v, 1, cols);
        const cv::Range these(j0, j0 + n), all = cv::Range::all();

        // The cylinder's normal, tilted where the radius changes along the axis.
        const Field q = clamped(V / cv::max(R, 1e-3), -1, 1);
        Field nz = squareRoot(1 - q.mul(q));
        Field nu = -S.mul(nz), nv = q.clone();
        const Field norm = squareRoot(nu.mul(nu) + nv.mul(nv) + nz.mul(nz));
        nu /= norm;
        nv /= norm;
        nz /= norm;
        const Field lambert = cv::max(nu * lu + nv * lv + nz * s.lz, 0);
        const Field nh = cv::max(nu * hu + nv * hv + nz * (hz / hn), 0);
        const Field lit = lambert * s.diffuse + s.ambient;
        const Field speckle = (speckleNoise(these, all) - 0.5) * 0.06 + 1;
        const Field shine = power(nh, s.bodyShine) * s.bodyGloss;
        const Field paintLit = speckle.mul(lit);

        std::array<Field, 3> surface;
        for (int k = 0; k < 3; ++k)
            surface[std::size_t(k)] = paintLit * body[k] + shine;

        for (const BandPlace& b : s.bands) {
            const double reach
                = std::abs(s.bandWobble) + 1 + std::max(b.rims[0].width, b.rims[1].width);
            const int c0 = std::clamp(int(std::floor(b.from - reach - image.u0)), 0, cols);
            const int c1 = std::clamp(int(std::ceil(b.to + reach - image.u0)) + 1, c0, cols);
            if (c1 <= c0)
                continue;
            const cv::Range span(c0, c1);
            const Field bu = U(all, span), bq = q(all, span);
            // The band's edges wave a little round the body.
            const Field wobble = sine(bq * s.bandWobbleFreq) * s.bandWobble;
            const Field cover = smoothstep(bu - b.from - wobble, -0.5, 0.5)
                                    .mul(1 - smoothstep(bu - b.to - wobble, -0.5, 0.5));
            const double paint[3] = {b.paint.albedo.r, b.paint.albedo.g, b.paint.albedo.b};
            Field bandLight, bandShine;
            if (b.paint.metal && s.style == Style::Real) {
                // Metal as the development photos show it: under a soft or
                // dome light it mirrors a bright surround and looks like a
                // lighter, duller body, its edge away from the light dark;
                // under a hard one a narrow glint runs across it.
                const Field nz2 = nz(all, span).mul(nz(all, span));
                const Field glint
                    = power(nh(all, span), s.metalShine).mul(sparkleNoise(these, span) + 0.5)
                    * s.metalGloss;
                const Field edge = 1 - smoothstep(bq * s.metalEdgeSide, 0.3, 0.95) * s.metalEdge;
                // Its flakes catch the surround unevenly: the development
                // photos' gold spreads 1.3 to 2 times the body's lightness
                // across the band, its edges hardly darker than the body's.
                const Field flakes = (flakeNoise(these, span) - 0.5) * s.metalSparkle + 1;
                const Field room = (nz2 * 0.1 + 0.9).mul(edge).mul(flakes) * s.metalRoom;
                bandLight = lit(all, span) * s.metalDiffuse + room + glint;
            } else if (b.paint.metal) {
                // Metal: little diffuse colour; it mirrors the room, bright
                // towards the lamp and dark away from it, with a tinted glint
                // that runs across the band and sparkle in the flakes.
                const Field nz2 = nz(all, span).mul(nz(all, span));
                const Field glint
                    = power(nh(all, span), s.metalShine).mul(sparkleNoise(these, span) + 0.5)
                    * s.metalGloss;
                const Field room = nz2.mul(nz2).mul(lambert(all, span) * 0.4 + 0.6) * 0.5 + 0.08;
                bandLight = lit(all, span) * 0.2 + room + glint * 1.6;
            } else {
                bandLight = paintLit(all, span);
                bandShine = shine(all, span) * 0.8;
            }
            for (int k = 0; k < 3; ++k) {
                Field target = surface[std::size_t(k)](all, span);
                Field band = bandLight * paint[k];
                if (!bandShine.empty())
                    band += bandShine;
                target += (band - target).mul(cover);
            }
            for (int side = 0; side < 2; ++side) {
                const Rim& rim = b.rims[std::size_t(side)];
                if (rim.width <= 0)
                    continue;
                const double inner = side == 0 ? b.from : b.to;
                const double outer = side == 0 ? b.from - rim.width : b.to + rim.width;
                const Field rimCover
                    = smoothstep(bu - std::min(inner, outer) - wobble, -0.5, 0.5)
                          .mul(1 - smoothstep(bu - std::max(inner, outer) - wobble, -0.5, 0.5))
                    * rim.strength;
                const double colour[3] = {rim.colour.r, rim.colour.g, rim.colour.b};
                for (int k = 0; k < 3; ++k) {
                    Field target = surface[std::size_t(k)](all, span);
                    const Field line = paintLit(all, span) * colour[k] + shine(all, span) * 0.8;
                    target += (line - target).mul(rimCover);
                }
            }
        }
        const Field coverage = smoothstep(R - cv::abs(V), 0, 1);
        for (Field& channel : surface)
            channel = channel.mul(coverage);
        coverage.copyTo(image.coverage.rowRange(these));
        cv::merge(
            std::vector<cv::Mat>(surface.begin(), surface.end()), image.colour.rowRange(these));
    }
    return image;
}

void drawBody(const Shot& s, cv::RNG& rng, cv::Mat& photo)
{
    const BodyImage body = shadeBody(s, rng);
    const cv::Rect region = regionOf(
        s, body.u0 - 1, body.u0 + body.coverage.cols, body.v0 - 1, body.v0 + body.coverage.rows, 2);
    if (region.empty())
        return;
    // From the body image's pixel (i, j) to the region's: the pixel centre at
    // u = u0 + i, v = v0 + j lies at photo x = cx + (u - length/2) ax - v ay.
    const double du = body.u0 - s.length / 2;
    const cv::Matx23d toRegion(s.ax, -s.ay, s.cx + du * s.ax - body.v0 * s.ay - 0.5 - region.x,
        s.ay, s.ax, s.cy + du * s.ay + body.v0 * s.ax - 0.5 - region.y);
    cv::Mat colour, coverage;
    cv::warpAffine(body.colour, colour, toRegion, region.size(), cv::INTER_LINEAR,
        cv::BORDER_CONSTANT, cv::Scalar::all(0));
    cv::warpAffine(body.coverage, coverage, toRegion, region.size(), cv::INTER_LINEAR,
        cv::BORDER_CONSTANT, cv::Scalar::all(0));
    cv::Mat target = photo(region);
    cv::multiply(target, grey3(1 - coverage), target);
    target += colour;
}

// The light's colour over a region (one lamp, or two from either side) and
// the lens' falloff, with the exposure and the camera's white balance.
cv::Mat lightOver(const Shot& s, const cv::Rect& region)
{
    const double W = s.width, H = s.height, diag = std::hypot(W, H);
    Field t;
    if (s.mixed > 0)
        t = smoothstep(ramp(region, s.mixX / (diag / 2), s.mixY / (diag / 2),
                           -(W / 2 * s.mixX + H / 2 * s.mixY) / (diag / 2)),
            -0.6, 0.6);
    else
        t = Field::zeros(region.size(), CV_32F);
    // 1 - k ((x - W/2)² + (y - H/2)²): a row of the x part, the y part per row.
    const double k = s.vignette / (diag * diag / 4);
    Field across(1, region.width, CV_32F), fall(region.size(), CV_32F);
    for (int x = 0; x < region.width; ++x) {
        const double fx = region.x + x + 0.5 - W / 2;
        across.at<float>(x) = float(1 - k * fx * fx);
    }
    for (int y = 0; y < region.height; ++y) {
        const double fy = region.y + y + 0.5 - H / 2;
        cv::subtract(across, cv::Scalar(k * fy * fy), fall.row(y));
    }
    const Rgb a = s.lightA * s.whiteBalance * s.exposure;
    const Rgb b = s.lightB * s.whiteBalance * s.exposure;
    return threeChannels((t * (b.r - a.r) + a.r).mul(fall), (t * (b.g - a.g) + a.g).mul(fall),
        (t * (b.b - a.b) + a.b).mul(fall));
}

// sRGB's curve as a table, finer than eight bits: computed once.
const std::vector<float>& gammaTable()
{
    static const std::vector<float> table = [] {
        constexpr int Steps = 16384;
        std::vector<float> t(Steps);
        for (int i = 0; i < Steps; ++i)
            t[std::size_t(i)] = float(toGamma(double(i) / (Steps - 1)) * 255);
        return t;
    }();
    return table;
}

// Standard normal values, drawn once: each row of a photo's sensor noise is
// a stretch of them from a place the seed picks, a far quicker source than
// drawing millions of values for every photo, and as random to a reader.
const std::vector<float>& normalTable()
{
    static const std::vector<float> table = [] {
        std::vector<float> t(std::size_t(1) << 22);
        cv::Mat m(1, int(t.size()), CV_32F, t.data());
        cv::RNG(20240611).fill(m, cv::RNG::NORMAL, 0.0, 1.0);
        return t;
    }();
    return table;
}

// The lens, then the sensor: blur, gamma, noise in the light and in each
// channel, eight bits.
cv::Mat expose(const Shot& s, cv::RNG& rng, cv::Mat& linear)
{
    cv::GaussianBlur(linear, linear, {}, s.blur, s.blur, cv::BORDER_REFLECT);
    const std::vector<float>& gamma = gammaTable();
    const std::vector<float>& normal = normalTable();
    const float top = float(gamma.size() - 1);
    const float grain = float(0.5 * s.noise), luma = float(s.noise);
    const std::size_t width = std::size_t(s.width);
    cv::Mat out(s.height, s.width, CV_8UC3);
    // A table look-up and two additions per value: the one loop left,
    // quicker than pow() and a fresh normal for each.
    for (int y = 0; y < s.height; ++y) {
        float* in = linear.ptr<float>(y);
        const float* g = &normal[std::size_t(rng.uniform(0, int(normal.size() - 3 * width)))];
        const float* l = &normal[std::size_t(rng.uniform(0, int(normal.size() - width)))];
        std::uint8_t* o = out.ptr<std::uint8_t>(y);
        for (std::size_t x = 0; x < width; ++x)
            for (std::size_t c = 0; c < 3; ++c) {
                const std::size_t i = 3 * x + c;
                const float v = gamma[std::size_t(std::clamp(in[i], 0.f, 1.f) * top)] + luma * l[x]
                    + grain * g[i];
                o[i] = std::uint8_t(std::clamp(v, 0.f, 255.f) + 0.5f);
            }
    }
    return out;
}

// --- the scenes: paints, lights and grounds as the development photos show them

// CIELAB (D65) to linear sRGB, clipped to the gamut.
Rgb linearOfLab(double l, double a, double b)
{
    const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29;
        return t > d ? t * t * t : 3 * d * d * (t - 4.0 / 29);
    };
    const double x = 0.95047 * f(fx), y = f(fy), z = 1.08883 * f(fz);
    return {std::clamp(3.2406 * x - 1.5372 * y - 0.4986 * z, 0.002, 1.0),
        std::clamp(-0.9689 * x + 1.8758 * y + 0.0415 * z, 0.002, 1.0),
        std::clamp(0.0557 * x - 0.2040 * y + 1.0570 * z, 0.002, 1.0)};
}

// The paints, set so that photo_measure finds on the scenes' photos what it
// finds on the development photos (the balanced colours of their bands, 14
// to 160 a colour, where the reader's balance puts the body at about L 78):
// black near L 7, brown dark and red (29, 16, 12), red (47, 60, 39), orange
// (66, 37, 57), yellow (84, -4, 77), green dark and dull (40, -15, 18),
// blue dark (18, 21, -38), violet reddish, grey (53, 2, 5), gold hardly
// apart from the body but darker (57, 6, 24). A paint is set a little past
// its figure where blur, the highlight and the camera's curve pull the
// measure back; silver, which no development photo has, is gold's measure
// without the yellow.
struct LabColour {
    double l, a, b;
};

LabColour measuredPaint(ColourIndex c)
{
    switch (c) {
    case Black: return {2, 0, -1};
    case Brown: return {29, 22, 16};
    case Red: return {45, 66, 46};
    case Orange: return {66, 42, 62};
    case Yellow: return {84, -4, 88};
    case Green: return {35, -22, 20};
    case Blue: return {14, 30, -50};
    case Violet: return {42, 44, -14};
    case Grey: return {54, 2, 4};
    case White: return {95, 0, 4};
    case Gold: return {61, 6, 24};
    case Silver: return {70, 0, -2};
    default: return {50, 0, 0};
    }
}

// As albedo, at the scale of the body the figures were taken against: a
// beige body measured at L 78 reflects about this much of what white
// paper does, from the bodies' lightness against the paper beside them.
constexpr double PaintScale = 0.45;

Rgb realPaint(ColourIndex c)
{
    const LabColour p = measuredPaint(c);
    return linearOfLab(p.l, p.a, p.b) * PaintScale;
}

// The bodies, the same way: beige from yellowish to tan (its b spread
// 14 on the development photos), the metal-film blues, the turquoise and
// green carbon bodies, and the pale grey-white metal film.
Rgb realBody(Random& rng, BodyPaint body)
{
    LabColour c{};
    switch (body) {
    case BodyPaint::Beige:
        c = pick<LabColour>(
            rng, {{{78, 6, 33}, 1}, {{78, 8, 42}, 1.5}, {{77, 10, 49}, 1}, {{80, 5, 28}, 0.7}});
        break;
    case BodyPaint::LightBlue:
        c = pick<LabColour>(rng, {{{76, -2, -22}, 1}, {{72, -5, -28}, 1}, {{78, -6, -17}, 1}});
        break;
    case BodyPaint::DarkBlue:
        c = pick<LabColour>(rng, {{{34, 9, -39}, 1}, {{30, 12, -45}, 1}, {{38, 6, -35}, 1}});
        break;
    case BodyPaint::Turquoise:
        c = pick<LabColour>(rng, {{{74, -32, -4}, 1}, {{70, -28, -12}, 1}});
        break;
    case BodyPaint::Mint: c = {84, -18, 9}; break;
    case BodyPaint::DarkGreen: c = {42, -26, 9}; break;
    case BodyPaint::GreyWhite: c = pick<LabColour>(rng, {{{84, -1, 2}, 1}, {{80, 0, 5}, 1}}); break;
    }
    return linearOfLab(c.l, c.a, c.b) * PaintScale;
}

// The lights the development photos were taken under, and the two the
// sets that judge the reader add: a dome over the part, and a sorting
// machine's backlit panel.
enum class Light { Dome, Soft, Hard, Flash, Over, Backlit };

// Where a light comes from and how much of it is ambient, how strong the
// part's shadow is, how its metal shines and its leads glare. The dome
// flattens the highlight and makes gold a lighter body with a dark lower
// edge (the dome set: gold L 86, a 0, b 21 beside the body's 77, -1, 21);
// elsewhere the metal's sheen is set to what photo_measure finds on the
// development photos' gold (its lightness spreading across the band 1.6
// times the body's under soft light, 1.3 under hard, 2.0 under a flash),
// and the leads' to their glare (L 93 to 99 at their brightest, the
// brightest twentieth clipped under hard light and flash).
struct LightRanges {
    struct Range {
        double low, high;
    };
    Range elevation, ambient, diffuse, shadowStrength;
    Range metalRoom, metalEdge, metalGloss, metalShine;
    double metalDiffuse;
    Range leadGlare;
};

const LightRanges& rangesOf(Light light)
{
    static const LightRanges dome{{70, 90}, {0.72, 0.88}, {0.12, 0.28}, {0.04, 0.12},
        // Gold mirrors the bright dome: L 86 beside the body's 77.
        {1.3, 1.6}, {0.45, 0.8}, {0.1, 0.3}, {3, 6}, 0.3, {0.3, 0.6}};
    static const LightRanges soft{{40, 80}, {0.45, 0.65}, {0.35, 0.55}, {0.1, 0.25}, {0.45, 0.75},
        {0.05, 0.3}, {1.2, 2.2}, {4, 10}, 0.3, {1.2, 2.0}};
    static const LightRanges hard{{30, 75}, {0.2, 0.4}, {0.6, 0.85}, {0.25, 0.45}, {0.25, 0.5},
        {0.05, 0.35}, {1.6, 2.8}, {8, 20}, 0.25, {1.5, 2.5}};
    static const LightRanges flash{{78, 90}, {0.1, 0.25}, {0.8, 1.0}, {0.25, 0.4}, {0.2, 0.4},
        {0.1, 0.4}, {2.0, 3.2}, {10, 24}, 0.2, {1.5, 2.5}};
    static const LightRanges backlit{{55, 85}, {0.35, 0.5}, {0.4, 0.6}, {0.0, 0.06}, {0.4, 0.7},
        {0.2, 0.5}, {0.8, 1.5}, {8, 20}, 0.3, {1.0, 1.8}};
    switch (light) {
    case Light::Dome: return dome;
    case Light::Soft: return soft;
    case Light::Hard:
    case Light::Over: return hard;
    case Light::Flash: return flash;
    case Light::Backlit: return backlit;
    }
    return soft;
}

void lightUp(Random& rng, Light light, Shot& s)
{
    const LightRanges& r = rangesOf(light);
    const auto draw = [&](LightRanges::Range range) { return rng.uniform(range.low, range.high); };
    // In this order: a seed draws the light it always drew.
    double elevation = draw(r.elevation);
    s.ambient = draw(r.ambient);
    s.diffuse = draw(r.diffuse);
    s.shadowStrength = draw(r.shadowStrength);
    s.metalRoom = draw(r.metalRoom);
    s.metalEdge = draw(r.metalEdge);
    s.metalGloss = draw(r.metalGloss);
    s.metalShine = draw(r.metalShine);
    s.metalDiffuse = r.metalDiffuse;
    s.leadGlare = draw(r.leadGlare);
    const double azimuth = rng.uniform(0, 2 * std::numbers::pi);
    elevation *= std::numbers::pi / 180;
    s.lx = std::cos(azimuth) * std::cos(elevation);
    s.ly = std::sin(azimuth) * std::cos(elevation);
    s.lz = std::sin(elevation);
    s.leadShine = light == Light::Dome ? rng.uniform(6, 12) : rng.uniform(30, 90);
    s.metalSparkle = light == Light::Dome ? rng.uniform(0.2, 0.4) : rng.uniform(0.7, 1.3);
    s.leadAlbedo = rng.uniform(0.3, 0.45);
}

// A body's own gloss under the light: the development photos' bodies show
// a highlight 11 to 17 above their lightness under soft light, 20 or more
// under hard light and flash.
void glossUnder(Random& rng, Light light, Shot& s)
{
    switch (light) {
    case Light::Dome:
        s.bodyGloss = rng.uniform(0.02, 0.07);
        s.bodyShine = rng.uniform(2, 5);
        break;
    case Light::Soft:
        s.bodyGloss = rng.uniform(0.06, 0.18);
        s.bodyShine = rng.uniform(6, 18);
        break;
    case Light::Hard:
    case Light::Over:
    case Light::Backlit:
        s.bodyGloss = rng.uniform(0.25, 0.55);
        s.bodyShine = rng.uniform(25, 70);
        break;
    case Light::Flash:
        s.bodyGloss = rng.uniform(0.2, 0.4);
        s.bodyShine = rng.uniform(30, 90);
        break;
    }
}

// What a part lies on, as albedo, and the texture it carries.
struct Ground {
    Background kind = Background::Paper;
    Rgb colour, second; // the ground, and its lines, holes, pattern or grain
    double grain = 0.02, coarse = 0.02, streaks = 0;
    double pitch = 50, angle = 0, line = 1;
    int pattern = 0;           // Patterned: stripes, checks or dots
    bool emits = false;        // a backlit panel: lit from behind, not by the lamp
    Field fine, cloud, streak; // noise over the frame
};

Rgb groundLab(Random& rng, double l, double a, double b, double spread)
{
    return linearOfLab(l + spread * rng.uniform(-6, 6), a + spread * rng.uniform(-2, 2),
        b + spread * rng.uniform(-3, 3));
}

// Each ground's own colour, as albedo in CIELAB.
LabColour groundBase(Background kind)
{
    switch (kind) {
    case Background::Paper: return {93, 0, 2};
    case Background::GreyMat: return {76, -1, 2};
    case Background::GreenMat: return {48, -30, 16};
    case Background::Wood: return {72, 8, 26};
    case Background::BlueMat: return {50, 9, -38};
    case Background::DarkFabric: return {42, 0, -2};
    case Background::GreyCard: return {66, -1, 2};
    case Background::Perfboard: return {28, -14, 3};
    case Background::GridMat: return {22, 0, -1};
    case Background::Copper: return {54, 22, 12};
    case Background::Patterned: return {75, 5, 10};
    case Background::Panel: return {97, -2, -5};
    }
    return {70, 0, 0};
}

// Streaks along one direction (brushed copper, scratches on a mat, a knit's
// rows): smooth noise stretched `along` by `across` pixels, turned.
Field streakNoise(cv::RNG& rng, cv::Size size, double along, double across, double angle)
{
    const int side = int(std::ceil(std::hypot(size.width, size.height))) + 4;
    cv::Mat grid(
        int(side / std::max(across, 1.0)) + 3, int(side / std::max(along, 1.0)) + 3, CV_32F);
    rng.fill(grid, cv::RNG::UNIFORM, 0.f, 1.f);
    Field wide;
    cv::resize(grid, wide, {side, side}, 0, 0, cv::INTER_CUBIC);
    const cv::Mat turn = cv::getRotationMatrix2D(
        {float(side) / 2, float(side) / 2}, angle * 180 / std::numbers::pi, 1.0);
    cv::Mat m = turn.clone();
    m.at<double>(0, 2) -= (side - size.width) / 2.0;
    m.at<double>(1, 2) -= (side - size.height) / 2.0;
    Field out;
    cv::warpAffine(wide, out, m, size, cv::INTER_LINEAR, cv::BORDER_REFLECT);
    return out;
}

// The grounds of the development photos, measured beside their parts
// (photo_measure's background table: white paper L 75, grey desks and
// cards L 63, blue mats L 45 a 8 b -34, dark fabric L 39, green perfboard
// L 23 a -12, copper L 46 a 22 b 10, wood L 64 a 7 b 22) and set a little
// lighter as albedo, since the camera exposes for them.
Ground groundFor(Random& rng, cv::RNG& noise, Background kind, cv::Size size, double scale)
{
    Ground g;
    g.kind = kind;
    g.angle = rng.uniform(0, std::numbers::pi);
    const LabColour base = groundBase(kind);
    switch (kind) {
    case Background::Paper:
        g.colour = groundLab(rng, base.l, base.a, base.b, 0.4);
        g.grain = rng.uniform(0.02, 0.05);
        g.coarse = rng.uniform(0.015, 0.04);
        break;
    case Background::GreyMat:
    case Background::GreyCard:
        g.colour = groundLab(rng, base.l, base.a + rng.uniform(-3, 1), base.b, 1);
        g.grain = rng.uniform(0.03, 0.07);
        g.coarse = rng.uniform(0.02, 0.05);
        break;
    case Background::GreenMat:
        g.colour = groundLab(rng, base.l, base.a, base.b, 1);
        g.second = groundLab(rng, 78, -12, 10, 1);
        g.pitch = scale * rng.uniform(0.8, 1.6);
        g.line = std::max(1.0, scale * rng.uniform(0.008, 0.016));
        g.grain = rng.uniform(0.02, 0.04);
        break;
    case Background::Wood:
        g.colour = groundLab(rng, base.l, base.a, base.b, 1);
        g.second = g.colour * rng.uniform(0.55, 0.8);
        g.pitch = scale * rng.uniform(0.04, 0.12);
        g.grain = rng.uniform(0.03, 0.07);
        break;
    case Background::BlueMat:
        g.colour = groundLab(rng, base.l, base.a, base.b, 1);
        g.second = groundLab(rng, 80, 0, -12, 1);
        g.streaks = rng.uniform(0.1, 0.35);
        g.grain = rng.uniform(0.02, 0.05);
        g.coarse = rng.uniform(0.03, 0.08);
        break;
    case Background::DarkFabric:
        g.colour = groundLab(rng, base.l, base.a, base.b, 0.8);
        g.pitch = std::max(3.0, scale * rng.uniform(0.02, 0.05));
        g.grain = rng.uniform(0.12, 0.25);
        g.coarse = rng.uniform(0.03, 0.08);
        break;
    case Background::Perfboard:
        g.colour = groundLab(rng, base.l, base.a, base.b, 0.8);
        g.second = pick<Rgb>(
            rng, {{groundLab(rng, 78, 2, 4, 0.5), 1}, {groundLab(rng, 70, 14, 24, 0.5), 1}});
        g.pitch = scale * rng.uniform(0.38, 0.45);
        g.grain = rng.uniform(0.02, 0.05);
        break;
    case Background::GridMat:
        g.colour = groundLab(rng, base.l, base.a, base.b, 0.6);
        g.second = groundLab(rng, 70, 0, 0, 1);
        g.pitch = scale * rng.uniform(1.2, 1.8);
        g.line = std::max(1.0, scale * rng.uniform(0.01, 0.02));
        g.grain = rng.uniform(0.03, 0.06);
        break;
    case Background::Copper:
        g.colour = groundLab(rng, base.l, base.a, base.b, 1);
        g.streaks = rng.uniform(0.3, 0.7);
        g.grain = rng.uniform(0.04, 0.08);
        g.coarse = rng.uniform(0.08, 0.2);
        break;
    case Background::Patterned:
        g.colour
            = groundLab(rng, rng.uniform(55, 90), rng.uniform(-25, 25), rng.uniform(-25, 30), 0.5);
        g.second
            = groundLab(rng, rng.uniform(30, 85), rng.uniform(-30, 30), rng.uniform(-30, 30), 0.5);
        g.pattern = rng.below(3);
        g.pitch = scale * rng.uniform(0.3, 1.2);
        g.grain = rng.uniform(0.01, 0.04);
        break;
    case Background::Panel:
        // Lit from behind to about L 90, below the LEDs' clipped cores.
        g.colour = Rgb{0.9, 0.95, 1.0} * rng.uniform(0.72, 0.84);
        g.grain = rng.uniform(0.003, 0.01);
        g.coarse = rng.uniform(0.01, 0.03);
        g.emits = true;
        break;
    }
    g.fine = valueNoise(noise, size, std::max(1.5, scale * 0.01));
    g.cloud = valueNoise(noise, size, std::max(12.0, scale * 0.4));
    if (g.streaks > 0 || kind == Background::Wood || kind == Background::DarkFabric)
        g.streak = kind == Background::Wood
            ? valueNoise(noise, size, std::max(8.0, scale * 0.3))
            : streakNoise(
                noise, size, scale * rng.uniform(1.0, 3.0), rng.uniform(1.0, 2.0), g.angle);
    return g;
}

// The ground's albedo over a region, lit by the light that reaches it
// (a panel's own light instead), before the lamp's colour.
cv::Mat groundOver(const Shot& s, const Ground& g, const cv::Rect& region)
{
    const Field fine = g.fine(region), cloud = g.cloud(region);
    Field texture = (fine - 0.5) * (2 * g.grain) + (cloud - 0.5) * (2 * g.coarse) + 1;
    Field share; // of the second colour
    const double c = std::cos(g.angle), sn = std::sin(g.angle);
    auto nearLine = [&](const Field& at, double pitch, double width) {
        Field steps, nearest;
        Field(at / pitch).convertTo(steps, CV_32S);
        steps.convertTo(nearest, CV_32F, pitch);
        return Field(1 - smoothstep(cv::abs(at - nearest), 0, width));
    };
    switch (g.kind) {
    case Background::GreenMat:
    case Background::GridMat:
        share = cv::max(nearLine(ramp(region, c, sn, 0), g.pitch, g.line),
            nearLine(ramp(region, -sn, c, 0), g.pitch, g.line));
        share *= 0.8;
        break;
    case Background::Wood: {
        const Field phase = ramp(region, c / g.pitch, sn / g.pitch, 0) + 2.5 * g.streak(region);
        const Field ring = sine(phase * (2 * std::numbers::pi)) * 0.5 + 0.5;
        share = ring.mul(ring).mul(ring) * 0.6;
        break;
    }
    case Background::BlueMat:
    case Background::Copper:
        // Scratches on the mat, brushing on the copper: the streaks' peaks.
        share = smoothstep(g.streak(region), 0.9, 0.99) * g.streaks;
        if (g.kind == Background::Copper)
            texture += (g.streak(region) - 0.5) * g.streaks;
        break;
    case Background::DarkFabric: {
        // A knit: rows of loops, each lighter at its top.
        const Field along = ramp(region, c / g.pitch, sn / g.pitch, 0);
        const Field across = ramp(region, -sn / g.pitch, c / g.pitch, 0);
        const Field knit
            = sine(along * (2 * std::numbers::pi)).mul(sine(across * std::numbers::pi));
        texture += cv::abs(knit) * 0.25 - 0.12;
        break;
    }
    case Background::Perfboard: {
        // Pads round holes on a grid: metal rings, a dark hole in each.
        const Field x = ramp(region, c, sn, 0), y = ramp(region, -sn, c, 0);
        auto offset = [&](const Field& at) {
            Field steps, nearest;
            Field(at / g.pitch).convertTo(steps, CV_32S);
            steps.convertTo(nearest, CV_32F, g.pitch);
            return Field(at - nearest);
        };
        const Field dx = offset(x), dy = offset(y);
        const Field r = squareRoot(dx.mul(dx) + dy.mul(dy));
        share = 1 - smoothstep(r, 0.3 * g.pitch, 0.34 * g.pitch);
        const Field hole = 1 - smoothstep(r, 0.13 * g.pitch, 0.16 * g.pitch);
        texture = texture.mul(1 - hole * 0.85);
        break;
    }
    case Background::Patterned: {
        const Field x = ramp(region, c / g.pitch, sn / g.pitch, 0);
        const Field y = ramp(region, -sn / g.pitch, c / g.pitch, 0);
        const Field sx = sine(x * (2 * std::numbers::pi)), sy = sine(y * (2 * std::numbers::pi));
        if (g.pattern == 0)
            share = smoothstep(sx, -0.1, 0.1);
        else if (g.pattern == 1)
            share = smoothstep(sx.mul(sy), -0.1, 0.1);
        else
            share = smoothstep(sx.mul(sy), 0.45, 0.6);
        break;
    }
    default: break;
    }
    const double light = g.emits ? 1.0 : s.ambient + s.diffuse * s.lz;
    const double bg[3] = {g.colour.r, g.colour.g, g.colour.b};
    const double ln[3] = {g.second.r, g.second.g, g.second.b};
    std::vector<cv::Mat> channels(3);
    for (int k = 0; k < 3; ++k) {
        if (share.empty())
            channels[std::size_t(k)] = texture * (bg[k] * light);
        else
            channels[std::size_t(k)] = (share * (ln[k] - bg[k]) + bg[k]).mul(texture) * light;
    }
    cv::Mat out;
    cv::merge(channels, out);
    return out;
}

// A lead as a bent wire, a piece at a time along its path: a tinned
// cylinder lit as the body is, with a glare along it where it turns to the
// light, which the development photos show clipped (L 96 at the leads'
// brightest against 23 above the ground).
void drawWire(const Shot& s, const std::vector<cv::Point2d>& path, cv::Mat& photo)
{
    const double r = s.leadRadius;
    const double hx = s.lx, hy = s.ly, hz = s.lz + 1;
    const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const cv::Point2d a = path[i], b = path[i + 1];
        const cv::Point2d d = b - a;
        const double len = std::max(1e-6, std::hypot(d.x, d.y));
        const cv::Rect region = cv::Rect(int(std::floor(std::min(a.x, b.x) - r - 2)),
                                    int(std::floor(std::min(a.y, b.y) - r - 2)),
                                    int(std::ceil(std::abs(d.x) + 2 * r + 5)),
                                    int(std::ceil(std::abs(d.y) + 2 * r + 5)))
            & cv::Rect(0, 0, s.width, s.height);
        if (region.empty())
            continue;
        const double ux = d.x / len, uy = d.y / len;
        // Along the piece from a, clamped to it, and across it.
        const Field t = clamped(ramp(region, ux, uy, -(a.x * ux + a.y * uy)), 0, len);
        const Field across = ramp(region, -uy, ux, a.x * uy - a.y * ux);
        const Field px = ramp(region, 1, 0, -a.x) - t * ux, py = ramp(region, 0, 1, -a.y) - t * uy;
        const Field dist = squareRoot(px.mul(px) + py.mul(py));
        const Field q = clamped(across / r, -1, 1);
        const Field nz = squareRoot(1 - q.mul(q));
        const double lv = -uy * s.lx + ux * s.ly, hv = (-uy * hx + ux * hy) / hn;
        const Field lambert = cv::max(q * lv + nz * s.lz, 0);
        const Field glare = power(q * hv + nz * (hz / hn), s.leadShine);
        const Field wire = (lambert * s.diffuse + s.ambient) * s.leadAlbedo + glare * s.leadGlare;
        const Field cover = smoothstep(r - dist, 0, 1);
        cv::Mat target = photo(region);
        target += (grey3(wire) - target).mul(grey3(cover));
    }
}

// A lead's path from inside a cap outwards: straight out of the body a
// little way, then bending as a wire that was handled does, sometimes with
// a kink.
std::vector<cv::Point2d> leadPath(Random& rng, const Shot& s, int side, double length, double bend)
{
    const double u = side == 0 ? s.rounding : s.length - s.rounding;
    const double du = u - s.length / 2;
    cv::Point2d at(s.cx + du * s.ax, s.cy + du * s.ay);
    double heading = std::atan2(s.ay, s.ax) + (side == 0 ? std::numbers::pi : 0);
    const double step = std::max(3.0, 2.5 * s.leadRadius);
    const double straight = s.length * rng.uniform(0.1, 0.5) + s.rounding;
    const double kinkAt = rng.chance(0.2) ? rng.uniform(straight, std::max(straight, length)) : -1;
    double turn = rng.normal() * bend;
    std::vector<cv::Point2d> path{at};
    for (double walked = 0; walked < length + s.rounding; walked += step) {
        if (walked > straight) {
            turn += rng.normal() * bend * 0.3;
            turn = std::clamp(turn, -2.5 * bend, 2.5 * bend);
            heading += turn * step / s.length;
        }
        if (kinkAt > 0 && walked <= kinkAt && walked + step > kinkAt)
            heading += rng.uniform(-0.9, 0.9);
        at += cv::Point2d(std::cos(heading), std::sin(heading)) * step;
        path.push_back(at);
    }
    return path;
}

// The lamp over the frame: its colour, a pool of light where it points, a
// slope across and the lens' falloff; the exposure and white balance.
cv::Mat lightOverScene(const Shot& s, const cv::Rect& region)
{
    cv::Mat light = lightOver(s, region);
    if (s.pool == 0 && s.slopeX == 0 && s.slopeY == 0)
        return light;
    const Field dx = ramp(region, 1, 0, -s.poolX), dy = ramp(region, 0, 1, -s.poolY);
    Field pool;
    cv::exp((dx.mul(dx) + dy.mul(dy)) * (-0.5 / (s.poolRadius * s.poolRadius)), pool);
    const Field gain = pool * s.pool
        + ramp(region, s.slopeX / s.width, s.slopeY / s.height, 1 - 0.5 * (s.slopeX + s.slopeY));
    cv::multiply(light, grey3(gain), light);
    return light;
}

// LEDs seen directly: a clipped core in a glow, added to the light.
void addSpots(const Shot& s, cv::Mat& linear)
{
    for (const Spot& spot : s.spots) {
        const double reach = spot.radius * 6;
        const cv::Rect region
            = cv::Rect(int(spot.x - reach), int(spot.y - reach), int(2 * reach), int(2 * reach))
            & cv::Rect(0, 0, s.width, s.height);
        if (region.empty())
            continue;
        const Field dx = ramp(region, 1, 0, -spot.x), dy = ramp(region, 0, 1, -spot.y);
        const Field d2 = (dx.mul(dx) + dy.mul(dy)) * (1 / (spot.radius * spot.radius));
        Field core, glow;
        cv::exp(d2 * -1.0, core);
        cv::exp(d2 * (-1.0 / 9), glow);
        const Field add = (core * 4 + glow * 0.15) * spot.strength;
        cv::Mat target = linear(region);
        target += threeChannels(add * 0.95, add * 0.98, add * 1.0);
    }
}

// The camera of a scene: the lens' blur (and the hand's), the sensor's
// response with a contrast curve and a shoulder, the colour saturation the
// phone adds or takes, its sharpening, noise in the light and in each
// channel, eight bits.
cv::Mat exposeScene(const Shot& s, cv::RNG& rng, cv::Mat& linear)
{
    cv::GaussianBlur(linear, linear, {}, s.blur, s.blur, cv::BORDER_REFLECT);
    if (s.shake > 0.5) {
        const int size = int(std::ceil(s.shake)) * 2 + 1;
        cv::Mat kernel = cv::Mat::zeros(size, size, CV_32F);
        const cv::Point2d c(size / 2.0, size / 2.0),
            d(std::cos(s.shakeAngle), std::sin(s.shakeAngle));
        cv::line(
            kernel, c - d * (s.shake / 2), c + d * (s.shake / 2), cv::Scalar(1), 1, cv::LINE_AA);
        kernel /= cv::sum(kernel)[0];
        cv::filter2D(linear, linear, -1, kernel, {-1, -1}, 0, cv::BORDER_REFLECT);
    }
    const std::vector<float>& gamma = gammaTable();
    const float top = float(gamma.size() - 1);
    const float contrast = float(s.contrast), shoulder = float(s.shoulder);
    cv::Mat out(linear.size(), CV_32FC3);
    for (int y = 0; y < linear.rows; ++y) {
        const float* in = linear.ptr<float>(y);
        float* o = out.ptr<float>(y);
        for (int i = 0; i < 3 * linear.cols; ++i) {
            float v = std::max(in[i], 0.f);
            if (contrast != 1)
                v = std::pow(v, contrast);
            if (shoulder > 0)
                v = v * (1 + shoulder) / (1 + shoulder * v);
            o[i] = gamma[std::size_t(std::min(v, 1.f) * top)];
        }
    }
    if (s.saturation != 1 || s.hueTurn != 0) {
        // Saturation and hue round the grey axis: chroma as two
        // differences from the luma, scaled and turned.
        std::vector<cv::Mat> ch;
        cv::split(out, ch);
        const cv::Mat luma = ch[0] * 0.299 + ch[1] * 0.587 + ch[2] * 0.114;
        const cv::Mat i = (ch[0] - luma) * s.saturation, q = (ch[2] - luma) * s.saturation;
        const double c = std::cos(s.hueTurn), sn = std::sin(s.hueTurn);
        const cv::Mat r = luma + i * c - q * sn, b = luma + i * sn + q * c;
        ch[0] = r;
        ch[2] = b;
        ch[1] = (luma - 0.299 * r - 0.114 * b) / 0.587;
        cv::merge(ch, out);
    }
    if (s.sharpen > 0) {
        cv::Mat soft;
        cv::GaussianBlur(out, soft, {}, 1.2, 1.2, cv::BORDER_REFLECT);
        out += (out - soft) * s.sharpen;
    }
    const std::vector<float>& normal = normalTable();
    const std::size_t width = std::size_t(s.width);
    const float luma = float(s.noise), chroma = float(s.chromaNoise);
    cv::Mat eight(out.size(), CV_8UC3);
    for (int y = 0; y < out.rows; ++y) {
        const float* g = &normal[std::size_t(rng.uniform(0, int(normal.size() - 3 * width)))];
        const float* l = &normal[std::size_t(rng.uniform(0, int(normal.size() - width)))];
        const float* in = out.ptr<float>(y);
        std::uint8_t* o = eight.ptr<std::uint8_t>(y);
        for (std::size_t x = 0; x < width; ++x)
            for (std::size_t c = 0; c < 3; ++c) {
                const std::size_t i = 3 * x + c;
                // What the sensor clipped stays clipped: its noise came
                // before the clipping.
                const float v = in[i] >= 254.5f ? 255.f : in[i] + luma * l[x] + chroma * g[i];
                o[i] = std::uint8_t(std::clamp(v, 0.f, 255.f) + 0.5f);
            }
    }
    return eight;
}

// --- the scenes: their parts and how they are framed ---------------------

bool metalFilm(BodyPaint body)
{
    return body == BodyPaint::LightBlue || body == BodyPaint::DarkBlue
        || body == BodyPaint::GreyWhite;
}

// What a part is: its body and marking.
struct PartPlan {
    MarkingKind kind = MarkingKind::R4;
    std::vector<ColourIndex> bands;
    BodyPaint body = BodyPaint::Beige;
};

// The bodies each scene shows: the dome and sorting-machine sets carbon
// parts only, the phone crops beige carbon and blue or grey-white metal
// film, the benches what the development photos have (half of them beige,
// light and dark blue five-band parts, a few turquoise and green).
BodyPaint bodyFor(Random& rng, Scene scene)
{
    switch (scene) {
    case Scene::Dome:
    case Scene::Sorter: return BodyPaint::Beige;
    case Scene::PhoneCrop:
        return pick<BodyPaint>(rng,
            {{BodyPaint::Beige, 0.45}, {BodyPaint::LightBlue, 0.35}, {BodyPaint::GreyWhite, 0.2}});
    default:
        return pick<BodyPaint>(rng,
            {{BodyPaint::Beige, 0.5}, {BodyPaint::LightBlue, 0.2}, {BodyPaint::DarkBlue, 0.12},
                {BodyPaint::Turquoise, 0.08}, {BodyPaint::Mint, 0.04}, {BodyPaint::DarkGreen, 0.03},
                {BodyPaint::GreyWhite, 0.03}});
    }
}

PartPlan planPart(Random& rng, Scene scene, const Overrides& o, bool first)
{
    PartPlan p;
    p.body = first && o.body ? *o.body : bodyFor(rng, scene);
    // Metal film carries five bands mostly, carbon four; the dome and the
    // sorting machine see four-band parts only.
    const bool fourOnly = scene == Scene::Dome || scene == Scene::Sorter;
    const double five = fourOnly ? 0 : metalFilm(p.body) ? 0.85 : 0.1;
    p.kind = first && o.kind ? *o.kind : (rng.chance(five) ? MarkingKind::R5 : MarkingKind::R4);
    p.bands = first && o.bands ? *o.bands : randomMarking(rng, p.kind);
    p.kind = p.bands.size() == 5 ? MarkingKind::R5 : MarkingKind::R4;
    return p;
}

// A part as drawn: its shot (the scene's light and camera, its own body)
// and what its truth needs.
struct Part {
    Shot shot;
    PartPlan plan;
    bool turned = false;
};

// A part's body, bands, rims and leads at a place.
void shapePart(Random& rng, Light light, const std::array<Rgb, 12>& paints, const Rgb& body,
    Part& part, double length, double angle, cv::Point2d centre, bool leads, double leadReach,
    double bend)
{
    Shot& s = part.shot;
    const PartPlan& plan = part.plan;
    const bool film = metalFilm(plan.body);
    const double slenderness = rng.uniform(film ? 0.34 : 0.33, 0.42);
    s.waist = film ? rng.uniform(0.82, 0.92) : rng.uniform(0.78, 0.9);
    s.length = length;
    s.radius = length * slenderness / 2;
    s.ax = std::cos(angle);
    s.ay = std::sin(angle);
    s.cx = centre.x;
    s.cy = centre.y;
    s.capLength = length * (film ? rng.uniform(0.15, 0.22) : rng.uniform(0.17, 0.26));
    s.taper = length * rng.uniform(0.03, 0.06);
    s.rounding = s.radius * rng.uniform(0.5, 0.85);
    s.body = vary(rng, body, 0.6);
    glossUnder(rng, light, s);

    const std::size_t n = plan.bands.size();
    const auto [places, turned, bandWidth] = layBands(rng, n, length);
    part.turned = turned;
    std::array<Rgb, 12> shades;
    for (std::size_t c = 0; c < 12; ++c)
        shades[c] = vary(rng, paints[c], 0.6);
    // Rims: on about half the makers' parts (the development photos found
    // one on 30 to 60 % of the edges between bands, two or three pixels
    // wide, mostly lighter beside dark bands, and on 70 % of the bands'
    // edges at a cap, lighter by 6).
    const bool rims = rng.chance(0.2);
    const double rimShare = rng.uniform(0.1, 0.3), rimMix = rng.uniform(0.3, 0.6);
    const double rimGain = rng.chance(0.7) ? rng.uniform(1.05, 1.3) : rng.uniform(0.75, 0.95);
    const bool capRims = rng.chance(0.6);
    const Rgb lacquer = mix(s.body, paints[White], 0.5);
    s.bands.clear();
    for (std::size_t i = 0; i < n; ++i) {
        BandPlace b;
        auto [from, to] = places[i];
        if (turned)
            std::tie(from, to) = std::make_pair(length - to, length - from);
        b.from = from;
        b.to = to;
        const ColourIndex c = plan.bands[i];
        b.paint.albedo = vary(rng, shades[c], 0.15);
        b.paint.metal = c == Gold || c == Silver;
        const double width = std::max(0.8, rimShare * (to - from));
        if (rims)
            for (Rim& rim : b.rims)
                rim = {width, rng.uniform(0.5, 1.0), mix(b.paint.albedo, s.body, rimMix) * rimGain};
        if (capRims && from < s.capLength * 0.8)
            b.rims[0] = {width, rng.uniform(0.5, 0.9), lacquer};
        if (capRims && to > length - s.capLength * 0.8)
            b.rims[1] = {width, rng.uniform(0.5, 0.9), lacquer};
        s.bands.push_back(b);
    }
    s.bandWobble = rng.uniform(0, 0.004) * length;
    s.bandWobbleFreq = rng.uniform(1, 4);
    // The metal's dark edge is the one away from the light.
    const double lv = -s.ay * s.lx + s.ax * s.ly;
    s.metalEdgeSide = std::abs(lv) < 0.05 ? (rng.chance(0.5) ? 1 : -1) : lv > 0 ? -1 : 1;

    s.leads = leads;
    // A lead of 0.6 mm on a body of 2.3 to 2.5: a quarter of its width.
    s.leadRadius = std::max(1.0, 2 * s.radius * rng.uniform(0.1, 0.14));
    for (int side = 0; side < 2; ++side) {
        const double reach = length * leadReach * rng.uniform(0.5, 1.5);
        s.leadPaths[std::size_t(side)]
            = leads ? leadPath(rng, s, side, reach, bend) : std::vector<cv::Point2d>{};
    }

    s.shadowSoftness
        = s.radius * (light == Light::Dome ? rng.uniform(1.0, 1.6) : rng.uniform(0.3, 0.9));
    const double cosElevation = std::sqrt(std::max(1e-6, 1 - s.lz * s.lz));
    const double reach = s.radius * std::min(2.0, cosElevation / s.lz);
    s.shadowX = -s.lx / std::max(1e-3, cosElevation) * reach;
    s.shadowY = -s.ly / std::max(1e-3, cosElevation) * reach;
}

// Whether two bodies keep apart: their axes, as segments, further from each
// other than their radii and a margin.
bool apart(const Shot& a, const Shot& b)
{
    auto ends = [](const Shot& s) {
        return std::pair(cv::Point2d(s.cx - s.ax * s.length / 2, s.cy - s.ay * s.length / 2),
            cv::Point2d(s.cx + s.ax * s.length / 2, s.cy + s.ay * s.length / 2));
    };
    auto pointToSegment = [](cv::Point2d p, cv::Point2d a, cv::Point2d b) {
        const cv::Point2d d = b - a;
        const double t = std::clamp((p - a).dot(d) / std::max(d.dot(d), 1e-9), 0.0, 1.0);
        const cv::Point2d q = a + d * t;
        return std::hypot(p.x - q.x, p.y - q.y);
    };
    const auto [a0, a1] = ends(a);
    const auto [b0, b1] = ends(b);
    const double d = std::min({pointToSegment(a0, b0, b1), pointToSegment(a1, b0, b1),
        pointToSegment(b0, a0, a1), pointToSegment(b1, a0, a1)});
    // Crossing segments: the ends' distances say nothing.
    const auto side = [](cv::Point2d p, cv::Point2d q, cv::Point2d r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const bool cross
        = side(a0, a1, b0) * side(a0, a1, b1) < 0 && side(b0, b1, a0) * side(b0, b1, a1) < 0;
    return !cross && d > a.radius + b.radius + 0.15 * std::min(a.length, b.length);
}

// The body's corners and how much of it the frame holds.
std::array<cv::Point2d, 4> corners(const Shot& s)
{
    auto at = [&](double u, double v) {
        const double du = u - s.length / 2;
        return cv::Point2d(s.cx + du * s.ax - v * s.ay, s.cy + du * s.ay + v * s.ax);
    };
    return {at(0, -s.radius), at(s.length, -s.radius), at(s.length, s.radius), at(0, s.radius)};
}

bool inFrame(const Shot& s, cv::Point2d p, double margin)
{
    return p.x >= margin && p.y >= margin && p.x <= s.width - margin && p.y <= s.height - margin;
}

bool wholeInFrame(const Shot& s, double margin)
{
    for (const cv::Point2d& c : corners(s))
        if (!inFrame(s, c, margin))
            return false;
    return true;
}

PartTruth truthOf(const Part& part)
{
    const Shot& s = part.shot;
    PartTruth t;
    t.kind = part.plan.kind;
    t.bands = part.plan.bands;
    t.body = part.plan.body;
    auto at = [&](double u, double v) {
        const double du = u - s.length / 2;
        return cv::Point2d(s.cx + du * s.ax - v * s.ay, s.cy + du * s.ay + v * s.ax);
    };
    const auto box = corners(s);
    for (std::size_t i = 0; i < 4; ++i)
        t.box[i] = QPointF(box[i].x, box[i].y);
    for (const BandPlace& b : s.bands) {
        const cv::Point2d c = at((b.from + b.to) / 2, 0);
        t.bandCentres.push_back(QPointF(c.x, c.y));
        t.bandWidths.push_back(b.to - b.from);
        const double across = s.radius * s.waist;
        bool in = true;
        for (double u : {b.from, b.to})
            for (double v : {-across, across})
                in = in && inFrame(s, at(u, v), 1);
        t.bandInFrame.push_back(in);
    }
    t.axis = part.turned ? QPointF(-s.ax, -s.ay) : QPointF(s.ax, s.ay);
    t.bodyLength = s.length;
    t.bodyWidth = 2 * s.radius;
    t.cutOff = !wholeInFrame(s, 0);
    return t;
}

// Where a part of a length may lie whole in the frame at an angle, the
// margin a share of its length: a centre drawn over the free room, `jitter`
// of it from the middle.
cv::Point2d placeInFrame(
    Random& rng, const Shot& frame, double length, double width, double angle, double jitter)
{
    const double c = std::abs(std::cos(angle)), sn = std::abs(std::sin(angle));
    const double bw = c * length + sn * width + 0.1 * length,
                 bh = sn * length + c * width + 0.1 * length;
    const double freeX = std::max(0.0, frame.width - bw), freeY = std::max(0.0, frame.height - bh);
    return {frame.width / 2.0 + rng.uniform(-0.5, 0.5) * freeX * jitter,
        frame.height / 2.0 + rng.uniform(-0.5, 0.5) * freeY * jitter};
}

Light lightFor(Random& rng, Scene scene)
{
    switch (scene) {
    case Scene::Dome: return Light::Dome;
    case Scene::Sorter: return Light::Backlit;
    case Scene::PhoneCrop:
        return pick<Light>(rng, {{Light::Soft, 0.45}, {Light::Hard, 0.35}, {Light::Flash, 0.2}});
    default:
        return pick<Light>(rng,
            {{Light::Soft, 0.42}, {Light::Hard, 0.33}, {Light::Flash, 0.15}, {Light::Over, 0.1}});
    }
}

// The grounds of the development photos, as often as they show them.
Background backgroundFor(Random& rng, Scene scene)
{
    switch (scene) {
    case Scene::Dome: return Background::Paper;
    case Scene::Sorter: return Background::Panel;
    case Scene::PhoneCrop:
        return pick<Background>(rng,
            {{Background::Paper, 0.3}, {Background::GreyCard, 0.2}, {Background::DarkFabric, 0.15},
                {Background::BlueMat, 0.1}, {Background::Wood, 0.1},
                {Background::Patterned, 0.15}});
    default:
        return pick<Background>(rng,
            {{Background::Paper, 0.3}, {Background::GreyMat, 0.15}, {Background::GreyCard, 0.1},
                {Background::Wood, 0.1}, {Background::BlueMat, 0.08},
                {Background::DarkFabric, 0.08}, {Background::Perfboard, 0.05},
                {Background::GridMat, 0.05}, {Background::Copper, 0.03},
                {Background::GreenMat, 0.02}, {Background::Patterned, 0.04}});
    }
}

// The lamp's colour and the camera that saw it: how well it balanced, its
// exposure, blur, noise, contrast, saturation and sharpening. The
// development photos' figures: blur 4 pixels of edge at bodies 40 to 60
// wide (a Gaussian of about 1.5), noise 0.5 to 1 in L on the bodies and
// more on the grounds, a contrast that crushes black to L 2 to 7 while the
// body stays near L 40 and white paper near L 75.
void cameraFor(Random& rng, Scene scene, Light light, Shot& s)
{
    double kelvinLo = 2700, kelvinHi = 6500, correctLo = 0.6, correctHi = 1.0;
    // The camera meters on the ground: white paper comes out near L 75, a
    // dark cloth or a blue mat lighter than it is, and the part on it
    // washed out, as on the development photos.
    const LabColour ground = groundBase(s.background);
    const double reflected = std::pow((ground.l + 16) / 116, 3) * (s.ambient + s.diffuse * s.lz);
    double exposure
        = rng.uniform(0.65, 0.95) * std::clamp(std::pow(0.42 / reflected, 0.45), 0.6, 2.2);
    s.blur = rng.uniform(0.6, 2.0);
    s.noise = rng.uniform(1.5, 4.0);
    s.chromaNoise = rng.uniform(0.5, 2.0);
    s.contrast = rng.uniform(1.1, 1.45);
    s.shoulder = rng.uniform(0, 0.3);
    s.saturation = rng.uniform(0.9, 1.1);
    s.sharpen = rng.uniform(0, 0.3);
    // Phones darken their corners, some of the development photos to half.
    s.vignette = rng.chance(0.4) ? rng.uniform(0.2, 0.6) : rng.uniform(0, 0.15);
    switch (scene) {
    case Scene::Dome:
        kelvinLo = 5000;
        correctLo = 0.85;
        exposure = rng.uniform(0.95, 1.1);
        s.blur = rng.uniform(0.6, 1.3);
        s.contrast = rng.uniform(1.0, 1.1);
        s.sharpen = rng.uniform(0, 0.3);
        break;
    case Scene::PhoneCrop:
        // A phone's casts and processing: red comes out brown, orange red
        // or gold, brown on a light-blue body grey, a grey-white body beige.
        kelvinLo = 2700;
        kelvinHi = 7500;
        correctLo = 0.3;
        correctHi = 0.85;
        s.blur = rng.uniform(0.9, 2.4);
        s.noise = rng.uniform(1.5, 4.0);
        s.chromaNoise = rng.uniform(1.0, 3.0);
        s.saturation = rng.uniform(0.75, 1.05);
        s.hueTurn = rng.uniform(-0.17, 0.17);
        s.sharpen = rng.uniform(0.3, 1.0);
        break;
    case Scene::Sorter:
        kelvinLo = 5500;
        kelvinHi = 7500;
        correctLo = 0.5;
        correctHi = 0.9;
        exposure = rng.uniform(0.85, 1.0);
        s.blur = rng.uniform(0.7, 1.4);
        s.contrast = rng.uniform(1.0, 1.2);
        s.sharpen = rng.uniform(0, 0.4);
        break;
    default: break;
    }
    if (light == Light::Over)
        exposure *= rng.uniform(2.5, 4.0);
    if (light == Light::Flash)
        s.vignette = rng.uniform(0.3, 0.6);
    if (scene != Scene::Dome && scene != Scene::Sorter && rng.chance(0.15)) {
        s.shake = rng.uniform(1, 4);
        s.shakeAngle = rng.uniform(0, std::numbers::pi);
    }
    s.exposure = exposure;
    s.lightA = illuminant(rng.uniform(kelvinLo, kelvinHi));
    s.lightB = s.lightA;
    s.mixed = 0;
    const double correction = rng.uniform(correctLo, correctHi);
    const Rgb assumed = mix(Rgb{1, 1, 1}, s.lightA, correction);
    const double tint
        = scene == Scene::PhoneCrop ? rng.uniform(-0.06, 0.06) : rng.uniform(-0.02, 0.02);
    s.whiteBalance = {(1 + 0.02 * rng.normal()) / assumed.r, (1 + tint) / assumed.g,
        (1 + 0.02 * rng.normal()) / assumed.b};
    // A pool of the lamp's light and a slope across: the grounds' local
    // lightness spreads 1.6 (paper) to 3 (desks) in L on the development
    // photos, against 0.5 on the classic style's.
    s.pool = light == Light::Dome ? rng.uniform(0, 0.08) : rng.uniform(0.1, 0.4);
    s.poolRadius = std::hypot(s.width, s.height) * rng.uniform(0.15, 0.4);
    s.poolX = rng.uniform(0, s.width);
    s.poolY = rng.uniform(0, s.height);
    const double slope = light == Light::Dome ? 0.05 : 0.25;
    s.slopeX = rng.uniform(-slope, slope);
    s.slopeY = rng.uniform(-slope, slope);
}

int jpegQualityFor(Random& rng, Scene scene)
{
    switch (scene) {
    case Scene::Dome: return int(rng.uniform(85, 96));
    case Scene::PhoneCrop: return int(rng.uniform(60, 91));
    case Scene::Sorter: return int(rng.uniform(75, 93));
    default: return int(rng.uniform(80, 97));
    }
}

// A scene as planned from its seed before anything is drawn: the frame's
// light and camera, the parts where they lie, and what the drawing still
// draws from the seed.
struct Layout {
    Scene scene = Scene::Bench;
    Shot frame;
    std::vector<Part> parts;
    double length = 0; // the parts' usual length, for the grounds' texture
    Background background = Background::Paper;
    FileType fileType = FileType::Jpeg;
    Random rng{0};
};

Layout planScene(std::uint64_t seed, const Overrides& o)
{
    Random rng(seed);
    Scene scene = *o.scene;
    if (scene == Scene::RealLike)
        scene = pick<Scene>(rng,
            {{Scene::Dome, 2}, {Scene::PhoneCrop, 2}, {Scene::Sorter, 1.5}, {Scene::Bench, 2.5},
                {Scene::Small, 2}});
    Layout layout;
    layout.scene = scene;
    layout.fileType = o.fileType.value_or(FileType::Jpeg);

    // The frame, and how long the parts are in it.
    Shot frame;
    frame.style = Style::Real;
    int count = 1;
    double length = 0;
    switch (scene) {
    case Scene::Dome:
        frame.width = 1920;
        frame.height = 1080;
        length = frame.width * rng.uniform(0.05, 0.12);
        break;
    case Scene::PhoneCrop:
        frame.width = int(rng.uniform(1150, 1400));
        frame.height = int(frame.width * rng.uniform(0.33, 0.45));
        // The crop holds the whole body, its width too.
        length = std::min(frame.width * rng.uniform(0.55, 0.85), frame.height * 1.9);
        break;
    case Scene::Sorter:
        frame.width = 640;
        frame.height = 480;
        length = frame.width * rng.uniform(0.3, 0.5);
        break;
    case Scene::Bench:
    case Scene::Small:
    case Scene::RealLike: {
        static const std::pair<int, int> sizes[]
            = {{1600, 1200}, {1280, 960}, {2048, 1536}, {1920, 1080}, {2592, 1944}, {1328, 747}};
        const int i = scene == Scene::Bench
            ? pick<int>(rng, {{0, 4}, {1, 2}, {2, 2}, {3, 2}})
            : pick<int>(rng, {{0, 4}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 1}});
        frame.width = sizes[i].first;
        frame.height = sizes[i].second;
        if (rng.chance(0.25))
            std::swap(frame.width, frame.height);
        const int longer = std::max(frame.width, frame.height);
        if (scene == Scene::Bench) {
            count = 2 + rng.below(7);
            length = longer * rng.uniform(0.05, 0.11);
        } else {
            length = longer * rng.logUniform(0.04, 0.16);
        }
        break;
    }
    }

    const Light light = lightFor(rng, scene);
    lightUp(rng, light, frame);
    layout.background = o.background.value_or(backgroundFor(rng, scene));
    frame.background = layout.background;
    cameraFor(rng, scene, light, frame);
    // The dome set's bodies measure L 77 beside white paper at about 90,
    // lighter against it than the development photos' (L 39 beside 75).
    const double paintScale = scene == Scene::Dome ? 0.85 : PaintScale;
    std::array<Rgb, 12> paints;
    for (std::size_t c = 0; c < 12; ++c)
        paints[c] = realPaint(ColourIndex(c)) * (paintScale / PaintScale);
    // The dome set's gold: L 86, a 0, b 21 under the dome.
    if (scene == Scene::Dome)
        paints[Gold] = linearOfLab(70, -1, 19) * paintScale;
    const auto bodyAlbedo = [&](BodyPaint body) {
        // A dome set's beige: L 77, a -1, b 21 beside its gold's L 86.
        if (scene == Scene::Dome && body == BodyPaint::Beige)
            return linearOfLab(80, -2, 24) * paintScale;
        return realBody(rng, body) * (paintScale / PaintScale);
    };
    if (scene == Scene::Sorter) {
        // Two LEDs seen over the panel, apart from each other and from the
        // middle where the part lies.
        frame.pool = rng.uniform(0, 0.06);
        frame.vignette = rng.uniform(0, 0.06);
        frame.slopeX = rng.uniform(-0.05, 0.05);
        frame.slopeY = rng.uniform(-0.05, 0.05);
        while (frame.spots.size() < 2) {
            Spot spot;
            spot.x = rng.uniform(0.1, 0.9) * frame.width;
            spot.y = rng.uniform(0.1, 0.9) * frame.height;
            spot.radius = rng.uniform(6, 16);
            spot.strength = rng.uniform(2, 4);
            const double fromMiddle
                = std::hypot(spot.x - frame.width / 2.0, spot.y - frame.height / 2.0);
            bool apart = fromMiddle > 0.9 * length;
            for (const Spot& other : frame.spots)
                apart = apart && std::hypot(spot.x - other.x, spot.y - other.y) > 12 * 16;
            if (apart)
                frame.spots.push_back(spot);
        }
    }
    // The parts: the first whole in the frame and nearest the middle, the
    // one a person means; on a bench the others anywhere apart from each
    // other, a fifth of them cut off by the frame.
    std::vector<Part> parts;
    const bool leads = o.leads.value_or(scene == Scene::Sorter ? rng.chance(0.8) : true);
    const double groupAngle = rng.uniform(0, std::numbers::pi);
    for (int i = 0; i < count; ++i) {
        Part part;
        part.shot = frame;
        part.plan = planPart(rng, scene, o, i == 0);
        const double partLength = length * (count > 1 ? rng.uniform(0.9, 1.1) : 1.0);
        const double width = partLength * 0.42;
        bool placed = false;
        for (int tries = 0; tries < 60 && !placed; ++tries) {
            double angle;
            if (i == 0 && o.angleDegrees)
                angle = *o.angleDegrees * std::numbers::pi / 180;
            else if (scene == Scene::PhoneCrop || scene == Scene::Sorter)
                angle = rng.uniform(-1, 1) * (scene == Scene::Sorter ? 0.35 : 0.17)
                    + (rng.chance(0.5) ? std::numbers::pi : 0);
            else if (count > 1 && rng.chance(0.7))
                angle = groupAngle + 0.35 * rng.normal() + (rng.chance(0.5) ? std::numbers::pi : 0);
            else
                angle = rng.uniform(0, 2 * std::numbers::pi);
            const bool cut = i > 0 && rng.chance(0.2);
            cv::Point2d centre;
            if (i == 0)
                centre = placeInFrame(rng, frame, partLength, width, angle,
                    scene == Scene::PhoneCrop || scene == Scene::Sorter ? 0.15 : 0.7);
            else if (cut) {
                // Its centre near an edge: a share of the body beyond it.
                const int edge = rng.below(4);
                const double along = rng.uniform(0.1, 0.9),
                             out = rng.uniform(-0.3, 0.25) * partLength;
                centre = edge == 0 ? cv::Point2d(-out, along * frame.height)
                    : edge == 1    ? cv::Point2d(frame.width + out, along * frame.height)
                    : edge == 2    ? cv::Point2d(along * frame.width, -out)
                                   : cv::Point2d(along * frame.width, frame.height + out);
            } else
                centre = placeInFrame(rng, frame, partLength, width, angle, 1.0);
            Shot trial = frame;
            trial.cx = centre.x;
            trial.cy = centre.y;
            trial.ax = std::cos(angle);
            trial.ay = std::sin(angle);
            trial.length = partLength;
            trial.radius = width / 2;
            bool ok = cut ? !wholeInFrame(trial, 0) && inFrame(trial, centre, -0.2 * partLength)
                          : wholeInFrame(trial, 0.02 * partLength);
            for (const Part& other : parts)
                ok = ok && apart(trial, other.shot);
            if (!ok)
                continue;
            const double reach = scene == Scene::Sorter ? rng.uniform(0.3, 1.0)
                : scene == Scene::PhoneCrop             ? rng.uniform(0.5, 1.5)
                                                        : rng.uniform(0.8, 3.0);
            const double bend = scene == Scene::Sorter ? rng.uniform(0.02, 0.15)
                : scene == Scene::Dome                 ? rng.uniform(0.05, 0.4)
                                                       : rng.uniform(0.1, 0.8);
            shapePart(rng, light, paints, bodyAlbedo(part.plan.body), part, partLength, angle,
                centre, leads, reach, bend);
            placed = true;
        }
        if (placed)
            parts.push_back(std::move(part));
        else if (i == 0) {
            // No room at any angle tried: the middle, as drawn.
            shapePart(rng, light, paints, bodyAlbedo(part.plan.body), part, partLength, 0,
                {frame.width / 2.0, frame.height / 2.0}, leads, 1.0, 0.2);
            parts.push_back(std::move(part));
        }
    }
    layout.frame = frame;
    layout.parts = std::move(parts);
    layout.length = length;
    layout.rng = rng;
    return layout;
}

Truth truthOf(const Layout& layout)
{
    Truth truth;
    truth.scene = layout.scene;
    truth.background = layout.background;
    truth.width = layout.frame.width;
    truth.height = layout.frame.height;
    for (const Part& p : layout.parts)
        truth.parts.push_back(truthOf(p));
    static_cast<PartTruth&>(truth) = truth.parts.front();
    truth.framing = layout.scene == Scene::PhoneCrop ? Framing::TightCrop : Framing::Scene;
    return truth;
}

Photo generateScene(std::uint64_t seed, const Overrides& o)
{
    Layout layout = planScene(seed, o);
    Random& rng = layout.rng;
    const Shot& frame = layout.frame;
    const std::vector<Part>& parts = layout.parts;
    Photo photo;
    photo.truth = truthOf(layout);
    photo.fileType = layout.fileType;

    // The ground, the parts' shadows, their leads, their bodies, then the
    // lamp over all of it and the LEDs seen directly.
    cv::RNG random(rng.next());
    cv::Mat linear(frame.height, frame.width, CV_32FC3);
    {
        const Ground ground
            = groundFor(rng, random, layout.background, {frame.width, frame.height}, layout.length);
        eachBand(frame,
            [&](const cv::Rect& band) { groundOver(frame, ground, band).copyTo(linear(band)); });
    }
    for (const Part& p : parts)
        castShadow(p.shot, linear);
    for (const Part& p : parts)
        for (const auto& path : p.shot.leadPaths)
            drawWire(p.shot, path, linear);
    for (const Part& p : parts)
        drawBody(p.shot, random, linear);
    eachBand(frame, [&](const cv::Rect& band) {
        cv::Mat target = linear(band);
        cv::multiply(target, lightOverScene(frame, band), target);
    });
    addSpots(frame, linear);
    const cv::Mat rgb = exposeScene(frame, random, linear);

    QImage image(frame.width, frame.height, QImage::Format_RGB888);
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(image.scanLine(y), rgb.ptr(y), std::size_t(frame.width) * 3);
    photo.image = image;
    const int quality = jpegQualityFor(rng, layout.scene);
    photo.bytes = photo.fileType == FileType::Jpeg ? encodeJpeg(image, quality) : encodePng(image);

    return photo;
}

} // namespace

Photo generate(std::uint64_t seed, const Overrides& o)
{
    if (o.scene)
        return generateScene(seed, o);
    Random rng(seed);
    Photo photo;
    Truth& truth = photo.truth;
    Shot s;

    truth.kind = o.kind.value_or(rng.chance(0.5) ? MarkingKind::R4 : MarkingKind::R5);
    truth.bands = o.bands.value_or(randomMarking(rng, truth.kind));
    truth.kind = truth.bands.size() == 5 ? MarkingKind::R5 : MarkingKind::R4;
    truth.body = o.body.value_or(pick<BodyPaint>(
        rng, {{BodyPaint::Beige, 0.45}, {BodyPaint::LightBlue, 0.35}, {BodyPaint::DarkBlue, 0.2}}));
    truth.background = o.background.value_or(pick<Background>(rng,
        {{Background::Paper, 0.35}, {Background::GreyMat, 0.2}, {Background::GreenMat, 0.2},
            {Background::Wood, 0.25}}));
    truth.framing = o.framing.value_or(rng.chance(0.2) ? Framing::TightCrop : Framing::Scene);
    photo.fileType = o.fileType.value_or(rng.chance(0.8) ? FileType::Jpeg : FileType::Png);
    const bool clean = o.clean;

    // Shape of the part.
    const double slenderness = rng.uniform(0.27, 0.38); // diameter / length
    s.waist = rng.uniform(0.8, 0.93);
    double angle = o.angleDegrees.value_or(rng.uniform(0, 360)) * std::numbers::pi / 180;

    if (truth.framing == Framing::TightCrop) {
        s.length = rng.uniform(260, 1100);
        const double diameter = s.length * slenderness;
        const double along = rng.uniform(0.0, 0.1), across = rng.uniform(0.03, 0.3);
        const bool portrait = rng.chance(0.3);
        if (!o.angleDegrees)
            angle = (rng.uniform(-5, 5) + (portrait ? 90 : 0) + (rng.chance(0.5) ? 180 : 0))
                * std::numbers::pi / 180;
        // The frame holds the body and its margins at whatever angle it lies.
        const double w = s.length * (1 + 2 * along), h = diameter * (1 + 2 * across);
        const double c = std::abs(std::cos(angle)), sn = std::abs(std::sin(angle));
        s.width = int(c * w + sn * h);
        s.height = int(sn * w + c * h);
    } else {
        static const std::pair<int, int> sizes[] = {{640, 480}, {1024, 768}, {1280, 960},
            {1600, 1200}, {1920, 1080}, {2592, 1944}, {4000, 3000}};
        const int i = pick<int>(rng, {{0, 8}, {1, 18}, {2, 20}, {3, 22}, {4, 16}, {5, 10}, {6, 6}});
        s.width = o.width.value_or(sizes[i].first);
        s.height = o.height.value_or(sizes[i].second);
        if (!o.width && rng.chance(0.25))
            std::swap(s.width, s.height);
        const int longer = std::max(s.width, s.height);
        s.length = longer * o.bodyFraction.value_or(rng.logUniform(0.1, 0.9));
        s.length = std::max(s.length, std::min(120.0, longer * 0.9));
        // The whole body must be in the frame at its angle.
        for (int tries = 0; tries < 40; ++tries) {
            const double diameter = s.length * slenderness;
            const double bw
                = std::abs(std::cos(angle)) * s.length + std::abs(std::sin(angle)) * diameter;
            const double bh
                = std::abs(std::sin(angle)) * s.length + std::abs(std::cos(angle)) * diameter;
            if (bw < s.width * 0.94 && bh < s.height * 0.94)
                break;
            s.length *= 0.93;
        }
    }
    s.radius = s.length * slenderness / 2;
    s.ax = std::cos(angle);
    s.ay = std::sin(angle);
    {
        const double diameter = 2 * s.radius;
        const double bw = std::abs(s.ax) * s.length + std::abs(s.ay) * diameter;
        const double bh = std::abs(s.ay) * s.length + std::abs(s.ax) * diameter;
        const double freeX = std::max(0.0, s.width - bw), freeY = std::max(0.0, s.height - bh);
        const double jitter = truth.framing == Framing::TightCrop ? 0.1 : 0.9;
        s.cx = s.width / 2.0 + rng.uniform(-0.5, 0.5) * freeX * jitter;
        s.cy = s.height / 2.0 + rng.uniform(-0.5, 0.5) * freeY * jitter;
    }
    s.capLength = s.length * rng.uniform(0.15, 0.24);
    s.taper = s.length * rng.uniform(0.025, 0.06);
    s.rounding = s.radius * rng.uniform(0.45, 0.85);
    s.body = bodyColour(rng, truth.body);
    s.bodyGloss = rng.uniform(0.08, 0.4);
    s.bodyShine = rng.uniform(10, 45);

    // The bands, laid out in reading order from one end, then turned round
    // when the tolerance band sits at the left.
    const std::size_t n = truth.bands.size();
    const auto [places, turned, bandWidth] = layBands(rng, n, s.length);
    std::array<Rgb, 12> shades;
    for (int c = 0; c < 12; ++c)
        shades[std::size_t(c)] = vary(rng, nominal(ColourIndex(c)), clean ? 0.3 : 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        BandPlace b;
        auto [from, to] = places[i];
        if (turned)
            std::tie(from, to) = std::make_pair(s.length - to, s.length - from);
        b.from = from;
        b.to = to;
        const ColourIndex c = truth.bands[i];
        b.paint.albedo = vary(rng, shades[c], 0.15);
        b.paint.metal = c == Gold || c == Silver;
        s.bands.push_back(b);
    }
    s.bandWobble = rng.uniform(0, 0.004) * s.length;
    s.bandWobbleFreq = rng.uniform(1, 4);
    s.metalGloss = rng.uniform(0.6, 1.2);
    s.metalShine = rng.uniform(4, 14);

    s.leads = o.leads.value_or(rng.chance(0.65));
    s.leadRadius = std::max(1.0, 2 * s.radius * rng.uniform(0.05, 0.09));
    s.leadLength[0] = s.length * rng.uniform(0.3, 2.0);
    s.leadLength[1] = s.length * rng.uniform(0.3, 2.0);

    // Light.
    const double azimuth = rng.uniform(0, 2 * std::numbers::pi);
    const double elevation = rng.uniform(25, 80) * std::numbers::pi / 180;
    s.lx = std::cos(azimuth) * std::cos(elevation);
    s.ly = std::sin(azimuth) * std::cos(elevation);
    s.lz = std::sin(elevation);
    s.ambient = rng.uniform(0.22, 0.45);
    s.diffuse = rng.uniform(0.55, 0.85);
    const double kelvinA = clean ? 6500 : rng.uniform(2700, 7500);
    const double kelvinB = clean ? 6500 : rng.uniform(2700, 7500);
    s.lightA = illuminant(kelvinA);
    s.lightB = illuminant(kelvinB);
    s.mixed = clean ? 0 : (rng.chance(0.3) ? 1.0 : 0.0);
    {
        const double a = rng.uniform(0, 2 * std::numbers::pi);
        s.mixX = std::cos(a);
        s.mixY = std::sin(a);
    }
    s.shadowStrength = rng.uniform(0.1, 0.4);
    s.shadowSoftness = rng.uniform(0.3, 0.9) * s.radius;
    {
        const double reach = s.radius * std::min(2.0, std::cos(elevation) / s.lz);
        s.shadowX = -s.lx / std::max(1e-3, std::cos(elevation)) * reach;
        s.shadowY = -s.ly / std::max(1e-3, std::cos(elevation)) * reach;
    }
    s.vignette = rng.uniform(0, 0.25);

    // What it lies on.
    s.background = truth.background;
    switch (truth.background) {
    case Background::Paper:
        s.backgroundColour = vary(rng, linearOf(236, 236, 232), 0.25);
        s.grain = rng.uniform(0.01, 0.04);
        break;
    case Background::GreyMat:
        s.backgroundColour = vary(rng, linearOf(118, 120, 122), 0.6) * rng.uniform(0.7, 1.3);
        s.lineColour = s.backgroundColour * 1.8;
        s.grain = rng.uniform(0.02, 0.05);
        break;
    case Background::GreenMat:
        s.backgroundColour = vary(rng, linearOf(46, 110, 72), 1.0);
        s.lineColour = vary(rng, linearOf(170, 200, 160), 0.5);
        s.grain = rng.uniform(0.02, 0.05);
        break;
    case Background::Wood:
        s.backgroundColour = vary(rng, linearOf(168, 118, 74), 1.0) * rng.uniform(0.75, 1.25);
        s.lineColour = s.backgroundColour * rng.uniform(0.55, 0.8);
        s.grain = rng.uniform(0.03, 0.08);
        break;
    default:
        // The classic style draws the scenes' grounds plain: their colour
        // with a little grain.
        s.backgroundColour = vary(rng,
            linearOfLab(groundBase(truth.background).l, groundBase(truth.background).a,
                groundBase(truth.background).b),
            0.3);
        s.grain = rng.uniform(0.02, 0.05);
        break;
    }
    s.gridStep = s.length * rng.uniform(0.3, 0.7);
    s.gridAngle = rng.uniform(0, std::numbers::pi);
    s.gridWidth = std::max(1.0, s.length * rng.uniform(0.004, 0.01));
    s.grid = truth.background == Background::GreenMat
        || (truth.background == Background::GreyMat && rng.chance(0.6));
    s.grainPeriod = s.length * rng.uniform(0.04, 0.12);

    // Camera.
    const double correction = clean ? 1.0 : rng.uniform(0.35, 1.0);
    s.exposure = rng.uniform(0.8, 1.2);
    s.blur = clean ? 0.5 : std::min(rng.uniform(0.4, 1.8), std::max(0.5, 0.22 * bandWidth));
    s.noise = clean ? 0.5 : rng.uniform(0.5, 5.0);
    const int quality = clean ? 95 : int(rng.uniform(55, 96));
    {
        const Rgb seen = s.mixed > 0 ? mix(s.lightA, s.lightB, 0.5) : s.lightA;
        const Rgb assumed = mix(Rgb{1, 1, 1}, seen, correction);
        const double e = clean ? 0 : 0.03;
        s.whiteBalance = {(1 + e * rng.normal()) / assumed.r, (1 + e * rng.normal()) / assumed.g,
            (1 + e * rng.normal()) / assumed.b};
    }

    // The light that reaches the camera, linear RGB: what the part lies on,
    // its shadow, the leads, the body; the lamps' colour over all of it.
    cv::RNG random(rng.next());
    cv::Mat linear(s.height, s.width, CV_32FC3);
    {
        const Textures t = textures(s, random);
        eachBand(s, [&](const cv::Rect& band) { background(s, t, band).copyTo(linear(band)); });
    }
    castShadow(s, linear);
    drawLeads(s, linear);
    drawBody(s, random, linear);
    eachBand(s, [&](const cv::Rect& band) {
        cv::Mat target = linear(band);
        cv::multiply(target, lightOver(s, band), target);
    });
    const cv::Mat rgb = expose(s, random, linear);

    QImage image(s.width, s.height, QImage::Format_RGB888);
    for (int y = 0; y < s.height; ++y)
        std::memcpy(image.scanLine(y), rgb.ptr(y), std::size_t(s.width) * 3);
    photo.image = image;
    if (photo.fileType == FileType::Jpeg) {
        photo.bytes = encodeJpeg(image, quality);
    } else {
        photo.bytes = encodePng(image);
    }

    // The truth, in photo pixels.
    auto toPhoto = [&](double u, double v) {
        const double du = u - s.length / 2;
        return QPointF(s.cx + du * s.ax - v * s.ay, s.cy + du * s.ay + v * s.ax);
    };
    truth.box = {toPhoto(0, -s.radius), toPhoto(s.length, -s.radius), toPhoto(s.length, s.radius),
        toPhoto(0, s.radius)};
    for (const BandPlace& b : s.bands) {
        truth.bandCentres.push_back(toPhoto((b.from + b.to) / 2, 0));
        truth.bandWidths.push_back(b.to - b.from);
    }
    truth.axis = turned ? QPointF(-s.ax, -s.ay) : QPointF(s.ax, s.ay);
    truth.bodyLength = s.length;
    truth.bodyWidth = 2 * s.radius;
    truth.bandInFrame.assign(truth.bands.size(), true);
    truth.parts = {static_cast<const PartTruth&>(truth)};
    truth.width = s.width;
    truth.height = s.height;
    return photo;
}

namespace {

struct CompressJob {
    const QImage* rgb = nullptr;
    int quality = 90;
    jpeg_compress_struct cinfo{};
    jpeg::ErrorTrap err{};
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
};

bool compress(CompressJob* job)
{
    jpeg_compress_struct* cinfo = &job->cinfo;
    cinfo->err = jpeg::installErrorTrap(job->err, jpeg::Warnings::Ignore);
    if (setjmp(job->err.jump))
        return false;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, &job->out, &job->outSize);
    cinfo->image_width = JDIMENSION(job->rgb->width());
    cinfo->image_height = JDIMENSION(job->rgb->height());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, job->quality, TRUE); // 4:2:0 chroma, as cameras write
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(job->rgb->constScanLine(int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

QByteArray encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 80 is zlib's quickest level but one: the pixels are the same.
    if (!image.save(&buffer, "PNG", 80))
        bytes.clear();
    return bytes;
}

QByteArray encodeJpeg(const QImage& image, int quality)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    CompressJob job;
    job.rgb = &rgb;
    job.quality = quality;
    const bool ok = compress(&job);
    jpeg_destroy_compress(&job.cinfo);
    QByteArray bytes;
    if (ok)
        bytes = QByteArray(reinterpret_cast<const char*>(job.out), qsizetype(job.outSize));
    std::free(job.out);
    return bytes;
}

Truth layout(std::uint64_t seed, const Overrides& overrides)
{
    if (!overrides.scene)
        return generate(seed, overrides).truth;
    return truthOf(planScene(seed, overrides));
}

void keepFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

std::string describe(const Truth& truth)
{
    std::ostringstream out;
    out << (truth.kind == MarkingKind::R4 ? "kind r4" : "kind r5") << "\nbands";
    for (ColourIndex c : truth.bands)
        out << ' ' << ColourNames[c];
    out << "\nbox";
    for (const QPointF& p : truth.box)
        out << ' ' << p.x() << ',' << p.y();
    out << '\n';
    const bool cut = std::any_of(
        truth.parts.begin(), truth.parts.end(), [](const PartTruth& p) { return p.cutOff; });
    if (truth.parts.size() < 2 && !cut)
        return out.str();
    for (std::size_t i = 0; i < truth.parts.size(); ++i) {
        const PartTruth& p = truth.parts[i];
        out << "part " << i + 1 << (p.kind == MarkingKind::R4 ? " kind r4" : " kind r5")
            << " bands";
        for (ColourIndex c : p.bands)
            out << ' ' << ColourNames[c];
        out << " box";
        for (const QPointF& q : p.box)
            out << ' ' << q.x() << ',' << q.y();
        if (p.cutOff) {
            out << " cut off, in the frame:";
            for (std::size_t b = 0; b < p.bands.size(); ++b)
                if (p.bandInFrame[b])
                    out << ' ' << b + 1;
        }
        out << '\n';
    }
    return out.str();
}

namespace {

constexpr std::pair<Scene, std::string_view> SceneNames[]
    = {{Scene::Dome, "dome"}, {Scene::PhoneCrop, "phone"}, {Scene::Sorter, "sorter"},
        {Scene::Bench, "bench"}, {Scene::Small, "small"}, {Scene::RealLike, "real-like"}};

} // namespace

std::optional<Scene> sceneNamed(std::string_view name)
{
    for (const auto& [scene, text] : SceneNames)
        if (text == name)
            return scene;
    return std::nullopt;
}

std::string_view sceneName(Scene scene)
{
    for (const auto& [s, text] : SceneNames)
        if (s == scene)
            return text;
    return {};
}

} // namespace telvino::synth
