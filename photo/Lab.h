// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// CIELAB of sRGB colours under D65 (L 0..100), computed as the image
// library's float conversions compute it, so that the reader measures the
// very colours its paints and thresholds were measured in: gamma-encoded
// sRGB through a grid of 33 × 33 × 33 colours, interpolated, and linear RGB
// by the formula. The reader's own, because the library builds large tables
// the first time a process converts to or from CIELAB, which costs more than
// reading a whole photo. RGB is clipped to 0..1 first, as a camera's cannot
// go beyond it. Internal to the module.

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>

namespace telvino::photo {

// Gamma-encoded sRGB (0..1) to CIELAB, one colour.
cv::Vec3f labOfSrgb(cv::Vec3f srgb);

// Every pixel of a CV_8UC3 (0..255) or CV_32FC3 (0..1) of gamma-encoded
// sRGB, or of a CV_32FC3 of linear RGB, to a CV_32FC3 of CIELAB of the same
// size.
cv::Mat labImageOfSrgb(const cv::Mat& srgb);
cv::Mat labImageOfLinear(const cv::Mat& linear);

// CIELAB to gamma-encoded sRGB, clipped to 0..1.
cv::Vec3f srgbOfLab(cv::Vec3f lab);

// One sRGB channel, gamma-encoded to linear and back (clipped to 0..1);
// inline, as the reader takes every pixel of a strip through them.
inline float toLinear(float c)
{
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

inline float toGamma(float c)
{
    c = std::clamp(c, 0.f, 1.f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// Linear RGB (clipped to 0..1) to CIELAB and back.
cv::Vec3f labOfLinear(cv::Vec3f linear);
cv::Vec3f linearOfLab(cv::Vec3f lab);

} // namespace telvino::photo
