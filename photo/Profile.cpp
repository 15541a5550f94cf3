// SPDX-License-Identifier: GPL-3.0-or-later
#include "Lab.h"
#include "Pipeline.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <tuple>

namespace telvino::photo {
namespace {

// The strip's length in samples: enough for the narrowest band to span
// several, few enough to stay quick on a large photo.
constexpr int MaxStripLength = 420;
// The strip reaches this far past each end of the body, as a share of its
// length, so that a band on an end cap is not cut.
constexpr float EndMargin = 0.03f;

// Linear light at which all of a camera's channels have saturated: white
// glare (245 of 255 and more).
constexpr float Blown = 0.9f;

float median(std::vector<float>& v)
{
    if (v.empty())
        return 0;
    auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// The middle width of a profile's runs: what a band's width usually is.
int medianWidth(const std::vector<std::pair<int, int>>& runs)
{
    std::vector<int> widths;
    for (auto [s, e] : runs)
        widths.push_back(e - s);
    std::nth_element(
        widths.begin(), widths.begin() + std::ptrdiff_t(widths.size() / 2), widths.end());
    return widths[widths.size() / 2];
}

float quantile(std::vector<float>& v, double q)
{
    if (v.empty())
        return 0;
    auto it = v.begin() + std::ptrdiff_t(double(v.size() - 1) * q);
    std::nth_element(v.begin(), it, v.end());
    return *it;
}

// The body paints as a camera under neutral light sees them.
struct BodyPaint {
    cv::Vec3f lab;
};
const std::array<BodyPaint, 4> BodyPaints{{
    {{78.f, 4.f, 24.f}},   // beige
    {{72.f, -8.f, -20.f}}, // light blue
    {{34.f, 6.f, -36.f}},  // dark blue
    {{82.f, -0.5f, 3.5f}}, // the pale grey-white of some metal-film parts
}};
constexpr std::size_t GreyWhite = 3;
// A body whose colour lies nearly as near another paint as the nearest
// may be either under a light of the other's hue: within this factor of
// the nearest distance.
constexpr float PaintDoubt = 1.6f;
// A band on a cap, where the cap's shading runs into it from the end: the
// columns standing out more than this share of its darkest one.
constexpr float CapBandShare = 0.6f;
// How far a column's colour lies from the body's where the trim at the
// ends takes it for a run standing out from the body.
constexpr float EndContrast = 18.f;
// A run standing out from the body at an end is trimmed away whole, past
// the trim's usual reach, as far in as one part in this many of the body.
constexpr int EndRunReach = 4;
// A band on the cap inside such a run: the cap's own colour parts it from
// the end, a column standing out less than this share of the run on either
// side of it.
constexpr float EndRunDip = 0.8f;

float bodyDistance(const cv::Vec3f& a, const cv::Vec3f& b)
{
    const float dl = (a[0] - b[0]) * 0.5f, da = a[1] - b[1], db = a[2] - b[2];
    return std::sqrt(dl * dl + da * da + db * db);
}

// The most common colour of a set of samples: the one with the most others
// near it, refined as the mean of those.
cv::Vec3f modeColour(const std::vector<cv::Vec3f>& samples, float radius)
{
    std::size_t best = 0, bestCount = 0;
    const std::size_t step = std::max<std::size_t>(1, samples.size() / 150);
    for (std::size_t i = 0; i < samples.size(); i += step) {
        std::size_t count = 0;
        for (std::size_t j = 0; j < samples.size(); j += step)
            count += bodyDistance(samples[i], samples[j]) < radius;
        if (count > bestCount) {
            bestCount = count;
            best = i;
        }
    }
    cv::Vec3f sum(0, 0, 0);
    int n = 0;
    for (const cv::Vec3f& s : samples)
        if (bodyDistance(s, samples[best]) < radius) {
            sum += s;
            ++n;
        }
    return n ? sum / float(n) : samples[best];
}

} // namespace

float bandContrast(const cv::Vec3f& a, const cv::Vec3f& body)
{
    const float dl = (a[0] - body[0]) * (a[0] > body[0] ? 0.8f : 0.4f), da = a[1] - body[1],
                db = a[2] - body[2];
    return std::sqrt(dl * dl + da * da + db * db);
}

float profileDistance(const cv::Vec3f& a, const cv::Vec3f& b)
{
    const float dl = (a[0] - b[0]) * 0.4f, da = a[1] - b[1], db = a[2] - b[2];
    return std::sqrt(dl * dl + da * da + db * db);
}

cv::Vec3f columnMedian(const cv::Mat& m, int column, const std::vector<int>& rows)
{
    std::vector<float> ch[3];
    for (int r : rows) {
        const cv::Vec3f v = m.at<cv::Vec3f>(r, column);
        for (int c = 0; c < 3; ++c)
            ch[c].push_back(v[c]);
    }
    return {median(ch[0]), median(ch[1]), median(ch[2])};
}

Sampled sampleAlong(const cv::Mat& rgb, cv::Point2f centre, cv::Point2f axis, float length,
    float width, int columns)
{
    const float step = length / float(columns);
    const int rows = std::max(8, int(std::lround(width / step)));
    const cv::Point2f normal(-axis.y, axis.x);
    const cv::Point2f origin
        = centre - axis * (step * float(columns - 1) / 2) - normal * (step * float(rows - 1) / 2);

    // A strip much coarser than the photo would alias its noise and texture.
    // Blurred into a copy of its own: the photo is the caller's, and the
    // next body is sampled from it unblurred.
    cv::Mat source = rgb;
    cv::Point2f offset(0, 0);
    if (step > 2) {
        std::vector<cv::Point2f> corners;
        for (float c : {0.f, float(columns - 1)})
            for (float r : {0.f, float(rows - 1)})
                corners.push_back(origin + axis * (c * step) + normal * (r * step));
        cv::Rect box = cv::boundingRect(corners);
        const int pad = int(std::ceil(step * 2));
        box.x -= pad;
        box.y -= pad;
        box.width += 2 * pad;
        box.height += 2 * pad;
        box &= cv::Rect(0, 0, rgb.cols, rgb.rows);
        if (box.area() > 0) {
            const double sigma = 0.45 * step;
            cv::Mat blurred;
            cv::GaussianBlur(rgb(box), blurred, {}, sigma, sigma);
            source = blurred;
            offset = cv::Point2f(float(box.x), float(box.y));
        }
    }
    Sampled out;
    out.toPhoto = cv::Matx23d(
        axis.x * step, normal.x * step, origin.x, axis.y * step, normal.y * step, origin.y);
    const cv::Matx23d toSource(axis.x * step, normal.x * step, origin.x - offset.x, axis.y * step,
        normal.y * step, origin.y - offset.y);
    cv::Mat warped;
    cv::warpAffine(source, warped, cv::Mat(toSource), cv::Size(columns, rows),
        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
    // Eight bits to linear light through a table of the 256 values.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = toLinear(float(i) / 255.f);
        return t;
    }();
    out.linear.create(warped.size(), CV_32FC3);
    for (int r = 0; r < warped.rows; ++r) {
        const std::uint8_t* in = warped.ptr<std::uint8_t>(r);
        float* o = out.linear.ptr<float>(r);
        for (int i = 0; i < 3 * warped.cols; ++i)
            o[i] = table[in[i]];
    }
    return out;
}

Strip straighten(const cv::Mat& rgb, const Body& body)
{
    const float extLength = body.length * (1 + 2 * EndMargin);
    const int columns = std::clamp(int(std::lround(extLength)), 16, MaxStripLength);
    Sampled sampled = sampleAlong(rgb, body.centre, body.axis, extLength, body.width, columns);
    Strip strip;
    strip.linear = std::move(sampled.linear);
    strip.toPhoto = sampled.toPhoto;
    strip.bodyStart = float(columns) * EndMargin / (1 + 2 * EndMargin);
    strip.bodyEnd = float(columns) - strip.bodyStart;
    strip.rowsPerBodyWidth = float(strip.linear.rows);
    return strip;
}

namespace {

// The median of the photo's pixels beside the body, both sides: the
// background it lies on.
std::optional<cv::Vec3f> backgroundBeside(const cv::Mat& rgb, const Body& body)
{
    if (body.wholeFrame)
        return std::nullopt;
    const cv::Point2f normal(-body.axis.y, body.axis.x);
    std::vector<float> ch[3];
    for (float side : {-1.f, 1.f})
        for (float off : {0.95f, 1.25f})
            for (int i = 0; i < 60; ++i) {
                const float t = (float(i) / 59.f - 0.5f) * body.length * 0.8f;
                const cv::Point2f p
                    = body.centre + body.axis * t + normal * (side * off * body.width);
                const int x = int(std::lround(p.x)), y = int(std::lround(p.y));
                if (x < 0 || y < 0 || x >= rgb.cols || y >= rgb.rows)
                    continue;
                const cv::Vec3b v = rgb.at<cv::Vec3b>(y, x);
                for (int c = 0; c < 3; ++c)
                    ch[c].push_back(toLinear(float(v[c]) / 255.f));
            }
    if (ch[0].size() < 40)
        return std::nullopt;
    return cv::Vec3f(median(ch[0]), median(ch[1]), median(ch[2]));
}

// The colour of a lamp of a colour temperature, relative to daylight, as
// linear RGB of luminance one.
cv::Vec3f lampColour(float kelvin)
{
    struct Row {
        float k;
        cv::Vec3f c;
    };
    static const Row rows[]
        = {{2500, {1.0f, 0.64f, 0.34f}}, {3500, {1.0f, 0.79f, 0.58f}}, {4500, {1.0f, 0.88f, 0.77f}},
            {5500, {1.0f, 0.95f, 0.91f}}, {6500, {1.0f, 1.0f, 1.0f}}, {8000, {0.88f, 0.96f, 1.1f}}};
    cv::Vec3f c = rows[0].c;
    for (std::size_t i = 0; i + 1 < std::size(rows); ++i)
        if (kelvin >= rows[i].k && kelvin <= rows[i + 1].k) {
            const float t = (kelvin - rows[i].k) / (rows[i + 1].k - rows[i].k);
            c = rows[i].c * (1 - t) + rows[i + 1].c * t;
        }
    if (kelvin > rows[std::size(rows) - 1].k)
        c = rows[std::size(rows) - 1].c;
    return c / (0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2]);
}

// The balance that takes the body's colour as seen to its paint's colour,
// found among the lights there are: a lamp's colour temperature with a
// little green or magenta tint, and an exposure. A channel the paint
// hardly reflects (red on a dark blue body) is too noisy to set its gain
// on its own; it counts as much as the light it carries.
cv::Vec3f lampBalance(const cv::Vec3f& seen, const cv::Vec3f& target)
{
    cv::Vec3f wanted, weight;
    for (int c = 0; c < 3; ++c) {
        wanted[c] = std::log(std::max(target[c], 1e-4f) / std::max(seen[c], 1e-4f));
        weight[c] = std::sqrt(std::max(seen[c], 1e-4f));
    }
    const float total = weight[0] + weight[1] + weight[2];
    float best = std::numeric_limits<float>::max();
    cv::Vec3f gain(1, 1, 1);
    for (float kelvin = 2200; kelvin <= 10000; kelvin += 100) {
        const cv::Vec3f lamp = lampColour(kelvin);
        for (float tint = -0.12f; tint <= 0.121f; tint += 0.02f) {
            cv::Vec3f logGain(-std::log(lamp[0]), -std::log(lamp[1]) + tint, -std::log(lamp[2]));
            float exposure = 0;
            for (int c = 0; c < 3; ++c)
                exposure += weight[c] * (wanted[c] - logGain[c]);
            exposure /= total;
            float cost = 2.f * tint * tint;
            for (int c = 0; c < 3; ++c) {
                const float r = wanted[c] - logGain[c] - exposure;
                cost += weight[c] * r * r / total;
            }
            if (cost < best) {
                best = cost;
                for (int c = 0; c < 3; ++c)
                    gain[c] = std::exp(logGain[c] + exposure);
            }
        }
    }
    return gain;
}

} // namespace

Profile takeProfile(Strip& strip, const cv::Mat& rgb, const Body& body, int paint)
{
    const cv::Mat& lin = strip.linear;
    const int rows = lin.rows, columns = lin.cols;
    Profile profile;
    profile.first = std::clamp(int(std::ceil(strip.bodyStart)), 0, columns - 1);
    profile.last = std::clamp(int(std::floor(strip.bodyEnd)), profile.first + 1, columns);

    // The rows the body covers: all of them, unless the photo is a crop
    // with some background above and below the body.
    int rowLo = 0, rowHi = rows - 1;
    if (body.wholeFrame) {
        std::vector<cv::Vec3f> rowColour(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            std::vector<float> ch[3];
            for (int c = profile.first; c < profile.last; ++c) {
                const cv::Vec3f v = lin.at<cv::Vec3f>(r, c);
                for (int k = 0; k < 3; ++k)
                    ch[k].push_back(v[k]);
            }
            rowColour[std::size_t(r)] = labOfLinear({median(ch[0]), median(ch[1]), median(ch[2])});
        }
        const cv::Vec3f centre = rowColour[std::size_t(rows / 2)];
        auto near = [&](int r) { return bodyDistance(rowColour[std::size_t(r)], centre) < 14.f; };
        rowLo = rowHi = rows / 2;
        while (rowLo > 0 && near(rowLo - 1))
            --rowLo;
        while (rowHi + 1 < rows && near(rowHi + 1))
            ++rowHi;
        if (rowHi - rowLo < rows / 4) {
            rowLo = 0;
            rowHi = rows - 1;
        }
    }
    const float mid = float(rowLo + rowHi) / 2, span = float(rowHi - rowLo + 1);

    // Rows near the axis, without the ones the highlight runs along.
    std::vector<int> central;
    for (int r = rowLo; r <= rowHi; ++r)
        if (std::abs(float(r) - mid) <= 0.33f * span)
            central.push_back(r);
    std::vector<float> rowLight;
    for (int r : central) {
        double sum = 0;
        for (int c = profile.first; c < profile.last; ++c) {
            const cv::Vec3f v = lin.at<cv::Vec3f>(r, c);
            sum += v[0] + v[1] + v[2];
        }
        rowLight.push_back(float(sum));
    }
    std::vector<float> sorted = rowLight;
    const float lowLight = quantile(sorted, 0.2);
    std::vector<int> kept;
    for (std::size_t i = 0; i < central.size(); ++i)
        if (rowLight[i] <= lowLight * 1.3f)
            kept.push_back(central[i]);
    if (kept.size() < 3) {
        // Too few plain rows: the darker half.
        std::vector<std::size_t> order(central.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return rowLight[a] < rowLight[b]; });
        kept.clear();
        for (std::size_t i = 0; i < std::max<std::size_t>(1, order.size() / 2); ++i)
            kept.push_back(central[order[i]]);
    }
    std::vector<int> across;
    for (int r = rowLo; r <= rowHi; ++r)
        if (std::abs(float(r) - mid) <= 0.42f * span)
            across.push_back(r);

