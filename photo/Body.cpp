// SPDX-License-Identifier: GPL-3.0-or-later
#include "Lab.h"
#include "Pipeline.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace telvino::photo {
namespace {

// A body that fills much of the frame is looked for at this size; it is at
// least a tenth of the frame, so it still spans some thirty pixels here.
// Smaller ones are found against their surroundings, on a larger copy.
constexpr int WorkingSide = 320;

// The background as the frame's edge shows it: a plane in each Lab channel
// over the picture, fitted to the edge's pixels and refitted without the
// ones far from it, so that light that changes colour across the frame
// (a lamp on one side, a window on the other) still leaves the body apart.
struct Background {
    cv::Matx33f plane; // rows L, a, b; columns 1, x, y (x, y in 0..1)
    cv::Vec3f at(float x, float y) const
    {
        return {plane(0, 0) + plane(0, 1) * x + plane(0, 2) * y,
            plane(1, 0) + plane(1, 1) * x + plane(1, 2) * y,
            plane(2, 0) + plane(2, 1) * x + plane(2, 2) * y};
    }
};

float backgroundDistance(const cv::Vec3f& v, const cv::Vec3f& bg)
{
    const float dl = (v[0] - bg[0]) * 0.3f, da = v[1] - bg[1], db = v[2] - bg[2];
    return std::sqrt(dl * dl + da * da + db * db);
}

// How far a pixel is from the background where it lies, allowing for the
// part's shadow: a shadow darkens the background without turning its
// colour, and in CIELAB that scales (L + 16, a, b) by one factor. What
// counts is the part of the difference across that direction, and how far
// the pixel is brighter than the background or darker than any shadow.
// Written out channel by channel: it runs for every pixel of the frame.
inline float partDistance(const cv::Vec3f& v, const cv::Vec3f& bg)
{
    const float p0 = v[0] + 16, p1 = v[1], p2 = v[2];
    const float g0 = bg[0] + 16, g1 = bg[1], g2 = bg[2];
    const float gg = std::max(g0 * g0 + g1 * g1 + g2 * g2, 1.f);
    const float scale = (p0 * g0 + p1 * g1 + p2 * g2) / gg;
    const float a0 = p0 - scale * g0, a1 = p1 - scale * g1, a2 = p2 - scale * g2;
    const float outside = std::max(0.f, std::max(scale - 1.05f, 0.7f - scale));
    return std::sqrt(a0 * a0 + a1 * a1 + a2 * a2 + 0.5f * outside * outside * gg);
}

Background fitBackground(const cv::Mat& lab)
{
    const int m = std::max(2, std::min(lab.rows, lab.cols) / 40);
    struct Sample {
        float x, y;
        cv::Vec3f v;
    };
    std::vector<Sample> samples;
    const float sx = 1.f / float(std::max(1, lab.cols - 1)),
                sy = 1.f / float(std::max(1, lab.rows - 1));
    for (int y = 0; y < lab.rows; ++y)
        for (int x = 0; x < lab.cols; ++x)
            if (y < m || y >= lab.rows - m || x < m || x >= lab.cols - m)
                samples.push_back({float(x) * sx, float(y) * sy, lab.at<cv::Vec3f>(y, x)});
    Background bg;
    // First the channel medians, then planes through the samples near them.
    std::vector<float> ch[3];
    for (const Sample& s : samples)
        for (int c = 0; c < 3; ++c)
            ch[c].push_back(s.v[c]);
    for (int c = 0; c < 3; ++c) {
        auto mid = ch[c].begin() + std::ptrdiff_t(ch[c].size() / 2);
        std::nth_element(ch[c].begin(), mid, ch[c].end());
        bg.plane(c, 0) = *mid;
    }
    for (float limit : {25.f, 12.f}) {
        cv::Mat a(0, 3, CV_32F), rhs(0, 3, CV_32F);
        for (const Sample& s : samples) {
            if (backgroundDistance(s.v, bg.at(s.x, s.y)) > limit)
                continue;
            const float row[3] = {1.f, s.x, s.y};
            a.push_back(cv::Mat(1, 3, CV_32F, const_cast<float*>(row)));
            const float r[3] = {s.v[0], s.v[1], s.v[2]};
            rhs.push_back(cv::Mat(1, 3, CV_32F, const_cast<float*>(r)));
        }
        if (a.rows < 12)
            break;
        cv::Mat solution;
        if (!cv::solve(a, rhs, solution, cv::DECOMP_SVD))
            break;
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                bg.plane(c, k) = solution.at<float>(k, c);
    }
    return bg;
}

// A mask grown or shrunk by a disc of a radius, through the distance to the
// nearest pixel in or out: as quick for the whole frame as for a few pixels,
// where a structuring element that large would take seconds.
cv::Mat grownBy(const cv::Mat& mask, int radius)
{
    cv::Mat outside = mask == 0, distance;
    cv::distanceTransform(outside, distance, cv::DIST_L2, 3);
    return distance <= float(radius);
}

cv::Mat erodedBy(const cv::Mat& mask, int radius)
{
    cv::Mat distance;
    cv::distanceTransform(mask, distance, cv::DIST_L2, 3);
    return distance > float(radius);
}

// Axis, ends and width of the pixels of a mask, by their second moments and
// the extremes of their projections.
std::optional<Body> measure(const cv::Mat& mask)
{
    std::vector<cv::Point> points;
    cv::findNonZero(mask, points);
    if (points.size() < 30)
        return std::nullopt;
    const cv::Moments m = cv::moments(mask, true);
    const double cx = m.m10 / m.m00, cy = m.m01 / m.m00;
    const double angle = 0.5 * std::atan2(2 * m.mu11, m.mu20 - m.mu02);
    const cv::Point2f axis(float(std::cos(angle)), float(std::sin(angle)));
    const cv::Point2f normal(-axis.y, axis.x);
    std::vector<float> along, across;
    along.reserve(points.size());
    across.reserve(points.size());
    for (const cv::Point& p : points) {
        const cv::Point2f d(float(p.x - cx), float(p.y - cy));
        along.push_back(d.dot(axis));
        across.push_back(d.dot(normal));
    }
    auto quantile = [](std::vector<float>& v, double q) {
        auto it = v.begin() + std::ptrdiff_t(double(v.size() - 1) * q);
        std::nth_element(v.begin(), it, v.end());
        return *it;
    };
    const float a0 = quantile(along, 0.002), a1 = quantile(along, 0.998);
    const float b0 = quantile(across, 0.01), b1 = quantile(across, 0.99);
    Body body;
    body.axis = axis;
    body.centre = cv::Point2f(float(cx), float(cy)) + axis * (0.5f * (a0 + a1))
        + normal * (0.5f * (b0 + b1));
    body.length = a1 - a0 + 1;
    body.width = b1 - b0 + 1;
    if (body.length < body.width) {
        std::swap(body.length, body.width);
        body.axis = normal;
    }
    return body;
}

std::vector<cv::Point2f> scaledOutline(const cv::Mat& mask, float scale)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask.clone(), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    if (contours.empty())
        return {};
    const auto largest = std::max_element(contours.begin(), contours.end(),
        [](const auto& a, const auto& b) { return cv::contourArea(a) < cv::contourArea(b); });
    std::vector<cv::Point> simple;
    cv::approxPolyDP(*largest, simple, 1.0, true);
    std::vector<cv::Point2f> out;
    for (const cv::Point& p : simple)
        out.emplace_back((float(p.x) + 0.5f) * scale - 0.5f, (float(p.y) + 0.5f) * scale - 0.5f);
    return out;
}

