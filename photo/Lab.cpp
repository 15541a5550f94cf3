// SPDX-License-Identifier: GPL-3.0-or-later
#include "Lab.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace telvino::photo {
namespace {

// sRGB's primaries in XYZ, each row scaled by the white's (D65) X, Y or Z,
// so that white is 1, 1, 1; and back, each column scaled by it.
constexpr float WhiteX = 0.950456f, WhiteZ = 1.088754f;
constexpr float ToXyz[3][3] = {
    {0.412453f * (1.f / WhiteX), 0.357580f * (1.f / WhiteX), 0.180423f * (1.f / WhiteX)},
    {0.212671f, 0.715160f, 0.072169f},
    {0.019334f * (1.f / WhiteZ), 0.119193f * (1.f / WhiteZ), 0.950227f * (1.f / WhiteZ)},
};
constexpr float FromXyz[3][3] = {
    {3.240479f * WhiteX, -1.53715f, -0.498535f * WhiteZ},
    {-0.969256f * WhiteX, 1.875991f, 0.041556f * WhiteZ},
    {0.055648f * WhiteX, -0.204043f, 1.057311f * WhiteZ},
};

// Below (6/29)³ of the white CIELAB's curve is a straight line.
constexpr float Threshold = 0.008856f;
constexpr float Slope = 7.787f; // (29/6)² / 3
constexpr float Offset = 16.f / 116.f;
constexpr float Kappa = 903.3f; // (29/3)³: lightness of the straight part
constexpr float LightThreshold = Threshold * Kappa;
constexpr float CurveThreshold = Slope * Threshold + Offset;

// The cube root of x ≥ Threshold: a guess from the float's bits (a third of
// its exponent), then two of Halley's steps, each cubing the relative error
// (3 % → 10⁻⁵ → what a float holds). Branch-free and without a call, so that
// a block of them runs as vector code.
float cubeRoot(float x)
{
    const auto bits = float(std::bit_cast<std::int32_t>(x));
    float y = std::bit_cast<float>(std::int32_t(bits * (1.f / 3)) + 709921077);
    for (int step = 0; step < 2; ++step) {
        const float y3 = y * y * y;
        y *= (y3 + 2 * x) / (2 * y3 + x);
    }
    return y;
}

// c ? x : y through the bits. Written as a conditional, the compiler would
// compute only the operand chosen, lest the other raise a floating-point
// exception, and a branch in a loop keeps it from running as vector code.
float pick(bool c, float x, float y)
{
    const std::int32_t mask = -std::int32_t(c);
    return std::bit_cast<float>(
        (std::bit_cast<std::int32_t>(x) & mask) | (std::bit_cast<std::int32_t>(y) & ~mask));
}

float labCurve(float t)
{
    const bool curved = t > Threshold;
    const float root = cubeRoot(pick(curved, t, Threshold)), line = Slope * t + Offset;
    return pick(curved, root, line);
}

float clip(float v)
{
    return std::min(std::max(v, 0.f), 1.f);
}

// Pixels to CIELAB a block at a time: XYZ into three planes, the curve over
// each plane, then L, a and b interleaved again.
constexpr int Block = 256;

template <typename LinearAt>
void convert(int count, LinearAt linearAt, float* out)
{
    std::array<std::array<float, Block>, 3> f;
    std::array<float, Block> y;
    for (int start = 0; start < count; start += Block) {
        const int n = std::min(Block, count - start);
        for (int i = 0; i < n; ++i) {
            const cv::Vec3f rgb = linearAt(start + i);
            for (int c = 0; c < 3; ++c)
                f[std::size_t(c)][std::size_t(i)]
                    = rgb[0] * ToXyz[c][0] + rgb[1] * ToXyz[c][1] + rgb[2] * ToXyz[c][2];
            y[std::size_t(i)] = f[1][std::size_t(i)];
        }
        for (auto& plane : f)
            for (int i = 0; i < n; ++i)
                plane[std::size_t(i)] = labCurve(plane[std::size_t(i)]);
        for (int i = 0; i < n; ++i) {
            const float fx = f[0][std::size_t(i)], fy = f[1][std::size_t(i)],
                        fz = f[2][std::size_t(i)], luminance = y[std::size_t(i)];
            float* o = out + 3 * std::ptrdiff_t(start + i);
            o[0] = pick(luminance > Threshold, 116 * fy - 16, Kappa * luminance);
            o[1] = 500 * (fx - fy);
            o[2] = 200 * (fy - fz);
        }
    }
}

// The grid gamma-encoded sRGB goes through: the exact CIELAB of 33 levels a
// channel, in fixed point (L scaled from 0..100, a and b from -128..128, to
// 0..2¹⁴), interpolated between the eight corners around a colour with
// weights of sixteenths. A colour falls on one of 512 steps a channel; the
// last level is repeated once, so that the corner beyond the top need not
// be clamped.
constexpr int GridLevels = 33, GridSide = GridLevels + 1;
constexpr int FixedBits = 14, Fixed = 1 << FixedBits;
constexpr int StepsPerLevel = 16, Steps = (GridLevels - 1) * StepsPerLevel; // 512

struct Grid {
    // [r][g][b], L a b and a zero each: a colour's two neighbours along b in
    // one load of eight.
    std::array<std::int16_t, GridSide * GridSide * GridSide * 4> lab;
    static constexpr int at(int r, int g, int b) { return ((r * GridSide + g) * GridSide + b) * 4; }
};

double linearOf(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The white CIELAB's curve in double precision: the float cube root's one
// step of Halley's again, in double, leaves an error past what a double
// holds; a call of cbrt would cost a third of the grid's building.
double preciseCurve(double t)
{
    if (t <= 0.008856)
        return 7.787 * t + 16.0 / 116;
    const double y = cubeRoot(float(t)), y3 = y * y * y;
    return y * (y3 + 2 * t) / (2 * y3 + t);
}

const Grid& grid()
{
    static const std::unique_ptr<const Grid> built = [] {
        auto g = std::make_unique<Grid>();
        std::array<double, GridLevels> level;
        for (int i = 0; i < GridLevels; ++i)
            level[std::size_t(i)] = linearOf(double(i) / (GridLevels - 1));
        // All values are positive: rounding to the nearest is a floor.
        auto fixed = [](double v) { return std::int16_t(std::floor(v * Fixed + 0.5)); };
        for (int r = 0; r < GridSide; ++r)
            for (int gr = 0; gr < GridSide; ++gr)
                for (int b = 0; b < GridSide; ++b) {
                    std::int16_t* out = &g->lab[std::size_t(Grid::at(r, gr, b))];
                    if (r == GridLevels || gr == GridLevels || b == GridLevels) {
                        const std::int16_t* last
                            = &g->lab[std::size_t(Grid::at(std::min(r, GridLevels - 1),
                                std::min(gr, GridLevels - 1), std::min(b, GridLevels - 1)))];
                        std::copy(last, last + 3, out);
                        continue;
                    }
                    const double lr = level[std::size_t(r)], lg = level[std::size_t(gr)],
                                 lb = level[std::size_t(b)];
                    const double x = (0.412453 * lr + 0.357580 * lg + 0.180423 * lb) / 0.950456,
                                 y = 0.212671 * lr + 0.715160 * lg + 0.072169 * lb,
                                 z = (0.019334 * lr + 0.119193 * lg + 0.950227 * lb) / 1.088754;
                    const double fx = preciseCurve(x), fy = preciseCurve(y), fz = preciseCurve(z);
                    const double l = y > 0.008856 ? 116 * fy - 16 : 903.3 * y;
                    out[0] = fixed(l / 100);
                    out[1] = fixed((500 * (fx - fy) + 128) / 256);
                    out[2] = fixed((200 * (fy - fz) + 128) / 256);
                }
        return g;
    }();
    return *built;
}

// Which of the 512 steps a channel's value falls on: rounded to the fixed
// point (to the nearest, ties to even), then its sixteenths of a level.
unsigned stepOf(float c)
{
    return unsigned(std::lrint(clip(c) * float(Fixed))) >> (FixedBits - 9);
}

inline void interpolate(const Grid& g, unsigned sr, unsigned sg, unsigned sb, float* out)
{
    constexpr int dr = GridSide * GridSide * 4, dg = GridSide * 4, db = 4;
    const std::int16_t* p = &g.lab[std::size_t(
        Grid::at(int(sr / StepsPerLevel), int(sg / StepsPerLevel), int(sb / StepsPerLevel)))];
    const int r1 = int(sr % StepsPerLevel), g1 = int(sg % StepsPerLevel),
              b1 = int(sb % StepsPerLevel);
    const int r0 = StepsPerLevel - r1, g0 = StepsPerLevel - g1, b0 = StepsPerLevel - b1;
    // The eight corners' weights, 4096 together.
    const int w0 = r0 * g0, w1 = r0 * g1, w2 = r1 * g0, w3 = r1 * g1;
    const int w[8] = {w0 * b0, w0 * b1, w1 * b0, w1 * b1, w2 * b0, w2 * b1, w3 * b0, w3 * b1};
    auto channel = [&](int c) {
        const std::int16_t* q = p + c;
        return (w[0] * q[0] + w[1] * q[db] + w[2] * q[dg] + w[3] * q[dg + db] + w[4] * q[dr]
                   + w[5] * q[dr + db] + w[6] * q[dr + dg] + w[7] * q[dr + dg + db] + (1 << 11))
            >> 12;
    };
    out[0] = float(channel(0)) * (100.f / float(Fixed));
    out[1] = float(channel(1)) * (256.f / float(Fixed)) - 128.f;
    out[2] = float(channel(2)) * (256.f / float(Fixed)) - 128.f;
}

#if defined(__SSE2__)
// The same sums four lanes at a time (L, a, b, and the zero): each pair of
// neighbours along b weighed by one multiply-add of sixteen-bit values.
// Every weight is at most 4096 and every value at most 2¹⁴, so the sums stay
// exact, and the result is the one above to the bit.
inline __m128 interpolateLanes(const Grid& g, unsigned sr, unsigned sg, unsigned sb)
{
    constexpr int dr = GridSide * GridSide * 4, dg = GridSide * 4;
    const std::int16_t* p = &g.lab[std::size_t(
        Grid::at(int(sr / StepsPerLevel), int(sg / StepsPerLevel), int(sb / StepsPerLevel)))];
    const int r1 = int(sr % StepsPerLevel), g1 = int(sg % StepsPerLevel),
              b1 = int(sb % StepsPerLevel);
    const int r0 = StepsPerLevel - r1, g0 = StepsPerLevel - g1, b0 = StepsPerLevel - b1;
    auto alongB = [&](int offset, int w) {
        const __m128i both = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + offset));
        const __m128i pairs = _mm_unpacklo_epi16(both, _mm_srli_si128(both, 8));
        return _mm_madd_epi16(pairs, _mm_set1_epi32(((w * b1) << 16) | (w * b0)));
    };
    const __m128i sum = _mm_add_epi32(_mm_add_epi32(alongB(0, r0 * g0), alongB(dg, r0 * g1)),
        _mm_add_epi32(alongB(dr, r1 * g0), alongB(dr + dg, r1 * g1)));
    const __m128i v = _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(1 << 11)), 12);
    const float ab = 256.f / float(Fixed);
    return _mm_sub_ps(_mm_mul_ps(_mm_cvtepi32_ps(v), _mm_setr_ps(100.f / float(Fixed), ab, ab, 0)),
        _mm_setr_ps(0, 128.f, 128.f, 0));
}
#endif