    // The body's colour before balancing: the commonest along the axis.
    std::vector<cv::Vec3f> rawLinear(static_cast<std::size_t>(columns));
    std::vector<cv::Vec3f> rawLab(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        rawLinear[std::size_t(c)] = columnMedian(lin, c, kept);
        rawLab[std::size_t(c)] = labOfLinear(rawLinear[std::size_t(c)]);
    }
    const std::vector<cv::Vec3f> bodySamples(
        rawLab.begin() + profile.first, rawLab.begin() + profile.last);
    const cv::Vec3f bodyLab = modeColour(bodySamples, 9.f);
    cv::Vec3f bodyLinear(0, 0, 0);
    {
        int n = 0;
        for (int c = profile.first; c < profile.last; ++c)
            if (bodyDistance(rawLab[std::size_t(c)], bodyLab) < 9.f) {
                bodyLinear += rawLinear[std::size_t(c)];
                ++n;
            }
        bodyLinear = n ? bodyLinear / float(n) : linearOfLab(bodyLab);
    }

    // Which paint the body is, and the balance that gives it its colour.
    // In a crop nothing but the bands says which paint a pale body is under
    // a light of another's hue: the reader weighs the likelier two there.
    // Beside a background the nearest paint, of the three of carbon and
    // blue metal film: white scraps and glare, a blue part's shade, read as
    // parts under another paint far more often than a part is grey-white.
    const auto bg = backgroundBeside(rgb, body);
    std::array<float, BodyPaints.size()> distance;
    for (std::size_t k = 0; k < BodyPaints.size(); ++k)
        distance[k] = bg && k == GreyWhite ? std::numeric_limits<float>::max()
                                           : bodyDistance(bodyLab, BodyPaints[k].lab);
    std::array<int, BodyPaints.size()> nearest;
    std::iota(nearest.begin(), nearest.end(), 0);
    std::sort(nearest.begin(), nearest.end(),
        [&](int x, int y) { return distance[std::size_t(x)] < distance[std::size_t(y)]; });
    profile.bodyKind = paint >= 0 ? paint : nearest[0];
    if (paint < 0 && !bg
        && distance[std::size_t(nearest[1])] < PaintDoubt * distance[std::size_t(nearest[0])])
        profile.otherKind = nearest[1];
    const cv::Vec3f target = linearOfLab(BodyPaints[std::size_t(profile.bodyKind)].lab);
    cv::Vec3f gain = lampBalance(bodyLinear, target);
    // A neutral background says the light's colour better than a paint
    // whose shade varies from maker to maker; the body still sets exposure.
    if (bg)
        profile.backgroundContrast = bodyDistance(labOfLinear(*bg), bodyLab);
    if (bg) {
        cv::Vec3f balanced((*bg)[0] * gain[0], (*bg)[1] * gain[1], (*bg)[2] * gain[2]);
        const cv::Vec3f bgLab = labOfLinear(balanced);
        if (std::hypot(bgLab[1], bgLab[2]) < 12.f) {
            cv::Vec3f neutral;
            const float grey = ((*bg)[0] + (*bg)[1] + (*bg)[2]) / 3;
            for (int c = 0; c < 3; ++c)
                neutral[c] = grey / std::max((*bg)[c], 1e-4f);
            const float y = 0.2126f * bodyLinear[0] * neutral[0]
                + 0.7152f * bodyLinear[1] * neutral[1] + 0.0722f * bodyLinear[2] * neutral[2];
            const float ty = 0.2126f * target[0] + 0.7152f * target[1] + 0.0722f * target[2];
            const float exposure = ty / std::max(y, 1e-4f);
            for (int c = 0; c < 3; ++c)
                gain[c] = neutral[c] * exposure;
        }
    }