// The body against the background: what differs from the frame's edge,
// without the thin parts (leads, mat lines, fibres), as one thick piece.
std::optional<Body> againstBackground(const cv::Mat& lab, float scale)
{
    const Background bg = fitBackground(lab);
    const float sx = 1.f / float(std::max(1, lab.cols - 1)),
                sy = 1.f / float(std::max(1, lab.rows - 1));
    cv::Mat distance(lab.size(), CV_32F);
    lab.forEach<cv::Vec3f>([&](const cv::Vec3f& v, const int* pos) {
        distance.at<float>(pos[0], pos[1])
            = partDistance(v, bg.at(float(pos[1]) * sx, float(pos[0]) * sy));
    });
    // What stands out from the background by more than the background
    // varies along the frame's edge (paper fibres, wood grain, mat lines).
    std::vector<float> edgeDistances;
    const int m = std::max(2, std::min(lab.rows, lab.cols) / 40);
    for (int y = 0; y < lab.rows; ++y)
        for (int x = 0; x < lab.cols; ++x)
            if (y < m || y >= lab.rows - m || x < m || x >= lab.cols - m)
                edgeDistances.push_back(distance.at<float>(y, x));
    auto q = edgeDistances.begin() + std::ptrdiff_t(double(edgeDistances.size() - 1) * 0.9);
    std::nth_element(edgeDistances.begin(), q, edgeDistances.end());
    const double threshold = std::clamp(1.6 * double(*q), 6.0, 20.0);
    cv::Mat mask = distance > threshold;
    cv::morphologyEx(mask, mask, cv::MORPH_OPEN, cv::Mat::ones(3, 3, CV_8U));
    cv::morphologyEx(
        mask, mask, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5}));

    cv::Mat dt;
    cv::distanceTransform(mask, dt, cv::DIST_L2, 3);
    double maxR = 0;
    cv::Point at;
    cv::minMaxLoc(dt, nullptr, &maxR, nullptr, &at);
    if (maxR < 3)
        return std::nullopt;
    // Thin things off first (leads, mat lines, grain, fibres), so that the
    // closing below cannot fill the cells of a mat's grid.
    const int thin = int(std::lround(0.35 * maxR));
    mask = grownBy(erodedBy(mask, thin), thin) & mask;
    // A band of about the background's colour cuts the body in two; a
    // closing as wide as the body is thick joins the pieces again.
    const int join = 2 * int(std::lround(0.6 * maxR)) + 1;
    mask = erodedBy(grownBy(mask, join / 2), join / 2);
    cv::distanceTransform(mask, dt, cv::DIST_L2, 3);
    cv::minMaxLoc(dt, nullptr, &maxR, nullptr, &at);
    // The thick core around the widest point, grown back to its outline.
    cv::Mat core = dt > 0.5 * maxR;
    cv::Mat labels;
    cv::connectedComponents(core, labels, 8, CV_32S);
    core = labels == labels.at<int>(at);
    const int grow = int(std::ceil(0.55 * maxR));
    core = grownBy(core, grow);
    cv::Mat body = core & mask;

    auto found = measure(body);
    if (!found)
        return std::nullopt;
    found->centre = (found->centre + cv::Point2f(0.5f, 0.5f)) * scale - cv::Point2f(0.5f, 0.5f);
    found->length *= scale;
    found->width *= scale;
    found->outline = scaledOutline(body, scale);
    return found;
}

