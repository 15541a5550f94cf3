// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decode.h"
#include "Pipeline.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

namespace telvino::photo {
namespace {

// Below this probability of the best value the reader declines rather than
// guess: a decline lets the person pick, a wrong value misleads them.
constexpr double MinValueConfidence = 0.6;

// Fewer pixels than this along the longer side cannot show four bands.
constexpr int MinSide = 24;

constexpr std::size_t MaxAlternatives = 2;

constexpr ColourIndex Gold = 10, Silver = 11;

// Less likely than this, another colour is not worth naming.
constexpr double MinOther = 0.02;

// A part this much thinner than the thickest read beside it is proposed
// after it.
constexpr float ThinPart = 0.7f;

// A body found inside a crop lies along the crop's part where its axis
// is within this cosine of the frame's.
constexpr float StretchAlong = 0.9f;

// A frame read this surely is a crop of one part: a body inside it shorter
// than this share of the crop's height is no part beside it.
constexpr double SureCrop = 0.95;
constexpr float SpeckInCrop = 0.25f;

// Bodies are short and thick beside leads and lines.
constexpr float MaxAspect = 6.5f;

// No body is painted as red as a band: a* above this, balanced, and not
// as blue as a dark blue body that the balance left purple.
constexpr float MaxBodyRedness = 35.f;

// How far a body's colour must lie from the background beside it.
constexpr float MinBodyContrast = 7.f;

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

// A reading's value as its significant digits without trailing zeros and a
// power of ten, so that readings of four and five bands that give one value
// compare equal; nullopt when a digit or the multiplier is no such band.
using Value = std::pair<unsigned, int>;
std::optional<Value> valueOf(const Candidate& c)
{
    const std::size_t digits = c.kind == MarkingKind::R5 ? 3 : 2;
    if (c.bands.size() <= digits)
        return std::nullopt;
    unsigned mantissa = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        if (c.bands[i] > 9)
            return std::nullopt;
        mantissa = mantissa * 10 + c.bands[i];
    }
    const ColourIndex multiplier = c.bands[digits];
    if (multiplier > 11)
        return std::nullopt;
    int exponent = multiplier <= 9 ? int(multiplier) : 9 - int(multiplier); // gold -1, silver -2
    if (mantissa == 0)
        return Value{0, 0};
    while (mantissa % 10 == 0) {
        mantissa /= 10;
        ++exponent;
    }
    return Value{mantissa, exponent};
}

// The colour a reading gives the band at `position` of `of`, where the two
// read the same bands: a three-band reading and a four-band one agree on
// their first three and the first has none in the fourth. nullopt where
// they read the part differently.
std::optional<ColourIndex> bandAt(
    const Candidate& reading, const Candidate& of, std::size_t position)
{
    const bool threeAndFour = (reading.kind == MarkingKind::R3 && of.kind == MarkingKind::R4)
        || (reading.kind == MarkingKind::R4 && of.kind == MarkingKind::R3);
    if (reading.kind != of.kind && !threeAndFour)
        return std::nullopt;
    return position < reading.bands.size() ? reading.bands[position] : NoBand;
}

struct Attempt {
    std::vector<ScoredReading> readings;
    std::vector<Split> splits;
    Strip strip;
    Body body;
    // Which ends of the part may run off the photo, at the strip's first
    // column and at its last.
    bool cutAtStart = false;
    bool cutAtEnd = false;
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

// Whether an end of the part may run off the photo: the body's end at the
// frame's edge with a band right there, where the next band may lie beyond.
std::pair<bool, bool> runsOff(const cv::Mat& rgb, const Strip& strip, const Profile& profile,
    const std::vector<Split>& splits)
{
    const double margin = std::max(3.0, 0.01 * std::max(rgb.cols, rgb.rows));
    auto atEdge = [&](double column) {
        const Point p = toPoint(strip.toPhoto, column, (strip.linear.rows - 1) / 2.0);
        return p.x < margin || p.y < margin || p.x > rgb.cols - 1 - margin
            || p.y > rgb.rows - 1 - margin;
    };
    const double near = 0.08 * (profile.last - profile.first);
    bool start = false, end = false;
    for (const Split& split : splits) {
        if (split.bands.empty())
            continue;
        start = start || split.bands.front().start - profile.first < near;
        end = end || profile.last - split.bands.back().end < near;
    }
    return {start && atEdge(profile.first), end && atEdge(profile.last)};
}

// What the readings of one body say: the likeliest value, the likeliest
// reading that gives it, how sure each of its bands is, and where they lie.
PartReading summarise(const Attempt& a)
{
    PartReading p;
    std::map<Value, double> values;
    for (const ScoredReading& r : a.readings)
        if (const auto v = valueOf(r.candidate))
            values[*v] += r.candidate.confidence;
    const auto value = std::max_element(values.begin(), values.end(),
        [](const auto& x, const auto& y) { return x.second < y.second; });
    const ScoredReading* best = &a.readings.front();
    if (value != values.end()) {
        p.valueConfidence = value->second;
        for (const ScoredReading& r : a.readings)
            if (valueOf(r.candidate) == value->first
                && (valueOf(best->candidate) != value->first
                    || r.candidate.confidence > best->candidate.confidence))
                best = &r;
    }
    p.reading = best->candidate;

    // A band's confidence among the readings, whatever the doubt about a
    // band gone unseen takes from all of them: that doubt is the value's.
    double total = 0;
    for (const ScoredReading& r : a.readings)
        total += r.candidate.confidence;
    for (std::size_t i = 0; i < p.reading.bands.size(); ++i) {
        std::map<ColourIndex, double> colours;
        for (const ScoredReading& r : a.readings)
            if (const auto c = bandAt(r.candidate, p.reading, i))
                colours[*c] += r.candidate.confidence / std::max(total, 1e-12);
        BandConfidence band;
        band.confidence = std::min(1.0, colours[p.reading.bands[i]]);
        for (const auto& [colour, confidence] : colours)
            if (colour != p.reading.bands[i] && confidence > band.otherConfidence
                && confidence >= MinOther) {
                band.other = colour;
                band.otherConfidence = confidence;
            }
        p.bands.push_back(band);
    }

    for (const ScoredReading& r : a.readings)
        if (&r != best)
            p.alternatives.push_back(r.candidate);
    const auto kept = p.alternatives.begin()
        + std::min<std::ptrdiff_t>(MaxAlternatives, std::ssize(p.alternatives));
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
    const auto& split = a.splits[std::size_t(best->split)].bands;
    auto mark = [&](double s0, double s1) {
        BandMark b;
        b.centre = toPoint(m, (s0 + s1) / 2, (top + bottom) / 2);
        b.corners = {toPoint(m, s0, top), toPoint(m, s1, top), toPoint(m, s1, bottom),
            toPoint(m, s0, bottom)};
        return b;
    };
    double width = 0;
    for (const Segment& s : split)
        width += s.end - s.start;
    width /= double(std::max<std::size_t>(1, split.size()));
    for (std::size_t k = 0; k < best->segments.size(); ++k) {
        const int index = best->segments[k];
        if (index >= 0) {
            const Segment& s = split[std::size_t(index)];
            p.marks.push_back(mark(s.start - 0.5, s.end - 0.5));
            continue;
        }
        // A band that did not show: between the last one seen and the
        // body's end on that side.
        const bool forward = best->segments.front() < best->segments[k - 1];
        const Segment& last = split[std::size_t(best->segments[k - 1])];
        const double centre = forward ? (last.end + a.strip.bodyEnd) / 2 - 0.5
                                      : (last.start + a.strip.bodyStart) / 2 - 0.5;
        p.marks.push_back(mark(centre - width / 2, centre + width / 2));
    }
    return p;
}

// Whether a point lies within a body's rectangle.
bool insideOf(cv::Point2f p, const Body& body)
{
    const cv::Point2f d = p - body.centre;
    return std::abs(d.dot(body.axis)) < 0.5f * body.length
        && std::abs(d.x * body.axis.y - d.y * body.axis.x) < 0.5f * body.width;
}

// Whether two bodies are one part seen twice: the centre of each within
// the other's length.
bool samePart(const Body& x, const Body& y)
{
    const cv::Point2f d = x.centre - y.centre;
    const float along = std::abs(d.dot(x.axis));
    const float across = std::abs(d.x * x.axis.y - d.y * x.axis.x);
    return along < 0.5f * std::max(x.length, y.length) && across < std::max(x.width, y.width);
}

// Whether a body is a band of a part found as a body of its own: across
// the part (or the frame taken as a crop of one) and inside it, as long as
// the part is wide and far narrower than the part is long.
bool bandAcross(const Body& band, const Body& part)
{
    return !band.wholeFrame && std::abs(part.axis.dot(band.axis)) < 0.5f
        && band.length > 0.5f * part.width && band.length < 1.3f * part.width
        && band.width < 0.3f * part.length && insideOf(band.centre, part);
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

    // Each body measured again; what is as thin as a lead or a mat's line
    // is none, and one found twice, once grown a little past the other, is
    // read once, as the longer: the shorter may have lost an end band.
    std::vector<Body> distinct;
    for (const Body& found : bodies) {
        Body body = refineBody(rgb, found);
        if (!body.wholeFrame && body.length > MaxAspect * body.width)
            continue;
        const auto twice = std::find_if(distinct.begin(), distinct.end(), [&](const Body& b) {
            return !b.wholeFrame && !body.wholeFrame && samePart(b, body)
                && std::abs(b.axis.dot(body.axis)) > 0.97f
                && std::max(b.length, body.length) < 1.3f * std::min(b.length, body.length)
                && std::max(b.width, body.width) < 1.3f * std::min(b.width, body.width);
        });
        if (twice == distinct.end())
            distinct.push_back(std::move(body));
        else if (body.length > twice->length)
            *twice = std::move(body);
    }

    std::vector<Attempt> attempts;
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        const double base = 0.2 + 0.7 * double(i) / double(distinct.size());
        const double share = 0.7 / double(distinct.size());
        Attempt a;
        a.body = distinct[i];
        if (!stage(Stage::Straightening, base))
            return declined(Failure::Cancelled);
        a.strip = straighten(rgb, a.body);
        if (!stage(Stage::Profiling, base + share * 0.3))
            return declined(Failure::Cancelled);
        Profile profile = takeProfile(a.strip, rgb, a.body);
        bool scored = false;
        if (profile.otherKind >= 0) {
            // The body's colour is nearly as near another paint: the light
            // may have made one look like the other. It is the one under
            // whose balance the bands' colours fit paints the better, so
            // long as they read at all under the nearer one's.
            Strip otherStrip = a.strip; // balanced anew: only its Lab changes
            Profile other = takeProfile(otherStrip, rgb, a.body, profile.otherKind);
            a.splits = splitBands(profile);
            a.readings = scoreReadings(a.splits, profile);
            std::vector<Split> otherSplits = splitBands(other);
            std::vector<ScoredReading> otherReadings = scoreReadings(otherSplits, other);
            auto fit = [](const std::vector<ScoredReading>& readings) {
                return readings.empty() ? -std::numeric_limits<double>::infinity()
                                        : readings.front().bandFit;
            };
            if (!a.readings.empty() && fit(otherReadings) > fit(a.readings)) {
                profile = std::move(other);
                a.strip = std::move(otherStrip);
                a.splits = std::move(otherSplits);
                a.readings = std::move(otherReadings);
            }
            scored = true;
        }
        if (!stage(Stage::Classifying, base + share * 0.6))
            return declined(Failure::Cancelled);
        // What looks like the background it lies on is no part (a fibre, a
        // lead's glint, a fold of the cloth), nor what is as red as a band.
        if (profile.backgroundContrast && *profile.backgroundContrast < MinBodyContrast)
            continue;
        if (!a.body.wholeFrame && profile.body[1] > MaxBodyRedness
            && profile.body[2] > -0.8f * profile.body[1])
            continue;
        if (!scored)
            a.splits = splitBands(profile);
        if (!a.body.wholeFrame)
            std::tie(a.cutAtStart, a.cutAtEnd) = runsOff(rgb, a.strip, profile, a.splits);
        if (!stage(Stage::Scoring, base + share * 0.8))
            return declined(Failure::Cancelled);
        if (!scored)
            a.readings = scoreReadings(a.splits, profile);
        attempts.push_back(std::move(a));
    }
    if (!stage(Stage::Scoring, 1.0))
        return declined(Failure::Cancelled);