    cv::Mat balanced(lin.size(), CV_32FC3);
    lin.forEach<cv::Vec3f>([&](const cv::Vec3f& v, const int* pos) {
        balanced.at<cv::Vec3f>(pos[0], pos[1])
            = cv::Vec3f(toGamma(v[0] * gain[0]), toGamma(v[1] * gain[1]), toGamma(v[2] * gain[2]));
    });
    strip.lab = labImageOfSrgb(balanced);

    profile.lab.resize(std::size_t(columns));
    profile.sheen.resize(std::size_t(columns));
    profile.glare.assign(std::size_t(columns), 0.f);
    for (int c = 0; c < columns; ++c) {
        int blown = 0;
        for (int r : across) {
            const cv::Vec3f v = lin.at<cv::Vec3f>(r, c);
            blown += std::min({v[0], v[1], v[2]}) >= Blown;
        }
        profile.glare[std::size_t(c)]
            = float(blown) / float(std::max<std::size_t>(1, across.size()));
        profile.lab[std::size_t(c)] = columnMedian(strip.lab, c, kept);
        std::vector<float> light;
        for (int r : across)
            light.push_back(strip.lab.at<cv::Vec3f>(r, c)[0]);
        profile.sheen[std::size_t(c)] = quantile(light, 0.92) - quantile(light, 0.08);
    }
    // A light smoothing along the axis against noise and JPEG blocks.
    std::vector<cv::Vec3f> smooth = profile.lab;
    for (int c = 1; c + 1 < columns; ++c)
        smooth[std::size_t(c)] = (profile.lab[std::size_t(c - 1)] + 2 * profile.lab[std::size_t(c)]
                                     + profile.lab[std::size_t(c + 1)])
            / 4.f;
    profile.lab = std::move(smooth);