// The copy parts are looked for on holds no more than 600 x 360 pixels.
constexpr double PartsPixels = 600 * 360;
constexpr std::size_t MaxParts = 10;

// Parts small in a large frame, and several of them: each stands out from
// the background around it, which a median far wider than a body gives
// even where the light falls off across the frame. What stands out, without
// the thin leads, in pieces shaped like a body.
std::vector<Body> partsAgainstSurroundings(const cv::Mat& rgb, const cv::Mat& scaled)
{
    if (std::min(scaled.cols, scaled.rows) < 24)
        return {};
    const float s = float(rgb.cols) / float(scaled.cols);
    cv::Mat small;
    cv::GaussianBlur(scaled, small, {3, 3}, 0);

    // The surroundings: a median over a fifth of the frame, on a quarter of it.
    cv::Mat quarter;
    cv::resize(small, quarter, cv::Size(std::max(8, small.cols / 4), std::max(8, small.rows / 4)),
        0, 0, cv::INTER_AREA);
    const int k = std::max(5, (std::min(quarter.cols, quarter.rows) / 5) | 1);
    cv::medianBlur(quarter, quarter, k);
    // Smooth, so each pixel takes the colour of the quarter's pixel it lies in.
    const cv::Mat around = labImageOfSrgb(quarter), lab = labImageOfSrgb(small);
    std::vector<int> column(std::size_t(lab.cols));
    for (int x = 0; x < lab.cols; ++x)
        column[std::size_t(x)] = std::min(around.cols - 1, x * around.cols / lab.cols);

    cv::Mat distance(lab.size(), CV_32F);
    for (int y = 0; y < lab.rows; ++y) {
        const cv::Vec3f* l = lab.ptr<cv::Vec3f>(y);
        const cv::Vec3f* a
            = around.ptr<cv::Vec3f>(std::min(around.rows - 1, y * around.rows / lab.rows));
        float* d = distance.ptr<float>(y);
        for (int x = 0; x < lab.cols; ++x)
            d[x] = partDistance(l[x], a[column[std::size_t(x)]]);
    }
    // Most of the frame is background: how far it strays from its own
    // surroundings sets the threshold (paper fibres, wood grain, noise).
    std::vector<float> all;
    all.reserve(distance.total() / 4 + 1);
    // Every fourth is as good a sample, and four times as quick to sort.
    const float* each = distance.ptr<float>();
    for (std::size_t i = 0; i < distance.total(); i += 4)
        all.push_back(each[i]);
    auto q = all.begin() + std::ptrdiff_t(double(all.size() - 1) * 0.7);
    std::nth_element(all.begin(), q, all.end());
    const float threshold = std::clamp(3.f * *q, 8.f, 24.f);
    cv::Mat mask = distance > threshold;
    cv::morphologyEx(mask, mask, cv::MORPH_OPEN, cv::Mat::ones(3, 3, CV_8U));
    // Leads and fibres off; a band of the background's colour (silver on
    // white paper) joined again.
    const cv::Mat disc2 = cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5}),
                  disc3 = cv::getStructuringElement(cv::MORPH_ELLIPSE, {7, 7});
    cv::Mat opened;
    cv::morphologyEx(mask, opened, cv::MORPH_OPEN, disc2);
    mask &= opened;
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, disc3);

    struct Piece {
        Body body;
        double weight;
    };
    std::vector<Piece> pieces;
    const int minArea = std::max(30, small.cols * small.rows / 4000);
    auto collect = [&](const cv::Mat& joined) {
        cv::Mat labels, stats, centroids;
        const int n = cv::connectedComponentsWithStats(joined, labels, stats, centroids, 8, CV_32S);
        for (int i = 1; i < n; ++i) {
            const int area = stats.at<int>(i, cv::CC_STAT_AREA);
            if (area < minArea)
                continue;
            const cv::Rect box(stats.at<int>(i, cv::CC_STAT_LEFT),
                stats.at<int>(i, cv::CC_STAT_TOP), stats.at<int>(i, cv::CC_STAT_WIDTH),
                stats.at<int>(i, cv::CC_STAT_HEIGHT));
            // Nothing that fills most of the frame: that is the crop's own job.
            if (box.width > 0.8 * small.cols && box.height > 0.8 * small.rows)
                continue;
            const cv::Mat piece = labels(box) == i;
            auto found = measure(piece);
            if (!found)
                continue;
            const float aspect = found->length / std::max(1.f, found->width);
            const float fill = float(area) / std::max(1.f, found->length * found->width);
            if (aspect < 1.6f || aspect > 8.f || fill < 0.5f || found->length < 16)
                continue;
            found->centre += cv::Point2f(float(box.x), float(box.y));
            found->centre = (found->centre + cv::Point2f(0.5f, 0.5f)) * s - cv::Point2f(0.5f, 0.5f);
            found->length *= s;
            found->width *= s;
            const bool known = std::any_of(pieces.begin(), pieces.end(), [&](const Piece& p) {
                const cv::Point2f d = p.body.centre - found->centre;
                return std::hypot(d.x, d.y) < 0.15f * found->length
                    && std::abs(p.body.length - found->length) < 0.15f * found->length;
            });
            if (known)
                continue;
            std::vector<cv::Point2f> outline = scaledOutline(piece, s);
            for (cv::Point2f& p : outline)
                p += cv::Point2f(float(box.x), float(box.y)) * s;
            found->outline = std::move(outline);
            // Bodies are solid and stand well out: the more so, the likelier.
            pieces.push_back({*found, double(area) * fill * std::min(aspect, 4.f)});
        }
    };
    collect(mask);
    // A band of the paper's colour (white, silver) wider than the closing
    // cuts a small body in two: closed wider, the halves are one again.
    cv::Mat wider;
    cv::morphologyEx(
        mask, wider, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_ELLIPSE, {13, 13}));
    collect(wider);
    std::sort(pieces.begin(), pieces.end(),
        [](const Piece& a, const Piece& b) { return a.weight > b.weight; });
    std::vector<Body> out;
    for (std::size_t i = 0; i < pieces.size() && i < MaxParts; ++i)
        out.push_back(pieces[i].body);
    return out;
}

