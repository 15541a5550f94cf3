// SPDX-License-Identifier: GPL-3.0-or-later
#include "SynthPhoto.h"

#include "ColourTables.h"
#include "JpegErrorTrap.h"

#include <QBuffer>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// Smooth noise in 0..1 on a grid of `cell` pixels.
class ValueNoise {
public:
    ValueNoise(Random& rng, double width, double height, double cell)
        : m_cell(std::max(cell, 1.0))
        , m_w(int(width / m_cell) + 3)
        , m_h(int(height / m_cell) + 3)
        , m_grid(std::size_t(m_w) * std::size_t(m_h))
    {
        for (float& v : m_grid)
            v = float(rng.uniform(0, 1));
    }
    double at(double x, double y) const
    {
        const double gx = std::clamp(x / m_cell + 1, 0.0, m_w - 2.001),
                     gy = std::clamp(y / m_cell + 1, 0.0, m_h - 2.001);
        const int ix = int(gx), iy = int(gy);
        double fx = gx - ix, fy = gy - iy;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        auto g = [&](int i, int j) {
            return double(m_grid[std::size_t(j) * std::size_t(m_w) + std::size_t(i)]);
        };
        return (g(ix, iy) * (1 - fx) + g(ix + 1, iy) * fx) * (1 - fy)
            + (g(ix, iy + 1) * (1 - fx) + g(ix + 1, iy + 1) * fx) * fy;
    }

private:
    double m_cell;
    int m_w, m_h;
    std::vector<float> m_grid;
};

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
    double grain = 0, gridStep = 0, gridAngle = 0, gridWidth = 1;
    double vignette = 0;
    double metalGloss = 1, metalShine = 8;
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