    struct Read {
        PartReading part;
        const Attempt* attempt;
    };
    std::vector<Read> read;
    // A part cut off by the frame is not guessed at, but where the cut
    // end is its first band's and a metal tolerance band shows at the
    // other: no four-band part has a band before its first.
    bool cutOff = false;
    for (const Attempt& a : attempts) {
        if (a.readings.empty())
            continue;
        PartReading part = summarise(a);
        if (a.cutAtStart || a.cutAtEnd) {
            const auto& segments
                = std::find_if(a.readings.begin(), a.readings.end(), [&](const ScoredReading& r) {
                      return r.candidate.bands == part.reading.bands;
                  })->segments;
            const bool forward = segments.front() < segments.back();
            const bool headOnly
                = forward ? a.cutAtStart && !a.cutAtEnd : a.cutAtEnd && !a.cutAtStart;
            const ColourIndex tolerance = part.reading.bands.back();
            const bool complete = headOnly && part.reading.kind == MarkingKind::R4
                && (tolerance == Gold || tolerance == Silver);
            if (!complete) {
                cutOff = true;
                continue;
            }
        }
        read.push_back({std::move(part), &a});
    }
    // A band can stand out from the body as a body of its own: it is no
    // part, whether or not the part around it read.
    std::erase_if(read, [&](const Read& r) {
        return std::any_of(attempts.begin(), attempts.end(), [&](const Attempt& a) {
            return &a != r.attempt && bandAcross(r.attempt->body, a.body);
        });
    });
    // The frame read as a crop of one part with its tolerance band, at
    // least this surely.
    auto cropReading = [](const Read& r, double least) {
        return r.attempt->body.wholeFrame && r.part.valueConfidence >= least
            && r.part.reading.kind != MarkingKind::R3;
    };
    // Where the frame reads surely as a crop of one part, a body inside it
    // far shorter than the crop is high is a speck or a band on that part,
    // not a part of its own.
    const auto sureCrop = std::find_if(
        read.begin(), read.end(), [&](const Read& r) { return cropReading(r, SureCrop); });
    if (sureCrop != read.end()) {
        const float height = sureCrop->attempt->body.width;
        std::erase_if(read, [&](const Read& r) {
            return !r.attempt->body.wholeFrame && r.attempt->body.length < SpeckInCrop * height;
        });
    }
    // A body found inside the frame is the part; the frame taken as a crop
    // of one only where none was.
    const bool inside = std::any_of(read.begin(), read.end(), [](const Read& r) {
        return !r.attempt->body.wholeFrame && r.part.valueConfidence >= MinValueConfidence;
    });
    // The thickest bodies first, then the surest: a lead's tip or a shadow
    // beside a part can read as surely as the part, never as thick. The
    // frame is as thick as the photo is high: where a body inside it is the
    // part, it says nothing of how thick a part is.
    float widest = 0;
    for (const Read& r : read)
        if (r.part.valueConfidence >= MinValueConfidence && !(inside && r.attempt->body.wholeFrame))
            widest = std::max(widest, r.attempt->body.width);
    std::stable_sort(read.begin(), read.end(), [&](const Read& x, const Read& y) {
        const bool thickX = x.attempt->body.width >= ThinPart * widest,
                   thickY = y.attempt->body.width >= ThinPart * widest;
        if (thickX != thickY)
            return thickX;
        return x.part.valueConfidence > y.part.valueConfidence;
    });
    // A body found inside a crop may be only the stretch of the part its
    // value bands lie on: where the frame read the same value with the
    // tolerance band beside it, the frame's is the part's whole reading.
    const Read* frame = nullptr;
    for (const Read& r : read)
        if (cropReading(r, MinValueConfidence)
            && (!frame || frame->part.valueConfidence < r.part.valueConfidence))
            frame = &r;
    // Or a stretch of it in its frame's direction whose bands, one after
    // another, are some of the frame's: a pale band at either end left out.
    auto stretchOf = [](const Read& found, const Read& frame) {
        const auto& inner = found.part.reading.bands;
        const auto& whole = frame.part.reading.bands;
        if (inner.size() >= whole.size()
            || std::abs(found.attempt->body.axis.dot(frame.attempt->body.axis)) < StretchAlong)
            return false;
        const auto inWhole = [&](auto first, auto last) {
            return std::search(whole.begin(), whole.end(), first, last) != whole.end();
        };
        return inWhole(inner.begin(), inner.end()) || inWhole(inner.rbegin(), inner.rend());
    };
    std::vector<Read> parts;
    for (const Read& found : read) {
        if (found.part.valueConfidence < MinValueConfidence
            || (inside && found.attempt->body.wholeFrame))
            continue;
        const bool fragment = frame
            && ((found.part.reading.kind == MarkingKind::R3
                    && valueOf(found.part.reading) == valueOf(frame->part.reading))
                || stretchOf(found, *frame));
        const Read& r = fragment ? *frame : found;
        // One part seen twice, or a band taken for a body across a part
        // read already.
        const Body& b = r.attempt->body;
        const bool seen = std::any_of(parts.begin(), parts.end(), [&](const Read& p) {
            const Body& other = p.attempt->body;
            return samePart(other, b)
                || (other.length * other.width >= 1.8f * b.length * b.width
                    && std::abs(other.axis.dot(b.axis)) < 0.5f && insideOf(b.centre, other));
        });
        if (!seen)
            parts.push_back(r);
    }

    if (parts.empty()) {
        if (cutOff)
            return declined(Failure::CutOff);
        if (read.empty()) {
            Decline d = declined(Failure::BandsUnclear);
            if (!attempts.empty())
                d.outline = points(attempts.front().body.outline);
            return d;
        }
        Decline d = declined(Failure::Ambiguous);
        const Read& closest = read.front();
        d.candidates.push_back(closest.part.reading);
        for (const Candidate& c : closest.part.alternatives)
            if (d.candidates.size() < 3)
                d.candidates.push_back(c);
        d.outline = closest.part.outline;
        return d;
    }
    Proposal proposal;
    static_cast<PartReading&>(proposal) = std::move(parts.front().part);
    for (std::size_t i = 1; i < parts.size(); ++i)
        proposal.otherParts.push_back(std::move(parts[i].part));
    return proposal;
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