// A row of pixels through the grid, each channel's step from `step`.
template <typename Step>
void interpolateRow(const Grid& g, int columns, Step step, float* out)
{
#if defined(__SSE2__)
    // Four floats stored for three: each pixel's spare one is overwritten by
    // the next pixel's L, and the row's last pixel is stored apart.
    int i = 0;
    for (; i + 1 < columns; ++i)
        _mm_storeu_ps(
            out + 3 * i, interpolateLanes(g, step(3 * i), step(3 * i + 1), step(3 * i + 2)));
    if (i < columns) {
        alignas(16) float last[4];
        _mm_store_ps(last, interpolateLanes(g, step(3 * i), step(3 * i + 1), step(3 * i + 2)));
        std::copy(last, last + 3, out + 3 * i);
    }
#else
    for (int i = 0; i < columns; ++i)
        interpolate(g, step(3 * i), step(3 * i + 1), step(3 * i + 2), out + 3 * i);
#endif
}

} // namespace

cv::Vec3f labOfLinear(cv::Vec3f linear)
{
    return labOfSrgb({toGamma(linear[0]), toGamma(linear[1]), toGamma(linear[2])});
}

cv::Vec3f linearOfLab(cv::Vec3f lab)
{
    const cv::Vec3f g = srgbOfLab(lab);
    return {toLinear(std::clamp(g[0], 0.f, 1.f)), toLinear(std::clamp(g[1], 0.f, 1.f)),
        toLinear(std::clamp(g[2], 0.f, 1.f))};
}

