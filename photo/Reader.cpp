// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decode.h"
#include "Pipeline.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace telvino::photo {
namespace {

// Below this margin between the best reading and the next the reader
// declines rather than guess; chosen so that a wrong proposal is rare.
constexpr double MinMargin = 0.6;

// Fewer pixels than this along the longer side cannot show four bands.
constexpr int MinSide = 24;

Decline declined(Failure reason)
{
    Decline d;
    d.reason = reason;
    return d;
}

Point toPoint(const cv::Matx23d& m, double column, double row)
{
    return {m(0, 0) * column + m(0, 1) * row + m(0, 2), m(1, 0) * column + m(1, 1) * row + m(1, 2)};
}

std::vector<Point> points(const std::vector<cv::Point2f>& in)
{
    std::vector<Point> out;
    out.reserve(in.size());
    for (const cv::Point2f& p : in)
        out.push_back({p.x, p.y});
    return out;
}

struct Attempt {
    std::vector<ScoredReading> readings;
    std::vector<Split> splits;
    Strip strip;
    Body body;
    double margin() const
    {
        if (readings.empty())
            return -1;
        return readings[0].candidate.confidence
            - (readings.size() > 1 ? readings[1].candidate.confidence : 0.0);
    }
};

// The image library's thread pool: starting its threads (and its
// allocator, and its search for a thread manager) costs a process more CPU
// than they save on a photo, whose stages each take a few milliseconds, and
// a reading runs on a thread of its own already. Process-wide, set once
// before the first reading.
void runOnThisThread()
{
    static const bool set = [] {
        cv::setNumThreads(0);
        return true;
    }();
    (void)set;
}

Proposal propose(const Attempt& a)
{
    Proposal p;
    const ScoredReading& best = a.readings.front();
    p.reading = best.candidate;
    p.reading.confidence = a.margin();
    // The next two by their own probability: a reading's doubt about a band
    // gone unseen lowers its probability without moving it in the score order.
    for (std::size_t i = 1; i < a.readings.size(); ++i)
        p.alternatives.push_back(a.readings[i].candidate);
    const auto kept
        = p.alternatives.begin() + std::min<std::ptrdiff_t>(2, std::ssize(p.alternatives));
    std::partial_sort(p.alternatives.begin(), kept, p.alternatives.end(),
        [](const Candidate& x, const Candidate& y) { return x.confidence > y.confidence; });
    p.alternatives.erase(kept, p.alternatives.end());
    const cv::Matx23d& m = a.strip.toPhoto;
    const double top = -0.5, bottom = a.strip.linear.rows - 0.5;
    const double start = a.strip.bodyStart - 0.5, end = a.strip.bodyEnd - 0.5;
    p.box = {toPoint(m, start, top), toPoint(m, end, top), toPoint(m, end, bottom),
        toPoint(m, start, bottom)};
    p.outline = points(a.body.outline);
    if (p.outline.empty())
        p.outline.assign(p.box.begin(), p.box.end());
    const auto& split = a.splits[std::size_t(best.split)].bands;
    for (int index : best.segments) {
        const Segment& s = split[std::size_t(index)];
        BandMark mark;
        const double s0 = s.start - 0.5, s1 = s.end - 0.5;
        mark.centre = toPoint(m, (s0 + s1) / 2, (top + bottom) / 2);
        mark.corners = {toPoint(m, s0, top), toPoint(m, s1, top), toPoint(m, s1, bottom),
            toPoint(m, s0, bottom)};
        p.marks.push_back(mark);
    }
    return p;
}

} // namespace

Outcome readImage(const cv::Mat& rgb, const ProgressHook& progress)
{
    runOnThisThread();
    auto stage = [&](Stage s, double fraction) { return !progress || progress(s, fraction); };
    if (std::max(rgb.cols, rgb.rows) < MinSide || std::min(rgb.cols, rgb.rows) < 4)
        return declined(Failure::TooSmall);
    if (!stage(Stage::FindingBody, 0.1))
        return declined(Failure::Cancelled);
    const std::vector<Body> bodies = findBodies(rgb);
    if (bodies.empty())
        return declined(Failure::NoResistor);

    std::optional<Attempt> chosen;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const double base = 0.2 + 0.7 * double(i) / double(bodies.size());
        const double share = 0.7 / double(bodies.size());
        Attempt a;
        a.body = refineBody(rgb, bodies[i]);
        if (!stage(Stage::Straightening, base))
            return declined(Failure::Cancelled);
        a.strip = straighten(rgb, a.body);
        if (!stage(Stage::Profiling, base + share * 0.3))
            return declined(Failure::Cancelled);
        const Profile profile = takeProfile(a.strip, rgb, a.body);
        if (!stage(Stage::Classifying, base + share * 0.6))
            return declined(Failure::Cancelled);
        a.splits = splitBands(profile);
        if (!stage(Stage::Scoring, base + share * 0.8))
            return declined(Failure::Cancelled);
        a.readings = scoreReadings(a.splits, profile);
        if (!chosen || a.margin() > chosen->margin())
            chosen = std::move(a);
    }
    if (!stage(Stage::Scoring, 1.0))
        return declined(Failure::Cancelled);

    if (!chosen || chosen->readings.empty()) {
        Decline d = declined(Failure::BandsUnclear);
        if (chosen)
            d.outline = points(chosen->body.outline);
        return d;
    }
    if (chosen->margin() < MinMargin) {
        Decline d = declined(Failure::Ambiguous);
        for (std::size_t i = 0; i < chosen->readings.size() && i < 3; ++i)
            d.candidates.push_back(chosen->readings[i].candidate);
        d.outline = points(chosen->body.outline);
        return d;
    }
    return propose(*chosen);
}

namespace {

Outcome readDecoded(Expected<RgbImage, Decline> decoded, const ProgressHook& progress)
{
    if (!decoded)
        return decoded.error();
    const RgbImage& image = *decoded;
    const cv::Mat rgb(
        image.height, image.width, CV_8UC3, const_cast<std::uint8_t*>(image.pixels.data()));
    return readImage(rgb, progress);
}

bool cancelled(const ProgressHook& progress)
{
    return progress && !progress(Stage::Decoding, 0.0);
}

} // namespace

Outcome readBytes(std::span<const std::uint8_t> data, const ProgressHook& progress)
{
    if (cancelled(progress))
        return declined(Failure::Cancelled);
    return readDecoded(decodeImage(data), progress);
}

Outcome readFile(const char* path, const ProgressHook& progress)
{
    if (cancelled(progress))
        return declined(Failure::Cancelled);
    auto bytes = readWholeFile(path);
    if (!bytes)
        return bytes.error();
    return readDecoded(decodeImage(*bytes), progress);
}

Outcome readPixels(const RgbImage& image, const ProgressHook& progress)
{
    if (image.width <= 0 || image.height <= 0)
        return declined(Failure::Empty);
    if (std::uint64_t(image.width) * std::uint64_t(image.height) > MaxPixels)
        return declined(Failure::TooLarge);
    if (image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 3)
        return declined(Failure::Corrupt);
    if (cancelled(progress))
        return declined(Failure::Cancelled);
    const cv::Mat rgb(
        image.height, image.width, CV_8UC3, const_cast<std::uint8_t*>(image.pixels.data()));
    return readImage(rgb, progress);
}

} // namespace telvino::photo
