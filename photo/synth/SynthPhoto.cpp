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
    }
    return linearOf(226, 202, 152);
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

// --- the scene --------------------------------------------------------

struct BandPlace {
    double from, to; // along the body, from its left end
    Paint paint;
};

struct Scene {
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
};

double radiusAt(const Scene& s, double u)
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
cv::Rect regionOf(const Scene& s, double u0, double u1, double v0, double v1, double margin)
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
Field alongAxis(const Scene& s, const cv::Rect& region)
{
    return ramp(region, s.ax, s.ay, -s.cx * s.ax - s.cy * s.ay + s.length / 2);
}

Field acrossAxis(const Scene& s, const cv::Rect& region)
{
    return ramp(region, -s.ay, s.ax, s.cx * s.ay - s.cy * s.ax);
}

// Rows of the frame are drawn a band at a time, so that the temporaries of
// the element-wise operations stay small whatever the photo's size.
constexpr int BandRows = 128;

template <typename F>
void eachBand(const Scene& s, F&& draw)
{
    for (int y = 0; y < s.height; y += BandRows)
        draw(cv::Rect(0, y, s.width, std::min(BandRows, s.height - y)));
}

// The textures of what the part lies on, smooth noise over the frame.
struct Textures {
    Field fine, coarse, warp;
};

Textures textures(const Scene& s, cv::RNG& rng)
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
cv::Mat background(const Scene& s, const Textures& t, const cv::Rect& region)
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
void castShadow(const Scene& s, cv::Mat& photo)
{
    const double reach = s.shadowSoftness + 2;
    cv::Rect region = regionOf(s, -s.radius, s.length + s.radius, -s.radius, s.radius, reach);
    region = (region + cv::Point(int(std::floor(s.shadowX)), int(std::floor(s.shadowY))))
        & cv::Rect(0, 0, s.width, s.height);
    if (region.empty())
        return;
    Scene moved = s;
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
void drawLeads(const Scene& s, cv::Mat& photo)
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

BodyImage shadeBody(const Scene& s, cv::RNG& rng)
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
            const double reach = std::abs(s.bandWobble) + 1;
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
            if (b.paint.metal) {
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

void drawBody(const Scene& s, cv::RNG& rng, cv::Mat& photo)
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
cv::Mat lightOver(const Scene& s, const cv::Rect& region)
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
cv::Mat expose(const Scene& s, cv::RNG& rng, cv::Mat& linear)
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

} // namespace

Photo generate(std::uint64_t seed, const Overrides& o)
{
    Random rng(seed);
    Photo photo;
    Truth& truth = photo.truth;
    Scene s;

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
    const bool five = n == 5;
    double bandWidth = s.length * (five ? rng.uniform(0.045, 0.07) : rng.uniform(0.055, 0.09));
    double gap = bandWidth * rng.uniform(0.45, 1.15);
    double toleranceGap = gap * (rng.chance(0.85) ? rng.uniform(1.5, 3.0) : rng.uniform(1.0, 1.3));
    double start = s.length * rng.uniform(0.05, 0.12);
    for (int tries = 0; tries < 50; ++tries) {
        const double end = start + n * bandWidth + (n - 2) * gap + toleranceGap;
        if (end < s.length * 0.95)
            break;
        bandWidth *= 0.95;
        gap *= 0.95;
        toleranceGap *= 0.95;
        start *= 0.97;
    }
    const bool turned = rng.chance(0.5);
    std::vector<std::pair<double, double>> places;
    {
        double at = start;
        for (std::size_t i = 0; i < n; ++i) {
            const double w = bandWidth * rng.uniform(0.9, 1.1);
            places.emplace_back(at, at + w);
            at += w + (i + 2 == n ? toleranceGap : gap * rng.uniform(0.9, 1.1));
        }
    }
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
    return out.str();
}

} // namespace telvino::synth