cv::Vec3f labOfSrgb(cv::Vec3f srgb)
{
    cv::Vec3f lab;
    interpolate(grid(), stepOf(srgb[0]), stepOf(srgb[1]), stepOf(srgb[2]), lab.val);
    return lab;
}

cv::Mat labImageOfSrgb(const cv::Mat& srgb)
{
    CV_Assert(srgb.type() == CV_8UC3 || srgb.type() == CV_32FC3);
    const Grid& g = grid();
    cv::Mat lab(srgb.size(), CV_32FC3);
    if (srgb.type() == CV_8UC3) {
        // Bytes as the library scales them to 0..1, a float multiplication.
        std::array<unsigned, 256> steps;
        for (int i = 0; i < 256; ++i)
            steps[std::size_t(i)] = stepOf(float(i) * (1.f / 255));
        for (int row = 0; row < srgb.rows; ++row) {
            const std::uint8_t* in = srgb.ptr<std::uint8_t>(row);
            interpolateRow(
                g, srgb.cols, [&](int i) { return steps[in[i]]; }, lab.ptr<float>(row));
        }
    } else {
        for (int row = 0; row < srgb.rows; ++row) {
            const float* in = srgb.ptr<float>(row);
            interpolateRow(
                g, srgb.cols, [&](int i) { return stepOf(in[i]); }, lab.ptr<float>(row));
        }
    }
    return lab;
}