Body wholeFrame(const cv::Mat& rgb)
{
    Body body;
    body.wholeFrame = true;
    body.centre = cv::Point2f(float(rgb.cols - 1) / 2, float(rgb.rows - 1) / 2);
    const bool wide = rgb.cols >= rgb.rows;
    body.axis = wide ? cv::Point2f(1, 0) : cv::Point2f(0, 1);
    body.length = float(wide ? rgb.cols : rgb.rows);
    body.width = float(wide ? rgb.rows : rgb.cols);
    const float w = float(rgb.cols), h = float(rgb.rows);
    body.outline = {{-0.5f, -0.5f}, {w - 0.5f, -0.5f}, {w - 0.5f, h - 0.5f}, {-0.5f, h - 0.5f}};
    return body;
}

// The photo a whole number of times smaller: each pixel the mean of a
// square of them, as quick as averaging can be, where any other factor
// costs several times as much on a large photo. The last few columns and
// rows that do not fill a square are left out.
cv::Mat shrunkBy(const cv::Mat& rgb, int factor)
{
    if (factor <= 1)
        return rgb;
    const int cols = rgb.cols / factor, rows = rgb.rows / factor;
    cv::Mat small(rows, cols, CV_8UC3);
    std::vector<std::uint32_t> sums(std::size_t(cols) * 3);
    const std::uint32_t n = std::uint32_t(factor * factor), half = n / 2;
    for (int y = 0; y < rows; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int r = y * factor; r < (y + 1) * factor; ++r) {
            const std::uint8_t* in = rgb.ptr<std::uint8_t>(r);
            for (int x = 0; x < cols; ++x)
                for (int k = 0; k < factor; ++k)
                    for (int c = 0; c < 3; ++c)
                        sums[std::size_t(3 * x + c)] += in[3 * (x * factor + k) + c];
        }
        std::uint8_t* out = small.ptr<std::uint8_t>(y);
        for (std::size_t i = 0; i < sums.size(); ++i)
            out[i] = std::uint8_t((sums[i] + half) / n);
    }
    return small;
}