// Signed distance from a point to the body's outline, roughly: negative inside.
double capsuleDistance(const Scene& s, double x, double y)
{
    const double dx = x - s.cx, dy = y - s.cy;
    const double u = dx * s.ax + dy * s.ay + s.length / 2, v = -dx * s.ay + dy * s.ax;
    const double cu = std::clamp(u, s.radius, s.length - s.radius);
    return std::hypot(u - cu, v) - s.radius;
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
        const int w = int(s.length * (1 + 2 * along)), h = int(diameter * (1 + 2 * across));
        s.width = portrait ? h : w;
        s.height = portrait ? w : h;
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
    const bool grid = truth.background == Background::GreenMat
        || (truth.background == Background::GreyMat && rng.chance(0.6));

    // Camera.
    const double correction = clean ? 1.0 : rng.uniform(0.35, 1.0);
    const double exposure = rng.uniform(0.8, 1.2);
    const double blur
        = clean ? 0.5 : std::min(rng.uniform(0.4, 1.8), std::max(0.5, 0.22 * bandWidth));
    const double noise = clean ? 0.5 : rng.uniform(0.5, 5.0);
    const int quality = clean ? 95 : int(rng.uniform(55, 96));
    Rgb whiteBalance;
    {
        const Rgb seen = s.mixed > 0 ? mix(s.lightA, s.lightB, 0.5) : s.lightA;
        const Rgb assumed = mix(Rgb{1, 1, 1}, seen, correction);
        const double e = clean ? 0 : 0.03;
        whiteBalance = {(1 + e * rng.normal()) / assumed.r, (1 + e * rng.normal()) / assumed.g,
            (1 + e * rng.normal()) / assumed.b};
    }

    const double W = s.width, H = s.height;
    ValueNoise fine(rng, W, H, std::max(2.0, s.length * 0.006));
    ValueNoise coarse(rng, W, H, std::max(8.0, s.length * 0.15));
    ValueNoise warp(rng, W, H, std::max(8.0, s.length * 0.3));
    ValueNoise sparkle(rng, W, H, std::max(1.5, s.radius * 0.08));
    ValueNoise paintNoise(rng, W, H, std::max(2.0, s.radius * 0.12));
    const double grainPeriod = s.length * rng.uniform(0.04, 0.12);
    const double diag = std::hypot(W, H);

    // Linear light per pixel.
    std::vector<float> buffer(std::size_t(s.width) * std::size_t(s.height) * 3);
    const double hx = s.lx, hy = s.ly, hz = s.lz + 1; // half vector towards a camera above
    const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double leadReachMinus = -s.leadLength[0], leadReachPlus = s.length + s.leadLength[1];
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The background's albedo.
            Rgb albedo = s.backgroundColour;
            const double tex
                = (fine.at(px, py) - 0.5) * s.grain + (coarse.at(px, py) - 0.5) * s.grain;
            if (s.background == Background::Wood) {
                const double across = px * std::cos(s.gridAngle) + py * std::sin(s.gridAngle);
                const double phase = across / grainPeriod + 2.5 * warp.at(px, py);
                const double ring = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * phase);
                albedo = mix(albedo, s.lineColour, 0.6 * ring * ring * ring);
            } else if (grid) {
                const double c = std::cos(s.gridAngle), sn = std::sin(s.gridAngle);
                const double gu = px * c + py * sn, gv = -px * sn + py * c;
                const double du = std::abs(std::remainder(gu, s.gridStep)),
                             dv = std::abs(std::remainder(gv, s.gridStep));
                const double line = std::max(
                    1 - smoothstep(0, s.gridWidth, du), 1 - smoothstep(0, s.gridWidth, dv));
                albedo = mix(albedo, s.lineColour, 0.7 * line);
            }
            albedo = albedo * (1 + tex);
            double light = s.ambient + s.diffuse * s.lz;
            // The part's shadow on it.
            const double sd = capsuleDistance(s, px - s.shadowX, py - s.shadowY);
            light
                *= 1 - s.shadowStrength * (1 - smoothstep(-s.shadowSoftness, s.shadowSoftness, sd));
            Rgb colour = albedo * light;

            // The body and its leads, in the body's frame.
            const double dx = px - s.cx, dy = py - s.cy;
            const double u = dx * s.ax + dy * s.ay + s.length / 2, v = -dx * s.ay + dy * s.ax;
            const bool near = std::abs(v) < s.radius + 1;
            const double r = near ? radiusAt(s, u) : 0.0;
            const bool onBody = near && u > 0 && u < s.length && std::abs(v) < r;
            if (!onBody && s.leads && std::abs(v) < s.leadRadius
                && ((u < s.rounding && u > leadReachMinus)
                    || (u > s.length - s.rounding && u < leadReachPlus))) {
                const double q = v / s.leadRadius, nz = std::sqrt(std::max(0.0, 1 - q * q));
                const double nx = -s.ay * q, ny = s.ax * q;
                const double lambert = std::max(0.0, nx * s.lx + ny * s.ly + nz * s.lz);
                const double spec = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hn), 12);
                const double edge = smoothstep(0, 1, s.leadRadius - std::abs(v));
                const Rgb wire = Rgb{0.45, 0.45, 0.46} * (s.ambient + s.diffuse * lambert)
                    + Rgb{0.8, 0.8, 0.8} * spec;
                colour = mix(colour, wire, edge);
            }
            if (onBody) {
                // Cylinder normal, tilted where the radius changes along the axis.
                const double q = std::clamp(v / r, -1.0, 1.0);
                const double slope = (radiusAt(s, u + 0.5) - radiusAt(s, u - 0.5));
                double nz = std::sqrt(std::max(0.0, 1 - q * q));
                double nu = -slope * nz, nv = q;
                const double len = std::sqrt(nu * nu + nv * nv + nz * nz);
                nu /= len;
                nv /= len;
                nz /= len;
                const double nx = nu * s.ax - nv * s.ay, ny = nu * s.ay + nv * s.ax;
                const double lambert = std::max(0.0, nx * s.lx + ny * s.ly + nz * s.lz);
                const double nh = std::max(0.0, (nx * hx + ny * hy + nz * hz) / hn);
                const Paint* paint = nullptr;
                const double wobble = s.bandWobble * std::sin(s.bandWobbleFreq * q + u * 0.0);
                double cover = 0;
                for (const BandPlace& b : s.bands) {
                    const double a = smoothstep(-0.5, 0.5, u - b.from - wobble)
                        * (1 - smoothstep(-0.5, 0.5, u - b.to - wobble));
                    if (a > cover) {
                        cover = a;
                        paint = &b.paint;
                    }
                }
                const double speckle = 1 + (paintNoise.at(px, py) - 0.5) * 0.06;
                const Rgb bodyLit = s.body * speckle * (s.ambient + s.diffuse * lambert)
                    + Rgb{1, 1, 1} * (s.bodyGloss * std::pow(nh, s.bodyShine));
                Rgb surface = bodyLit;
                if (paint) {
                    Rgb bandLit;
                    if (paint->metal) {
                        // Metal: little diffuse colour; it mirrors the room,
                        // bright towards the lamp and dark away from it, with
                        // a tinted glint that runs across the band and sparkle
                        // in the flakes.
                        const double glint = std::pow(nh, s.metalShine) * s.metalGloss
                            * (0.5 + 1.0 * sparkle.at(px, py));
                        const double room
                            = 0.08 + 0.5 * std::pow(std::max(0.0, nz), 4) * (0.6 + 0.4 * lambert);
                        bandLit = paint->albedo * (0.2 * (s.ambient + s.diffuse * lambert) + room)
                            + paint->albedo * 1.6 * glint;
                    } else {
                        bandLit = paint->albedo * speckle * (s.ambient + s.diffuse * lambert)
                            + Rgb{1, 1, 1} * (s.bodyGloss * 0.8 * std::pow(nh, s.bodyShine));
                    }
                    surface = mix(bodyLit, bandLit, cover);
                }
                // Antialiased silhouette.
                const double edge = std::min(smoothstep(0, 1, r - std::abs(v)), 1.0);
                colour = mix(colour, surface, edge);
            }

            // The light's colour over the frame, and the lens' falloff.
            const double t = s.mixed > 0 ? smoothstep(-0.6, 0.6,
                                 ((px - W / 2) * s.mixX + (py - H / 2) * s.mixY) / (diag / 2))
                                         : 0.0;
            const Rgb lamp = mix(s.lightA, s.lightB, t);
            const double fx = px - W / 2, fy = py - H / 2;
            const double fall = 1 - s.vignette * (fx * fx + fy * fy) / (diag * diag / 4);
            colour = colour * lamp * (fall * exposure);
            float* out = &buffer[(std::size_t(y) * std::size_t(s.width) + std::size_t(x)) * 3];
            out[0] = float(colour.r * whiteBalance.r);
            out[1] = float(colour.g * whiteBalance.g);
            out[2] = float(colour.b * whiteBalance.b);
        }
    }

    // The lens, then the sensor: gamma, noise, eight bits.
    cv::Mat linear(s.height, s.width, CV_32FC3, buffer.data());
    cv::GaussianBlur(linear, linear, {}, blur, blur, cv::BORDER_REFLECT);
    cv::Mat grain(s.height, s.width, CV_32FC3), luma(s.height, s.width, CV_32F);
    cv::RNG sensor(rng.next());
    sensor.fill(grain, cv::RNG::NORMAL, 0.0, 0.5 * noise);
    sensor.fill(luma, cv::RNG::NORMAL, 0.0, noise);
    // Gamma from a table: finer than eight bits, far quicker than pow().
    constexpr int GammaSteps = 16384;
    std::vector<double> gamma(GammaSteps);
    for (int i = 0; i < GammaSteps; ++i)
        gamma[std::size_t(i)] = toGamma(double(i) / (GammaSteps - 1)) * 255;
    QImage image(s.width, s.height, QImage::Format_RGB888);
    for (int y = 0; y < s.height; ++y) {
        uchar* line = image.scanLine(y);
        const auto* in = linear.ptr<cv::Vec3f>(y);
        const auto* g = grain.ptr<cv::Vec3f>(y);
        const auto* l = luma.ptr<float>(y);
        for (int x = 0; x < s.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const float linearValue = std::clamp(in[x][c], 0.f, 1.f);
                const double v
                    = gamma[std::size_t(linearValue * (GammaSteps - 1))] + l[x] + g[x][c];
                line[x * 3 + c] = uchar(std::clamp(int(std::lround(v)), 0, 255));
            }
    }
    photo.image = image;
    if (photo.fileType == FileType::Jpeg) {
        photo.bytes = encodeJpeg(image, quality);
    } else {
        QBuffer buffer(&photo.bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }

    // The truth, in photo pixels.
    auto toPhoto = [&](double u, double v) {
        const double du = u - s.length / 2;
        return QPointF(s.cx + du * s.ax - v * s.ay, s.cy + du * s.ay + v * s.ax);
    };
    truth.box = {toPhoto(0, -s.radius), toPhoto(s.length, -s.radius), toPhoto(s.length, s.radius),
        toPhoto(0, s.radius)};
    for (const BandPlace& b : s.bands)
        truth.bandCentres.push_back(toPhoto((b.from + b.to) / 2, 0));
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