    std::vector<cv::Vec3f> balancedBody(
        profile.lab.begin() + profile.first, profile.lab.begin() + profile.last);
    profile.body = modeColour(balancedBody, 8.f);

    // The body proper runs from the first to the last stretch of its own
    // colour: the caps show it before the first band and after the last,
    // while a shadow, a lead or the dark rim of a rounded end does not.
    auto bodyLike
        = [&](int c) { return profileDistance(profile.lab[std::size_t(c)], profile.body) < 9.f; };
    const int run = std::max(2, (profile.last - profile.first) / 100);
    auto stretchAt = [&](int c, int direction) {
        for (int k = 0; k < run; ++k) {
            const int at = c + direction * k;
            if (at < 0 || at >= columns || !bodyLike(at))
                return false;
        }
        return true;
    };
    // No further in than a shadow or a rounded end reaches: a band close to
    // the end stays in even where the cap before it is hard to see.
    const int reach = (profile.last - profile.first) / 10;
    int first = profile.first, last = profile.last - 1;
    while (first < last && first < profile.first + reach && !stretchAt(first, +1))
        ++first;
    while (last > first && last > profile.last - 1 - reach && !stretchAt(last, -1))
        --last;
    // A band on the cap itself, with the cap's darker curve between it and
    // the end, is no shading: the trim stops outside it. A run touching the
    // end is the background or the rim, not paint on the body.
    const int bandWidth = std::max(2, (profile.last - profile.first) / 50);
    auto contrastAt
        = [&](int c) { return bandContrast(profile.lab[std::size_t(c)], profile.body); };
    auto bandInsideRim
        = [&](int from, int to, int endColumn) -> std::optional<std::pair<int, int>> {
        int peakAt = from;
        float peak = contrastAt(from);
        for (int k = from + 1; k < to; ++k)
            if (const float v = contrastAt(k); v > peak) {
                peak = v;
                peakAt = k;
            }
        const float edge = CapBandShare * peak;
        if (std::abs(peakAt - endColumn) < 2 * bandWidth || contrastAt(endColumn) >= edge)
            return std::nullopt;
        int s = peakAt, e = peakAt + 1;
        while (s > from && contrastAt(s - 1) > edge)
            --s;
        while (e < to && contrastAt(e) > edge)
            ++e;
        if (std::min(std::abs(s - endColumn), std::abs(e - 1 - endColumn)) < bandWidth)
            return std::nullopt;
        return std::pair{s, e};
    };
    auto outermostBand = [&](int from, int to, int direction) {
        // Columns [from, to) trimmed away, `direction` +1 towards the end
        // at `to`, -1 towards the end at `from`; returns the new end.
        int found = -1;
        for (int c = from; c < to;) {
            if (contrastAt(c) <= EndContrast) {
                ++c;
                continue;
            }
            int e = c;
            while (e < to && contrastAt(e) > EndContrast)
                ++e;
            const int runEnd = e;
            bool touches = direction > 0 ? e >= to - 1 : c <= from + 1;
            if (touches) {
                // The cap's shaded curve and the blur can run from the end
                // into a band painted on the cap: the band is where the run
                // is darkest, well inside it and far darker than at the end.
                // A rim alone is darkest at the end.
                const int endColumn = direction > 0 ? e - 1 : c;
                if (const auto band = bandInsideRim(c, e, endColumn)) {
                    std::tie(c, e) = *band;
                    touches = false;
                }
            }
            if (e - c >= bandWidth && !touches && (direction > 0 || found < 0))
                found = direction > 0 ? std::min(to, e + (e - c) / 2)
                                      : std::max(from, c - (e - c) / 2);
            c = runEnd;
        }
        return found;
    };
    // Where the trim stopped at its reach inside a run standing out from the
    // body from the end on (the part's own shadow on the paper, a lead's
    // glare, the frame's background beyond the cap), the run is no paint
    // either and goes whole. Not where it holds a band on the cap: one
    // darkest well inside it, or one that the cap's own colour parts from
    // the end, a dip on the way in from the background beyond the end.
    const int runReach = (profile.last - profile.first) / EndRunReach;
    auto dipIn = [&](int from, int to) {
        std::vector<float> further(std::size_t(to - from + 1), 0.f);
        for (int c = to - 1; c >= from; --c)
            further[std::size_t(c - from)]
                = std::max(further[std::size_t(c - from + 1)], contrastAt(c));
        float nearer = 0;
        for (int c = from; c < to; ++c) {
            const float v = contrastAt(c);
            nearer = std::max(nearer, v);
            if (v < EndRunDip * nearer && v < EndRunDip * further[std::size_t(c - from + 1)])
                return true;
        }
        return false;
    };
    if (first >= profile.first + reach) {
        int e = profile.first;
        while (e < profile.last && contrastAt(e) > EndContrast)
            ++e;
        if (e > first && e - profile.first <= runReach && !dipIn(0, e)
            && !bandInsideRim(profile.first, e, profile.first))
            first = e;
    }
    if (last <= profile.last - 1 - reach) {
        int s = profile.last - 1;
        while (s > profile.first && contrastAt(s) > EndContrast)
            --s;
        if (s < last && profile.last - 1 - s <= runReach && !dipIn(s + 1, columns)
            && !bandInsideRim(s + 1, profile.last, profile.last - 1))
            last = s;
    }
    if (const int end = outermostBand(last + 1, profile.last, +1); end > 0)
        last = end - 1;
    if (const int start = outermostBand(profile.first, first, -1); start >= 0)
        first = start;
    if (last - first > (profile.last - profile.first) / 2) {
        profile.first = first;
        profile.last = last + 1;
    }
    // A body the light saturated all over was lit more brightly than its
    // balance can tell: its bands may show as bright as their paints lit
    // several times over, a channel cut off where the camera saturated.
    if (blownAllOver(profile))
        profile.clipAt = gain;
    return profile;
}