// ... no larger than `side` either way.
cv::Mat shrunkTo(const cv::Mat& rgb, int side)
{
    return shrunkBy(rgb, (std::max(rgb.cols, rgb.rows) + side - 1) / side);
}

// ... of no more than `pixels`: a long crop keeps more of its width than a
// frame of the same width would.
cv::Mat shrunkToPixels(const cv::Mat& rgb, double pixels)
{
    int factor = 1;
    while (double(rgb.cols) * rgb.rows > pixels * factor * factor)
        ++factor;
    return shrunkBy(rgb, factor);
}

} // namespace

std::vector<Body> findBodies(const cv::Mat& rgb)
{
    // The whole photo scaled down once, which costs more than any stage:
    // the smaller working size from the larger.
    const cv::Mat forParts = shrunkToPixels(rgb, PartsPixels);
    cv::Mat small;
    cv::GaussianBlur(shrunkTo(forParts, WorkingSide), small, {3, 3}, 0);
    const float s = float(rgb.cols) / float(small.cols);
    const cv::Mat lab = labImageOfSrgb(small);

    std::vector<Body> bodies;
    const auto found = againstBackground(lab, s);
    const double aspect = double(std::max(rgb.cols, rgb.rows)) / std::min(rgb.cols, rgb.rows);
    const bool cropShaped = aspect >= 1.8;
    // A frame shaped like a body may be the crop of one; the reader weighs
    // both and keeps the clearer reading.
    if (cropShaped)
        bodies.push_back(wholeFrame(rgb));
    if (found && found->length > 4 * s && found->width > 2 * s)
        bodies.push_back(*found);
    // Parts against their surroundings, but the one already found.
    for (const Body& part : partsAgainstSurroundings(rgb, forParts)) {
        const bool seen = std::any_of(bodies.begin(), bodies.end(), [&](const Body& b) {
            if (b.wholeFrame)
                return false;
            const cv::Point2f d = b.centre - part.centre;
            return std::hypot(d.x, d.y) < 0.25f * std::max(b.length, part.length)
                && std::abs(b.axis.dot(part.axis)) > 0.95f
                && std::max(b.length, part.length) < 1.5f * std::min(b.length, part.length);
        });
        if (!seen)
            bodies.push_back(part);
    }
    return bodies;
}

