// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's CIELAB conversions against the image library's own, whose
// results the paints and thresholds were measured through: every 8-bit
// colour, dense grids of floats in and beyond 0..1, and CIELAB back to sRGB
// in and out of the gamut. The library's sRGB conversion interpolates in a
// fixed-point grid, so agreement there is to one of its steps, not to the
// formula.
#include "Lab.h"

#include "RowName.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

using namespace telvino::photo;

namespace {

using rows::PrintTo;

// One step of the library's fixed point: L over 2^14 of 0..100, a and b of
// -128..128.
constexpr float StepL = 100.f / 16384, StepAb = 256.f / 16384;

struct Difference {
    std::array<float, 3> largest{};
    std::size_t identical = 0, values = 0;
};

Difference compare(const cv::Mat& ours, const cv::Mat& theirs)
{
    EXPECT_EQ(ours.size(), theirs.size());
    EXPECT_EQ(ours.type(), theirs.type());
    Difference d;
    for (int r = 0; r < ours.rows; ++r) {
        const float* a = ours.ptr<float>(r);
        const float* b = theirs.ptr<float>(r);
        for (int i = 0; i < 3 * ours.cols; ++i) {
            float& largest = d.largest[std::size_t(i % 3)];
            largest = std::max(largest, std::abs(a[i] - b[i]));
            d.identical += a[i] == b[i];
        }
        d.values += std::size_t(3 * ours.cols);
    }
    return d;
}

// Every value from `low` to `high` in `steps` steps, for each channel: a
// cube of steps³ colours, one a pixel.
cv::Mat floatCube(float low, float high, int steps)
{
    cv::Mat cube(steps * steps, steps, CV_32FC3);
    auto at = [&](int i) { return low + (high - low) * float(i) / float(steps - 1); };
    for (int r = 0; r < steps; ++r)
        for (int g = 0; g < steps; ++g)
            for (int b = 0; b < steps; ++b)
                cube.at<cv::Vec3f>(r * steps + g, b) = cv::Vec3f(at(r), at(g), at(b));
    return cube;
}

cv::Mat theirs(const cv::Mat& in, int code)
{
    cv::Mat out;
    cv::cvtColor(in, out, code);
    return out;
}

TEST(LabTest, every_byte_colour_converts_as_the_library_converts_it)
{
    cv::Mat all(4096, 4096, CV_8UC3);
    for (int i = 0; i < 1 << 24; ++i) {
        std::uint8_t* p = all.ptr<std::uint8_t>() + 3 * std::ptrdiff_t(i);
        p[0] = std::uint8_t(i), p[1] = std::uint8_t(i >> 8), p[2] = std::uint8_t(i >> 16);
    }
    // What the reader handed the library: bytes scaled to 0..1 as floats.
    cv::Mat scaled;
    all.convertTo(scaled, CV_32FC3, 1.0 / 255);
    const Difference d = compare(labImageOfSrgb(all), theirs(scaled, cv::COLOR_RGB2Lab));
    EXPECT_LE(d.largest[0], StepL);
    EXPECT_LE(d.largest[1], StepAb);
    EXPECT_LE(d.largest[2], StepAb);
    // A step apart only where the grid's corner was rounded the other way.
    EXPECT_GE(double(d.identical), 0.998 * double(d.values));
}

struct FloatRow {
    const char* name;
    float low, high;
    int steps;
};

// In the range, dark (the curve's straight part and where it meets the
// cube root) and beyond the range, where a channel is clipped first.
const FloatRow floatRows[] = {
    {"whole_range", 0.f, 1.f, 97},
    {"dark", 0.f, 0.06f, 61},
    {"beyond_the_range", -0.3f, 1.3f, 41},
};

class FloatLabTest : public ::testing::TestWithParam<FloatRow> { };

TEST_P(FloatLabTest, srgb_converts_as_the_library_converts_it)
{
    const cv::Mat cube = floatCube(GetParam().low, GetParam().high, GetParam().steps);
    const cv::Mat ours = labImageOfSrgb(cube);
    const Difference d = compare(ours, theirs(cube, cv::COLOR_RGB2Lab));
    EXPECT_LE(d.largest[0], StepL);
    EXPECT_LE(d.largest[1], StepAb);
    EXPECT_LE(d.largest[2], StepAb);
    EXPECT_GE(double(d.identical), 0.99 * double(d.values));
    // One colour at a time gives what the whole image does.
    for (int r = 0; r < cube.rows; ++r)
        for (int c = 0; c < cube.cols; ++c)
            ASSERT_EQ(labOfSrgb(cube.at<cv::Vec3f>(r, c)), ours.at<cv::Vec3f>(r, c))
                << "row " << r << ", column " << c;
}

TEST_P(FloatLabTest, linear_rgb_converts_as_the_library_converts_it)
{
    const cv::Mat cube = floatCube(GetParam().low, GetParam().high, GetParam().steps);
    const Difference d = compare(labImageOfLinear(cube), theirs(cube, cv::COLOR_LRGB2Lab));
    // The library's cube root is a spline through a table; ours is exact
    // to a float.
    EXPECT_LT(d.largest[0], 0.01f);
    EXPECT_LT(d.largest[1], 0.04f);
    EXPECT_LT(d.largest[2], 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Lab, FloatLabTest, ::testing::ValuesIn(floatRows), RowName());

TEST(LabTest, cielab_goes_back_to_srgb_as_the_library_takes_it)
{
    // L 0..100 and a, b -120..120: past the sRGB gamut on every side, where
    // a channel is clipped to 0..1.
    cv::Mat lab(101, 121 * 121, CV_32FC3);
    for (int l = 0; l <= 100; ++l)
        for (int a = 0; a < 121; ++a)
            for (int b = 0; b < 121; ++b)
                lab.at<cv::Vec3f>(l, a * 121 + b)
                    = cv::Vec3f(float(l), float(2 * a - 120), float(2 * b - 120));
    const cv::Mat reference = theirs(lab, cv::COLOR_Lab2RGB);
    float largest = 0;
    for (int r = 0; r < lab.rows; ++r)
        for (int c = 0; c < lab.cols; ++c) {
            const cv::Vec3f ours = srgbOfLab(lab.at<cv::Vec3f>(r, c)),
                            expected = reference.at<cv::Vec3f>(r, c);
            for (int k = 0; k < 3; ++k) {
                ASSERT_GE(ours[k], 0.f);
                ASSERT_LE(ours[k], 1.f);
                largest = std::max(largest, std::abs(ours[k] - expected[k]));
            }
        }
    EXPECT_LT(largest, 2e-4f);
}

struct LayoutRow {
    const char* name;
    int type;
};

const LayoutRow layoutRows[] = {
    {"srgb_bytes", CV_8UC3},
    {"srgb_floats", CV_32FC3},
    {"linear_floats", -CV_32FC3},
};

class LabLayoutTest : public ::testing::TestWithParam<LayoutRow> { };

// A view into a larger image has rows that do not follow one another in
// memory, and a width that fills no block of the conversion.
TEST_P(LabLayoutTest, a_view_converts_as_its_copy_does)
{
    const int type = std::abs(GetParam().type);
    const bool linear = GetParam().type < 0;
    cv::Mat image(61, 333, type);
    cv::RNG random(7);
    if (type == CV_8UC3)
        random.fill(image, cv::RNG::UNIFORM, 0, 256);
    else
        random.fill(image, cv::RNG::UNIFORM, -0.1, 1.1);
    const cv::Mat view = image(cv::Rect(3, 5, 263, 47));
    ASSERT_FALSE(view.isContinuous());
    auto convert
        = [&](const cv::Mat& m) { return linear ? labImageOfLinear(m) : labImageOfSrgb(m); };
    const cv::Mat fromView = convert(view), fromCopy = convert(view.clone());
    ASSERT_EQ(fromView.size(), view.size());
    EXPECT_EQ(cv::norm(fromView, fromCopy, cv::NORM_INF), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Lab, LabLayoutTest, ::testing::ValuesIn(layoutRows), RowName());

TEST(LabTest, images_of_other_kinds_are_refused)
{
    EXPECT_THROW(labImageOfSrgb(cv::Mat(4, 4, CV_8UC1, cv::Scalar(0))), cv::Exception);
    EXPECT_THROW(labImageOfSrgb(cv::Mat(4, 4, CV_16UC3, cv::Scalar(0))), cv::Exception);
    EXPECT_THROW(labImageOfLinear(cv::Mat(4, 4, CV_8UC3, cv::Scalar(0))), cv::Exception);
}

} // namespace