// How far a column's sheen, as a multiple of the body's, counts as the
// contrast of a band: a gold band shining five times as much as the body
// stands out as a plain band does, a rim at an end shining twice as much
// does not.
constexpr float SheenContrast = 5.f;
constexpr float SheenOfBody = 2.f;
// Where too few bands stand out for a reading: a band shining 2.3 times as
// much as the body stands out as a faint one. Only on a body long enough
// for a band to span many columns: on a short one, specks of glare shine
// so too.
constexpr float KeenSheenContrast = 10.f;
constexpr float KeenSheenOfBody = 1.4f;
constexpr int KeenSheenLength = 80;

std::vector<Split> splitBands(const Profile& profile)
{
    const int first = profile.first, last = profile.last;
    const int length = last - first;
    // Under glare no colour shows, band or body: it splits nothing.
    std::vector<float> contrast(profile.lab.size(), 0.f);
    for (int c = first; c < last; ++c)
        if (!underGlare(profile, c))
            contrast[std::size_t(c)] = bandContrast(profile.lab[std::size_t(c)], profile.body);

    std::optional<SaturatedLook> saturated;
    if (profile.clipAt)
        saturated = saturatedLook(*profile.clipAt);
    const int minWidth = std::max(2, int(std::lround(0.02 * length)));
    const int minGap = std::max(1, int(std::lround(0.006 * length)));
    const int endGuard = std::max(1, int(std::lround(0.012 * length)));

    // The body's own sheen, where it shows between the bands.
    std::vector<float> plainSheen;
    for (int c = first; c < last; ++c)
        if (contrast[std::size_t(c)] < 5.f)
            plainSheen.push_back(profile.sheen[std::size_t(c)]);
    const float bodySheen = std::max(2.f, median(plainSheen));
    // Under soft light a metal band can take nearly the body's colour; it
    // still shines as the body does not. Where the bands that stand out
    // plainly are too few for a reading, a band that shines less, as gold
    // does under a dome, is looked for too.
    const std::vector<float> colourContrast = contrast;
    std::vector<Split> splits;
    for (const bool keen : {false, true}) {
        if (keen
            && (length < KeenSheenLength
                || std::any_of(splits.begin(), splits.end(),
                    [](const Split& s) { return s.bands.size() >= 4; })))
            break;
        const float sheenContrast = keen ? KeenSheenContrast : SheenContrast;
        const float sheenOfBody = keen ? KeenSheenOfBody : SheenOfBody;
        for (int c = first; c < last; ++c)
            if (!underGlare(profile, c))
                contrast[std::size_t(c)] = std::max(colourContrast[std::size_t(c)],
                    sheenContrast * (profile.sheen[std::size_t(c)] / bodySheen - sheenOfBody));
        // Runs of columns that stand out from the body at the lowest threshold:
        // a split that leaves a wide one of them out is less likely.
        std::vector<std::pair<int, int>> faint;
        constexpr float FaintThreshold = 8.f;
        for (int c = first; c < last;) {
            if (contrast[std::size_t(c)] <= FaintThreshold) {
                ++c;
                continue;
            }
            int e = c;
            float peak = 0;
            while (e < last && contrast[std::size_t(e)] > FaintThreshold)
                peak = std::max(peak, contrast[std::size_t(e++)]);
            if (e - c >= minWidth && c - first >= endGuard && last - e >= endGuard)
                faint.emplace_back(c, e);
            c = e;
        }
        for (float threshold : {18.f, 14.f, 10.5f, 8.f}) {
            std::vector<std::pair<int, int>> runs;
            for (int c = first; c < last;) {
                if (contrast[std::size_t(c)] <= threshold) {
                    ++c;
                    continue;
                }
                int e = c;
                while (e < last && contrast[std::size_t(e)] > threshold)
                    ++e;
                if (!runs.empty() && c - runs.back().second < minGap)
                    runs.back().second = e;
                else
                    runs.emplace_back(c, e);
                c = e;
            }
            // A glint or a wobble of a band's edge can break it into two pieces
            // of one colour a sliver apart: join them again.
            auto meanLab = [&](int s, int e) {
                cv::Vec3f sum(0, 0, 0);
                for (int k = s; k < e; ++k)
                    sum += profile.lab[std::size_t(k)];
                return sum / float(std::max(1, e - s));
            };
            if (runs.size() >= 3) {
                const int usual = medianWidth(runs);
                std::vector<std::pair<int, int>> joined;
                for (auto [s, e] : runs) {
                    if (!joined.empty()) {
                        auto& [ps, pe] = joined.back();
                        if (s - pe < 0.35 * usual && e - ps < 1.3 * usual
                            && profileDistance(meanLab(ps, pe), meanLab(s, e)) < 10.f) {
                            pe = e;
                            continue;
                        }
                    }
                    joined.emplace_back(s, e);
                }
                runs = std::move(joined);
            }
            // Two bands whose gap the blur closed make one run twice as wide as
            // the others, with a change of colour inside: cut it there. Twice,
            // as three can run together, the last two of one colour.
            // Of two runs, one of them may be two bands already: the narrower
            // is the usual width.
            for (int pass = 0; pass < 2 && runs.size() >= 2; ++pass) {
                int usual = medianWidth(runs);
                if (runs.size() == 2)
                    usual
                        = std::min(runs[0].second - runs[0].first, runs[1].second - runs[1].first);
                std::vector<std::pair<int, int>> cut;
                for (auto [s, e] : runs) {
                    if (e - s < 1.7 * usual || e - s < 2 * minWidth) {
                        cut.emplace_back(s, e);
                        continue;
                    }
                    int bestAt = -1;
                    float bestChange = 0;
                    for (int c = s + minWidth; c <= e - minWidth; ++c) {
                        cv::Vec3f left(0, 0, 0), right(0, 0, 0);
                        for (int k = s; k < c; ++k)
                            left += profile.lab[std::size_t(k)];
                        for (int k = c; k < e; ++k)
                            right += profile.lab[std::size_t(k)];
                        const float change
                            = profileDistance(left / float(c - s), right / float(e - c));
                        if (change > bestChange) {
                            bestChange = change;
                            bestAt = c;
                        }
                    }
                    // Two of one colour: where the blur left the gap between
                    // them standing out least.
                    // A gap that shows plainly comes before a change of colour,
                    // which may be no more than a rim at the run's end.
                    int dipAt = -1;
                    bool deep = false;
                    if (e - s >= 1.6 * usual) {
                        std::vector<float> inside(contrast.begin() + s, contrast.begin() + e);
                        const float typical = median(inside);
                        float lowest = typical;
                        for (int c = s + (e - s) / 4; c < e - (e - s) / 4; ++c)
                            if (contrast[std::size_t(c)] < lowest) {
                                lowest = contrast[std::size_t(c)];
                                dipAt = c;
                            }
                        deep = lowest < 0.5f * typical;
                        if (lowest > 0.92f * typical || (bestChange > 14.f && !deep))
                            dipAt = -1;
                    }
                    if (deep && dipAt > 0) {
                        cut.emplace_back(s, dipAt);
                        cut.emplace_back(dipAt + 1, e);
                    } else if (bestAt > 0 && bestChange > 14.f) {
                        cut.emplace_back(s, bestAt);
                        cut.emplace_back(bestAt, e);
                    } else if (dipAt > 0) {
                        cut.emplace_back(s, dipAt);
                        cut.emplace_back(dipAt + 1, e);
                    } else {
                        cut.emplace_back(s, e);
                    }
                }
                runs = std::move(cut);
            }
            std::vector<Segment> segments;
            std::vector<float> peaks;
            for (auto [s, e] : runs) {
                if (e - s < minWidth)
                    continue;
                // Dark rims at the very ends of the body are not bands.
                if (s - first < endGuard && e - s < 2 * minWidth)
                    continue;
                if (last - e < endGuard && e - s < 2 * minWidth)
                    continue;
                Segment seg;
                seg.start = s;
                seg.end = e;
                const int inner = std::max(0, (e - s) / 5);
                std::vector<float> ch[3], sheen;
                for (int c = s + inner; c < e - inner; ++c) {
                    for (int k = 0; k < 3; ++k)
                        ch[k].push_back(profile.lab[std::size_t(c)][k]);
                    sheen.push_back(profile.sheen[std::size_t(c)]);
                }
                seg.lab = cv::Vec3f(median(ch[0]), median(ch[1]), median(ch[2]));
                seg.sheen = median(sheen) / bodySheen;
                seg.logLikelihood
                    = colourLikelihoods(seg.lab, seg.sheen, saturated ? &*saturated : nullptr);
                float peak = 0;
                for (int c = s; c < e; ++c)
                    peak = std::max(peak, contrast[std::size_t(c)]);
                peaks.push_back(peak);
                segments.push_back(seg);
            }
            auto keepStrongest = [&](std::size_t n) {
                std::vector<std::size_t> order(segments.size());
                std::iota(order.begin(), order.end(), 0);
                std::sort(order.begin(), order.end(),
                    [&](std::size_t a, std::size_t b) { return peaks[a] > peaks[b]; });
                order.erase(order.begin() + std::ptrdiff_t(n), order.end());
                std::sort(order.begin(), order.end());
                std::vector<Segment> out;
                for (std::size_t i : order)
                    out.push_back(segments[i]);
                return out;
            };
            auto add = [&](std::vector<Segment> bands, double penalty = 0) {
                for (const auto& s : splits) {
                    if (s.bands.size() != bands.size())
                        continue;
                    bool same = true;
                    for (std::size_t i = 0; i < bands.size() && same; ++i)
                        same = std::abs(s.bands[i].start - bands[i].start) <= 1
                            && std::abs(s.bands[i].end - bands[i].end) <= 1;
                    if (same)
                        return;
                }
                Split split;
                // Bands are painted about equally wide; a sliver is more likely
                // shading or a glint than a band.
                std::vector<int> widths;
                for (const Segment& b : bands)
                    widths.push_back(b.end - b.start);
                std::nth_element(widths.begin(), widths.begin() + std::ptrdiff_t(widths.size() / 2),
                    widths.end());
                const int usual = widths[widths.size() / 2];
                // One twice as wide as the rest may be two of one colour that
                // the blur joined.
                for (const Segment& b : bands) {
                    if (2 * (b.end - b.start) < usual)
                        split.logPenalty -= 5.0;
                    if (b.end - b.start > 1.7 * usual)
                        split.logPenalty -= 4.0;
                }
                // A stretch left out counts as much as it looks like a band.
                for (auto [s, e] : faint) {
                    bool covered = false;
                    for (const Segment& b : bands)
                        covered = covered || (b.start < e && s < b.end);
                    if (!covered)
                        split.logPenalty -= 2 * (e - s) < usual ? 2.0 : 6.0;
                }
                split.logPenalty -= penalty;
                split.bands = std::move(bands);
                splits.push_back(std::move(split));
            };
            // Three stretches are a reading where the faintest band would show,
            // or where they are about as wide as each other: at a higher
            // threshold, pieces of bands are narrower than whole ones, but
            // bands that the blur joins below it show only there.
            auto even = [&] {
                const auto [narrow, wide] = std::minmax_element(
                    segments.begin(), segments.end(), [](const Segment& a, const Segment& b) {
                        return a.end - a.start < b.end - b.start;
                    });
                return wide->end - wide->start < 1.6 * (narrow->end - narrow->start);
            };
            if (segments.size() == 4 || segments.size() == 5
                || (segments.size() == 3 && (threshold == FaintThreshold || even())))
                add(segments);
            else if (segments.size() == 6)
                add(keepStrongest(5));
            // A fifth stretch may be a shadow or the rim of an end: the four
            // strongest are a reading too, and the scores decide.
            if (segments.size() == 5) {
                add(keepStrongest(4));
                // Or the stretch at either end is the cap's rim, a lead's
                // shadow or the dark curve where the body ends.
                // One as wide as the bands counts against it as a band left out.
                auto against = [&](const Segment& left) {
                    std::vector<int> widths;
                    for (const Segment& b : segments)
                        widths.push_back(b.end - b.start);
                    std::sort(widths.begin(), widths.end());
                    return 2 * (left.end - left.start) >= widths[widths.size() / 2] ? 3.0 : 0.0;
                };
                // Only a stretch at the body's very end: with the cap's paint
                // beyond it, it is a band.
                const Segment &front = segments.front(), &back = segments.back();
                if (front.start - first < (front.end - front.start) / 2)
                    add(std::vector<Segment>(segments.begin() + 1, segments.end()), against(front));
                if (last - back.end < (back.end - back.start) / 2)
                    add(std::vector<Segment>(segments.begin(), segments.end() - 1), against(back));
            }
            // A sliver far narrower than the others may be the rim of a band's
            // paint catching the light: the bands without it are a reading of
            // their own.
            if (segments.size() == 4 || segments.size() == 5) {
                std::vector<int> widths;
                for (const Segment& b : segments)
                    widths.push_back(b.end - b.start);
                const auto narrowest = std::min_element(widths.begin(), widths.end());
                std::vector<int> sorted = widths;
                std::sort(sorted.begin(), sorted.end());
                if (2 * *narrowest < sorted[sorted.size() / 2]) {
                    std::vector<Segment> without = segments;
                    without.erase(without.begin() + (narrowest - widths.begin()));
                    add(std::move(without));
                }
            }
        }
    }
    return splits;
}

} // namespace telvino::photo