namespace {

Body measureAgain(const cv::Mat& rgb, const Body& found)
{
    // Half as long again and nearly twice as wide: room for an end cap that
    // a band of the background's colour cut off, and background on both
    // sides.
    constexpr float Along = 1.5f, Across = 1.9f;
    const int columns = std::clamp(int(std::lround(found.length * Along)), 48, 360);
    const float step = found.length * Along / float(columns);
    const Sampled wide = sampleAlong(
        rgb, found.centre, found.axis, found.length * Along, found.width * Across, columns);
    const int rows = wide.linear.rows;
    const cv::Mat lab = labImageOfLinear(wide.linear);

    // The background along each side, in blocks of columns.
    const float mid = float(rows - 1) / 2, half = found.width / 2 / step;
    std::vector<int> outer;
    for (int r = 0; r < rows; ++r)
        if (std::abs(float(r) - mid) >= 1.3f * half)
            outer.push_back(r);
    if (outer.size() < 4)
        return found;
    constexpr int Block = 12;
    const int blocks = (columns + Block - 1) / Block;
    std::vector<cv::Vec3f> background(static_cast<std::size_t>(blocks));
    for (int b = 0; b < blocks; ++b) {
        std::vector<float> ch[3];
        for (int c = b * Block; c < std::min(columns, (b + 1) * Block); ++c)
            for (int r : outer) {
                const cv::Vec3f v = lab.at<cv::Vec3f>(r, c);
                for (int k = 0; k < 3; ++k)
                    ch[k].push_back(v[k]);
            }
        for (int k = 0; k < 3; ++k) {
            auto m = ch[k].begin() + std::ptrdiff_t(ch[k].size() / 2);
            std::nth_element(ch[k].begin(), m, ch[k].end());
            background[std::size_t(b)][k] = *m;
        }
    }
    cv::Mat distance(lab.size(), CV_32F);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            distance.at<float>(r, c)
                = partDistance(lab.at<cv::Vec3f>(r, c), background[std::size_t(c / Block)]);
    std::vector<float> outerDistances;
    for (int r : outer)
        for (int c = 0; c < columns; ++c)
            outerDistances.push_back(distance.at<float>(r, c));
    auto q = outerDistances.begin() + std::ptrdiff_t(double(outerDistances.size() - 1) * 0.9);
    std::nth_element(outerDistances.begin(), q, outerDistances.end());
    const float threshold = std::clamp(1.6f * *q, 6.f, 20.f);

    // Each column's share of the body: how many of its rows near the axis
    // stand out, and where their middle lies; and how many of the rows
    // beyond the body do, as a mat's line or a fibre across the strip does.
    std::vector<float> count(std::size_t(columns), 0), centre(std::size_t(columns), mid);
    std::vector<bool> crossed(std::size_t(columns), false);
    for (int c = 0; c < columns; ++c) {
        float n = 0, sum = 0, beyond = 0;
        for (int r = 0; r < rows; ++r) {
            if (distance.at<float>(r, c) <= threshold)
                continue;
            const float off = std::abs(float(r) - mid);
            if (off <= 1.25f * half) {
                n += 1;
                sum += float(r);
            } else if (off >= 1.3f * half) {
                beyond += 1;
            }
        }
        count[std::size_t(c)] = n;
        crossed[std::size_t(c)] = beyond > 0.3f * float(outer.size());
        if (n > 0)
            centre[std::size_t(c)] = sum / n;
    }
    const int c0 = int(float(columns) * (0.5f - 0.5f / Along)),
              c1 = int(float(columns) * (0.5f + 0.5f / Along));
    std::vector<float> inside(count.begin() + c0, count.begin() + c1);
    auto q75 = inside.begin() + std::ptrdiff_t(double(inside.size() - 1) * 0.75);
    std::nth_element(inside.begin(), q75, inside.end());
    const float full = *q75;
    if (full < 3)
        return found;

    // The body: columns at least half as wide as it, gaps the width of a
    // band or two bridged, the run that holds the middle.
    // The width sets the reach too: where such bands cut off an end, the
    // length found is short.
    const int bridge = int(std::lround(std::max(0.14f * found.length, 0.75f * found.width) / step));
    auto wideAt
        = [&](int c) { return count[std::size_t(c)] >= 0.5f * full && !crossed[std::size_t(c)]; };
    int first = -1, last = -1;
    for (int c = 0; c < columns;) {
        if (!wideAt(c)) {
            ++c;
            continue;
        }
        int e = c, lastWide = c;
        while (e < columns && e - lastWide <= bridge) {
            if (wideAt(e))
                lastWide = e;
            ++e;
        }
        if (c <= columns / 2 && lastWide >= columns / 2 - bridge) {
            first = c;
            last = lastWide;
            break;
        }
        if (c > columns / 2)
            break;
        c = lastWide + 1;
    }
    if (first < 0)
        return found;
    const float length = float(last - first + 1) * step;
    if (length < 0.6f * found.length || length > 1.5f * found.length)
        return found;

    // The axis through the middles of the columns that show the body's full
    // width, fitted twice, the second time without the stragglers.
    double slope = 0, offset = mid;
    for (int pass = 0; pass < 2; ++pass) {
        double n = 0, sc = 0, sr = 0, scc = 0, scr = 0;
        for (int c = first; c <= last; ++c) {
            if (count[std::size_t(c)] < 0.6f * full)
                continue;
            const double r = centre[std::size_t(c)];
            if (pass == 1 && std::abs(r - (offset + slope * c)) > 0.15 * half)
                continue;
            n += 1;
            sc += c;
            sr += r;
            scc += double(c) * c;
            scr += double(c) * r;
        }
        const double det = n * scc - sc * sc;
        if (n < 5 || std::abs(det) < 1e-9)
            break;
        slope = (n * scr - sc * sr) / det;
        offset = (sr - slope * sc) / n;
    }
    const cv::Matx23d& m = wide.toPhoto;
    auto toPhoto = [&](double c, double r) {
        return cv::Point2f(
            float(m(0, 0) * c + m(0, 1) * r + m(0, 2)), float(m(1, 0) * c + m(1, 1) * r + m(1, 2)));
    };
    Body body = found;
    const double middle = (first + last) / 2.0;
    body.centre = toPhoto(middle, offset + slope * middle);
    const cv::Point2f normal(-found.axis.y, found.axis.x);
    const cv::Point2f turned = found.axis + normal * float(slope);
    body.axis = turned / float(cv::norm(turned));
    body.length = length * float(std::sqrt(1 + slope * slope));
    std::vector<float> widths(count.begin() + first, count.begin() + last + 1);
    auto q90 = widths.begin() + std::ptrdiff_t(double(widths.size() - 1) * 0.9);
    std::nth_element(widths.begin(), q90, widths.end());
    body.width = std::max(*q90, 2.f) * step;
    return body;
}

// The colour along a body's axis, a sample a column, each the median of the
// rows near the axis.
std::vector<cv::Vec3f> axisColours(
    const cv::Mat& rgb, cv::Point2f centre, cv::Point2f axis, float length, float width)
{
    const int columns = std::clamp(int(std::lround(length / std::max(1.f, width / 16))), 8, 96);
    const Sampled s = sampleAlong(rgb, centre, axis, length, 0.4f * width, columns);
    const cv::Mat lab = labImageOfLinear(s.linear);
    std::vector<int> rows(std::size_t(lab.rows));
    std::iota(rows.begin(), rows.end(), 0);
    std::vector<cv::Vec3f> out;
    for (int c = 0; c < lab.cols; ++c)
        out.push_back(columnMedian(lab, c, rows));
    return out;
}

// A body measured longer keeps each end it grew only where the stretch it
// gained shows the body's own paint somewhere, as an end cap beyond a band
// does: a shadow or a mat's dark patch beyond the end does not.
Body keptEnds(const cv::Mat& rgb, const Body& before, const Body& longer)
{
    const std::vector<cv::Vec3f> own
        = axisColours(rgb, before.centre, before.axis, before.length, before.width);
    std::size_t best = 0, bestCount = 0;
    for (std::size_t i = 0; i < own.size(); ++i) {
        std::size_t count = 0;
        for (const cv::Vec3f& o : own)
            count += profileDistance(own[i], o) < 8.f;
        if (count > bestCount) {
            bestCount = count;
            best = i;
        }
    }
    const cv::Vec3f paint = own[best];

    const cv::Point2f axis = longer.axis;
    const float offset = (before.centre - longer.centre).dot(axis);
    const float beforeStart = offset - before.length / 2, beforeEnd = offset + before.length / 2;
    float start = -longer.length / 2, end = longer.length / 2;
    // Where the paint last shows, from `from` towards `to` (either way).
    auto paintReaches = [&](float from, float to) {
        const float length = std::abs(to - from);
        if (length < 2)
            return to;
        const auto colours = axisColours(rgb, longer.centre + axis * ((from + to) / 2),
            axis * (to > from ? 1.f : -1.f), length, longer.width);
        const float step = length / float(colours.size());
        // Outwards from the end as it was: a band or two may come before the
        // cap's paint, but not a stretch longer than that.
        const int bridge = std::max(2, int(std::lround(0.15f * before.length / step)));
        int near = 0, farthest = -1;
        for (int i = 0; i < int(colours.size()) && i - farthest <= bridge; ++i)
            if (profileDistance(colours[std::size_t(i)], paint) < 10.f) {
                ++near;
                farthest = i;
            }
        if (near < 2)
            return from;
        const float reach = std::min(length, (float(farthest) + 1) * step);
        return from + (to > from ? reach : -reach);
    };
    if (start < beforeStart)
        start = paintReaches(beforeStart, start);
    if (end > beforeEnd)
        end = paintReaches(beforeEnd, end);
    Body body = longer;
    body.centre = longer.centre + axis * ((start + end) / 2);
    body.length = end - start;
    return body;
}

} // namespace

Body refineBody(const cv::Mat& rgb, const Body& found)
{
    if (found.wholeFrame)
        return found;
    // Bands of about the background's colour (silver on paper) can cut the
    // body found to half its length; each pass reaches half as far again.
    Body body = found;
    for (int pass = 0; pass < 5; ++pass) {
        const Body longer = measureAgain(rgb, body);
        if (longer.length <= 1.05f * body.length) {
            body = longer;
            break;
        }
        const Body kept = keptEnds(rgb, body, longer);
        const bool grew = kept.length > 1.05f * body.length;
        body = kept;
        if (!grew)
            break;
    }
    return body;
}

} // namespace telvino::photo