cv::Mat labImageOfLinear(const cv::Mat& linear)
{
    CV_Assert(linear.type() == CV_32FC3);
    cv::Mat lab(linear.size(), CV_32FC3);
    for (int r = 0; r < linear.rows; ++r) {
        const float* in = linear.ptr<float>(r);
        convert(
            linear.cols,
            [in](int i) {
                const float* p = in + 3 * std::ptrdiff_t(i);
                return cv::Vec3f(clip(p[0]), clip(p[1]), clip(p[2]));
            },
            lab.ptr<float>(r));
    }
    return lab;
}

cv::Vec3f srgbOfLab(cv::Vec3f lab)
{
    const float l = lab[0];
    float fy, y;
    if (l <= LightThreshold) {
        y = l / Kappa;
        fy = Slope * y + Offset;
    } else {
        fy = (l + 16) / 116;
        y = fy * fy * fy;
    }
    auto uncurved = [](float f) { return f <= CurveThreshold ? (f - Offset) / Slope : f * f * f; };
    const float x = uncurved(fy + lab[1] / 500), z = uncurved(fy - lab[2] / 200);
    cv::Vec3f out;
    for (int c = 0; c < 3; ++c) {
        const float v = clip(FromXyz[c][0] * x + FromXyz[c][1] * y + FromXyz[c][2] * z);
        out[c] = v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
    }
    return out;
}

} // namespace telvino::photo
