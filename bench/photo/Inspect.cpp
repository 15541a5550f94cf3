// SPDX-License-Identifier: GPL-3.0-or-later
// What each stage of the reader made of one generated photo or a photo file:
//   photo_inspect SEED|FILE [OUT_PREFIX]
// prints the body found against the true one, the balanced body colour, the
// splits with each band's colour and likeliest names, and the best readings;
// with OUT_PREFIX writes the photo and the straightened strip as PNG, and
// the profile as text.
//   photo_inspect --survey FIRST_SEED COUNT
// tells for each photo not read right which stage went wrong.
//   photo_inspect --stats FIRST_SEED COUNT [BODY]
// measures the bands of each true colour; with BAND_DUMP=1 in the
// environment it prints every band measured too, a line each.
#include "Decode.h"
#include "Pipeline.h"
#include "SynthPhoto.h"

#include "ColourTables.h"

#include <opencv2/imgproc.hpp>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <numeric>
#include <span>
#include <string>

using namespace telvino;

namespace {

// How the bands of each true colour measure, over many photos: the numbers
// the colour prototypes are set from (on seeds the benchmark never uses).
int colourStatistics(std::uint64_t first, int count, int bodyFilter)
{
    // Running totals for one colour: the count, then sums and sums of squares of Lab and of log
    // sheen. Mean and spread follow from these at the end, so no single sample has to be kept.
    struct Sum {
        int n = 0;
        cv::Vec3d lab{0, 0, 0}, lab2{0, 0, 0};
        double sheen = 0, sheen2 = 0;
    };
    // Indexed by the colour number of the true band, the same number that indexes ColourNames.
    std::array<Sum, 12> sums;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        const synth::Photo p = synth::generate(first + std::uint64_t(i));
        const auto decoded
            = photo::decodeImage({reinterpret_cast<const std::uint8_t*>(p.bytes.constData()),
                std::size_t(p.bytes.size())});
        // A photo skipped here or further down still counts towards the total printed at the end,
        // but not towards the number measured.
        if (!decoded)
            continue;
        // The matrix is only a header over the decoded pixels and copies nothing, so decoded has
        // to outlive it. The cast is there because cv::Mat takes no const pointer.
        const cv::Mat rgb(decoded->height, decoded->width, CV_8UC3,
            const_cast<std::uint8_t*>(decoded->pixels.data()));
        const synth::Truth& t = p.truth;
        // A negative filter lets every body through.
        if (bodyFilter >= 0 && int(t.body) != bodyFilter)
            continue;
        // Corners 0 and 2 lie diagonally opposite, so halfway between them is the middle of the
        // body.
        const QPointF centre = (t.box[0] + t.box[2]) / 2;
        std::vector<photo::Body> bodies;
        // The list is filled completely before a pointer into it is taken below; a later push_back
        // could move the elements and leave that pointer dangling.
        for (const auto& found : photo::findBodies(rgb))
            bodies.push_back(photo::refineBody(rgb, found));
        const photo::Body* best = nullptr;
        // Larger than any distance within a photo, so the first body compared becomes the best so
        // far.
        double bestDistance = 1e18;
        for (const auto& b : bodies) {
            const double d = std::hypot(b.centre.x - centre.x(), b.centre.y - centre.y());
            if (d < bestDistance) {
                bestDistance = d;
                best = &b;
            }
        }
        // Only a body centred within a tenth of the true length counts as the true one: for a body
        // 200 pixels long, up to 20 pixels off. Anything further away would credit its colours to
        // the wrong bands.
        if (!best || bestDistance > 0.1 * t.bodyLength)
            continue;
        photo::Strip strip = photo::straighten(rgb, *best);
        const photo::Profile profile = photo::takeProfile(strip, rgb, *best);
        for (const auto& split : photo::splitBands(profile)) {
            // Segments are paired with true bands by position alone, which makes sense only when
            // there are as many of one as of the other.
            if (split.bands.size() != t.bands.size())
                continue;
            const auto& m = strip.toPhoto;
            // Maps the middle of a segment, on the strip's middle row, to photo coordinates
            // through the 2x3 affine matrix. A segment from 40 to 50 is taken at column 45.
            auto at = [&](const photo::Segment& s) {
                const double c = (s.start + s.end) / 2.0, r = strip.linear.rows / 2.0;
                return QPointF(
                    m(0, 0) * c + m(0, 1) * r + m(0, 2), m(1, 0) * c + m(1, 1) * r + m(1, 2));
            };
            // Both offsets start from the strip's first segment: a leads from the first true band,
            // b from the last. If the last is nearer, the strip runs against the reading order.
            const QPointF a = at(split.bands.front()) - t.bandCentres.front();
            const QPointF b = at(split.bands.front()) - t.bandCentres.back();
            const bool reversed = std::hypot(b.x(), b.y()) < std::hypot(a.x(), a.y());
            for (std::size_t k = 0; k < t.bands.size(); ++k) {
                // With four bands and a reversed strip, true band 0 takes segment 3, band 1
                // segment 2, and so on.
                const auto& s = split.bands[reversed ? t.bands.size() - 1 - k : k];
                Sum& sum = sums[t.bands[k]];
                ++sum.n;
                for (int c = 0; c < 3; ++c) {
                    sum.lab[c] += s.lab[c];
                    sum.lab2[c] += double(s.lab[c]) * s.lab[c];
                }
                // Only the variable's presence is tested, whatever its value. The fields are seed,
                // body, place in the reading order, colour number, L, a, b and log sheen.
                if (std::getenv("BAND_DUMP"))
                    std::printf("band %llu %d %zu %d %.2f %.2f %.2f %.3f\n",
                        static_cast<unsigned long long>(first + std::uint64_t(i)), int(t.body), k,
                        int(t.bands[k]), s.lab[0], s.lab[1], s.lab[2], std::log(s.sheen));
                // Sheen is averaged as a logarithm so that ratios weigh alike: 0.5 and 2 average
                // to a log of 0, which is a sheen of 1.
                sum.sheen += std::log(s.sheen);
                sum.sheen2 += std::log(s.sheen) * std::log(s.sheen);
            }
            ++used;
            // The first split with the right number of bands is the one measured; going on would
            // count the same photo's bands several times.
            break;
        }
    }
    std::printf("%d photos of %d measured\n", used, count);
    for (int c = 0; c < 12; ++c) {
        const Sum& s = sums[std::size_t(c)];
        // A colour that no measured photo showed has nothing to divide by.
        if (s.n == 0)
            continue;
        cv::Vec3d mean = s.lab / s.n, sd;
        // The variance is the mean of the squares less the square of the mean: 50 and 54 give 2708
        // - 2704 = 4, a spread of 2. For nearly equal values rounding can push the difference
        // below zero, and the max keeps the root from becoming NaN.
        for (int k = 0; k < 3; ++k)
            sd[k] = std::sqrt(std::max(0.0, s.lab2[k] / s.n - mean[k] * mean[k]));
        const double sheen = s.sheen / s.n;
        // The name goes to %s through data(), so the entries of ColourNames must end in a null
        // character.
        std::printf(
            "%-12s %4d  L %5.1f ±%4.1f  a %5.1f ±%4.1f  b %5.1f ±%4.1f  log sheen %5.2f ±%4.2f\n",
            ColourNames[std::size_t(c)].data(), s.n, mean[0], sd[0], mean[1], sd[1], mean[2], sd[2],
            sheen, std::sqrt(std::max(0.0, s.sheen2 / s.n - sheen * sheen)));
    }
    return 0;
}

// Where each photo's reading goes wrong, stage by stage: the body found (or
// not) against the true one, whether some split puts a segment on each true
// band, whether the reading chosen is the one on that split, and the rank of
// each true colour there. One line per photo not read right, then counts.
int survey(std::uint64_t first, int count)
{
    // Keyed by the text of the cause; the map's order makes the closing counts come out
    // alphabetically.
    std::map<std::string, int> causes;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t seed = first + std::uint64_t(i);
        const synth::Photo p = synth::generate(seed);
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(p.bytes.constData()),
            std::size_t(p.bytes.size()));
        const auto decoded = photo::decodeImage(bytes);
        // Photos that do not decode get no line and no cause, so the counts can add up to less
        // than the number asked for.
        if (!decoded)
            continue;
        const cv::Mat rgb(decoded->height, decoded->width, CV_8UC3,
            const_cast<std::uint8_t*>(decoded->pixels.data()));
        const synth::Truth& t = p.truth;
        const photo::Outcome outcome = photo::readImage(rgb, {});
        // The bands must agree in number, order and colour, and the kind of part as well. The test
        // of outcome comes first because a declined photo has no reading to look at.
        const bool right
            = outcome && outcome->reading.bands == t.bands && outcome->reading.kind == t.kind;
        if (right) {
            ++causes["right"];
            continue;
        }
        const QPointF centre = (t.box[0] + t.box[2]) / 2;
        // line gathers what each stage gave, for every body tried; cause holds the verdict that is
        // counted at the end.
        std::string line, cause;
        bool bodyRight = false;
        // The outcome alone does not tell which stage failed, so the stages are run again here one
        // by one, on each body found.
        for (const auto& found : photo::findBodies(rgb)) {
            const photo::Body b = photo::refineBody(rgb, found);
            const double off = std::hypot(b.centre.x - centre.x(), b.centre.y - centre.y());
            // For unit axes the cross product is the sine of the angle between them. Dropping its
            // sign makes an axis pointing the opposite way count as aligned, as either end of the
            // body may come first.
            const double cross = std::abs(t.axis.x() * b.axis.y - t.axis.y() * b.axis.x);
            char text[160];
            // Rounding can carry the sine just over 1, where asin would return NaN, hence the min.
            // snprintf cuts a text that is too long instead of running past the buffer.
            std::snprintf(text, sizeof text, " body%s(off %.2f, %.1f°, length %.2f, width %.2f)",
                b.wholeFrame ? "[frame]" : "", off / t.bodyLength,
                std::asin(std::min(1.0, cross)) * 180 / std::numbers::pi, b.length / t.bodyLength,
                b.width / t.bodyWidth);
            line += text;
            // The limits are 6% of the length for the centre, 4 degrees for the axis and 12% for
            // the length. A true body of 200 pixels allows a centre less than 12 pixels off and a
            // length between 176 and 224. The width is printed but does not decide.
            const bool good = off < 0.06 * t.bodyLength
                && cross < std::sin(4 * std::numbers::pi / 180)
                && std::abs(b.length / t.bodyLength - 1) < 0.12;
            if (!good)
                continue;
            bodyRight = true;
            photo::Strip strip = photo::straighten(rgb, b);
            const photo::Profile profile = photo::takeProfile(strip, rgb, b);
            const auto splits = photo::splitBands(profile);
            // The true bands in strip columns.
            const cv::Matx23d& m = strip.toPhoto;
            // The determinant of the matrix's 2x2 part, needed to run the mapping backwards from
            // photo to strip.
            const double det = m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
            // Takes the shift off a photo point and solves for its column; the row is not needed.
            // With a plain scale of 2 the determinant is 4, and a point 10 pixels along lands at 2
            // * 10 / 4 = column 5.
            auto column = [&](QPointF q) {
                const double x = q.x() - m(0, 2), y = q.y() - m(1, 2);
                return (m(1, 1) * x - m(0, 1) * y) / det;
            };
            // How many photo pixels one strip column spans. At a scale of 2, a band 12 pixels wide
            // has a half width of 3 columns.
            const double scale = std::hypot(m(0, 0), m(1, 0));
            std::vector<double> at, half;
            for (std::size_t k = 0; k < t.bands.size(); ++k) {
                at.push_back(column(t.bandCentres[k]));
                half.push_back(0.5 * t.bandWidths[k] / scale);
            }
            // The columns are in the truth's reading order, so falling ones mean the strip runs
            // the other way. This needs at least one true band.
            const bool reversed = at.front() > at.back();
            // The first split that fits, or -1 while there is none.
            int matched = -1;
            for (std::size_t sIndex = 0; sIndex < splits.size(); ++sIndex) {
                const auto& bands = splits[sIndex].bands;
                if (bands.size() != t.bands.size())
                    continue;
                bool all = true;
                for (std::size_t k = 0; k < bands.size() && all; ++k) {
                    const std::size_t truthIndex = reversed ? bands.size() - 1 - k : k;
                    const double c = (bands[k].start + bands[k].end) / 2.0;
                    // A segment's middle has to fall within half the true band's width of its
                    // centre. The floor of 1.5 columns keeps very narrow bands from failing over a
                    // rounding of the edges.
                    all = std::abs(c - at[truthIndex]) < std::max(1.5, half[truthIndex]);
                }
                if (all) {
                    matched = int(sIndex);
                    break;
                }
            }
            std::snprintf(text, sizeof text, " kind %d, %zu splits, true at", profile.bodyKind,
                splits.size());
            line += text;
            for (double c : at) {
                std::snprintf(text, sizeof text, " %.0f", c);
                line += text;
            }
            std::snprintf(text, sizeof text, " in %d..%d;", profile.first, profile.last);
            line += text;
            for (const auto& split : splits) {
                line += " [";
                for (const auto& seg : split.bands) {
                    std::snprintf(text, sizeof text, " %d-%d", seg.start, seg.end);
                    line += text;
                }
                line += " ]";
            }
            // The search goes on with the next body, since another one that passes the limits may
            // still have the right split; its verdict then replaces this one.
            if (matched < 0) {
                cause = "split missing";
                continue;
            }
            const auto& bands = splits[std::size_t(matched)].bands;
            std::string ranks = " ranks";
            bool colours = true;
            for (std::size_t k = 0; k < bands.size(); ++k) {
                const std::size_t truthIndex = reversed ? bands.size() - 1 - k : k;
                const auto& ll = bands[k].logLikelihood[photo::AsBalanced];
                const photo::ColourIndex c = t.bands[truthIndex];
                // The rank is the number of colours scored strictly higher than the true one, so 0
                // means first and a tie does no harm. If the true colour has -3 and the others -2
                // and -5, its rank is 1.
                int rank = 0;
                for (double v : ll)
                    rank += v > ll[c];
                std::snprintf(text, sizeof text, " %s:%d(%.0f %.0f %.0f /%.2f)",
                    ColourNames[c].data(), rank, bands[k].lab[0], bands[k].lab[1], bands[k].lab[2],
                    bands[k].sheen);
                ranks += text;
                colours = colours && rank == 0;
            }
            line += ranks;
            // When each true colour came first on the right split, the loss happened later, in
            // scoring or choosing the readings; otherwise the colour measurement is to blame.
            cause = colours ? "colours first, reading not" : "colour not first";
            break;
        }
        // No body passed the limits, so the later stages were never tried and cause is still
        // empty.
        if (!bodyRight)
            cause = "body";
        // The ending tells a refusal from a wrong answer, which gives keys such as "body / wrong"
        // or "split missing / declined ambiguous".
        if (!outcome)
            cause += outcome.error().reason == photo::Failure::Ambiguous ? " / declined ambiguous"
                                                                         : " / declined other";
        else
            cause += " / wrong";
        ++causes[cause];
        std::string said = outcome ? "read" : "declined";
        if (outcome)
            for (auto c : outcome->reading.bands)
                said += std::string(" ") + ColourNames[c].data();
        std::printf("seed %llu %dx%d %s: true", static_cast<unsigned long long>(seed), rgb.cols,
            rgb.rows, cause.c_str());
        for (auto c : t.bands)
            std::printf(" %s", ColourNames[c].data());
        std::printf(", %s;%s\n", said.c_str(), line.c_str());
    }
    for (const auto& [cause, n] : causes)
        std::printf("%-40s %d\n", cause.c_str(), n);
    return 0;
}

// Every stage for one photo: the bodies found and measured again, the
// body's colour and kind, each split with its bands' colours and likeliest
// names, the best readings, and what the reader makes of the whole photo.
// With an output prefix: the photo with every body found drawn on it, each
// strip and its profile.
void inspect(const cv::Mat& rgb, const char* out)
{
    // The outlines go onto a converted copy, so the pixels that the later bodies and the full
    // reading work on stay untouched. Without a prefix it remains empty and is never drawn on.
    cv::Mat drawn;
    if (out)
        cv::cvtColor(rgb, drawn, cv::COLOR_RGB2BGR);
    // Counts from 1 and ties the printed text to the number in the file names and beside the
    // outline.
    int index = 0;
    for (const auto& found : photo::findBodies(rgb)) {
        const photo::Body body = photo::refineBody(rgb, found);
        ++index;
        std::printf("body %d found centre %.0f,%.0f length %.0f width %.0f axis %.2f,%.2f\n", index,
            found.centre.x, found.centre.y, found.length, found.width, found.axis.x, found.axis.y);
        std::printf("  measured centre %.0f,%.0f length %.0f width %.0f axis %.2f,%.2f%s\n",
            body.centre.x, body.centre.y, body.length, body.width, body.axis.x, body.axis.y,
            body.wholeFrame ? " (whole frame)" : "");
        photo::Strip strip = photo::straighten(rgb, body);
        const photo::Profile profile = photo::takeProfile(strip, rgb, body);
        std::printf("  body kind %d colour %.0f %.0f %.0f, columns %d..%d of %d\n",
            profile.bodyKind, profile.body[0], profile.body[1], profile.body[2], profile.first,
            profile.last, int(profile.lab.size()));
        if (profile.clipAt)
            std::printf("  saturated all over: balanced, the camera's channels saturate at %.3f "
                        "%.3f %.3f\n",
                (*profile.clipAt)[0], (*profile.clipAt)[1], (*profile.clipAt)[2]);
        const auto splits = photo::splitBands(profile);
        for (const auto& split : splits) {
            std::printf("  split of %zu (%.1f):\n", split.bands.size(), split.logPenalty);
            for (const auto& s : split.bands) {
                // Colour numbers sorted by falling likelihood, so the first three entries are the
                // likeliest names. The scores themselves stay in place and are looked up through
                // this order.
                std::array<int, 12> order;
                std::iota(order.begin(), order.end(), 0);
                const auto& ll = s.logLikelihood[photo::AsBalanced];
                std::sort(order.begin(), order.end(), [&](int a, int b) { return ll[a] > ll[b]; });
                std::printf(
                    "    %3d..%3d  Lab %3.0f %4.0f %4.0f  sheen %.2f  %s %.1f, %s %.1f, %s %.1f\n",
                    s.start, s.end, s.lab[0], s.lab[1], s.lab[2], s.sheen,
                    ColourNames[order[0]].data(), ll[order[0]], ColourNames[order[1]].data(),
                    ll[order[1]], ColourNames[order[2]].data(), ll[order[2]]);
            }
        }
        const auto readings = photo::scoreReadings(splits, profile);
        for (std::size_t i = 0; i < readings.size() && i < 6; ++i) {
            std::printf("  reading %.3f (log %.1f, colours %.1f, doubt %.2f, split %d):",
                readings[i].candidate.confidence, readings[i].logScore, readings[i].colourFit,
                readings[i].doubt, readings[i].split);
            for (auto c : readings[i].candidate.bands)
                std::printf(" %s", ColourNames[c].data());
            std::printf("\n");
        }
        // Everything below in this loop writes files or draws, and relies on out not being null.
        if (!out)
            continue;
        const std::string prefix = std::string(out) + "-" + std::to_string(index);
        cv::Mat strip8;
        cv::cvtColor(strip.lab, strip8, cv::COLOR_Lab2RGB);
        // Converting floating-point Lab gives RGB from 0 to 1, hence the factor 255; convertTo
        // clamps whatever falls outside the range of a byte.
        strip8.convertTo(strip8, CV_8UC3, 255);
        // Doubling without interpolation keeps each column a block of its own: column c of the
        // profile text is at pixels 2c and 2c + 1 of the picture.
        cv::resize(strip8, strip8, {}, 2, 2, cv::INTER_NEAREST);
        // QImage only wraps the matrix's memory here, so strip8 must live until save() returns.
        // The row step is passed because QImage otherwise expects rows padded to four bytes.
        QImage(strip8.data, strip8.cols, strip8.rows, int(strip8.step), QImage::Format_RGB888)
            .save(QString::fromStdString(prefix + "-strip.png"));
        // The profile column by column, to plot or read beside the strip.
        if (std::FILE* f = std::fopen((prefix + "-profile.txt").c_str(), "w")) {
            // One line per column: its number, L, a, b, sheen and glare.
            for (std::size_t c = 0; c < profile.lab.size(); ++c)
                std::fprintf(f, "%zu %.1f %.1f %.1f %.2f %.2f\n", c, profile.lab[c][0],
                    profile.lab[c][1], profile.lab[c][2], profile.sheen[c], profile.glare[c]);
            std::fclose(f);
        }
        std::vector<cv::Point> outline;
        const cv::Point2f n(-body.axis.y, body.axis.x);
        // Multiplying the side by a * b makes the corners follow each other round the rectangle:
        // (-,+), (-,-), (+,-), (+,+). With b alone the outline would cross itself like a bow tie.
        for (float a : {-1.f, 1.f})
            for (float b : {-1.f, 1.f})
                outline.push_back(cv::Point(body.centre + body.axis * (a * body.length / 2)
                    + n * (a * b * body.width / 2)));
        // One pixel for every 400 of the longer side, so that lines and numbers survive the
        // scaling down: a photo 4000 pixels wide gets lines of 10.
        const int thick = std::max(1, std::max(rgb.cols, rgb.rows) / 400);
        cv::polylines(drawn, outline, true, cv::Scalar(255, 0, 255), thick);
        cv::putText(drawn, std::to_string(index), outline[0], cv::FONT_HERSHEY_SIMPLEX, thick,
            cv::Scalar(255, 0, 255), thick);
    }
    // Runs the whole reader afresh on the photo, so what is printed here is its own answer,
    // independent of the loop above.
    const photo::Outcome outcome = photo::readImage(rgb, {});
    if (!outcome) {
        std::printf(
            "declined: %s\n", std::string(photo::failureText(outcome.error().reason)).c_str());
    } else {
        // The main part comes first, then the others. The pointers lead into outcome, which
        // outlives them.
        std::vector<const photo::PartReading*> parts{&*outcome};
        for (const auto& p : outcome->otherParts)
            parts.push_back(&p);
        for (const photo::PartReading* p : parts) {
            std::printf(
                "part: value %.3f reading %.3f:", p->valueConfidence, p->reading.confidence);
            for (std::size_t i = 0; i < p->reading.bands.size(); ++i) {
                std::printf(" %s", ColourNames[p->reading.bands[i]].data());
                const photo::BandConfidence& b = p->bands[i];
                // The runner-up is shown only for a band in doubt. It may be NoBand, which is no
                // index into ColourNames and so has to be tested before the lookup.
                if (photo::inDoubt(b))
                    std::printf("(%.2f, or %s %.2f)", b.confidence,
                        b.other == photo::NoBand ? "none" : ColourNames[b.other].data(),
                        b.otherConfidence);
            }
            std::printf("\n");
        }
    }
    if (out) {
        cv::Mat rgbOut;
        // Back to the channel order that Format_RGB888 expects.
        cv::cvtColor(drawn, rgbOut, cv::COLOR_BGR2RGB);
        // The picture is fitted into 1000 by 1000 with its proportions kept: 4000x3000 becomes
        // 1000x750.
        QImage(rgbOut.data, rgbOut.cols, rgbOut.rows, int(rgbOut.step), QImage::Format_RGB888)
            .scaled(1000, 1000, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .save(QString::fromUtf8(out) + "-photo.png");
    }
}

} // namespace

// The two options are tried first; any other first argument is a seed or a photo file, and the
// second, if given, is the output prefix. Returns 2 without arguments and 1 when the photo cannot
// be read or decoded. A photo that the reader declines still returns 0, since showing that is part
// of the job.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    synth::keepFreedMemory();
    if (argc >= 4 && std::string_view(argv[1]) == "--survey")
        return survey(std::strtoull(argv[2], nullptr, 10), std::atoi(argv[3]));
    // Without BODY the filter is -1, which measures every body.
    if (argc >= 4 && std::string_view(argv[1]) == "--stats")
        return colourStatistics(std::strtoull(argv[2], nullptr, 10), std::atoi(argv[3]),
            argc > 4 ? std::atoi(argv[4]) : -1);
    const char* out = argc > 2 ? argv[2] : nullptr;
    char* end = nullptr;
    const std::uint64_t seed = std::strtoull(argv[1], &end, 10);
    // It is a seed only if strtoull used up the whole argument: "123" is one, while "12.jpg" stops
    // at the dot and is opened as a file. A file named by digits alone can be given as "./123".
    if (end == argv[1] || *end != '\0') {
        // A photo file.
        const auto bytes = photo::readWholeFile(argv[1]);
        // A failure to read is carried over into decoded, so the one check below reports both
        // kinds of error.
        const auto decoded = bytes ? photo::decodeImage(*bytes)
                                   : Expected<photo::RgbImage, photo::Decline>(bytes.error());
        if (!decoded) {
            std::fprintf(stderr, "%s: %s\n", argv[1],
                std::string(photo::failureText(decoded.error().reason)).c_str());
            return 1;
        }
        const cv::Mat rgb(decoded->height, decoded->width, CV_8UC3,
            const_cast<std::uint8_t*>(decoded->pixels.data()));
        std::printf("photo %dx%d\n", rgb.cols, rgb.rows);
        inspect(rgb, out);
        return 0;
    }
    const synth::Photo p = synth::generate(seed);
    const auto decoded = photo::decodeImage(
        {reinterpret_cast<const std::uint8_t*>(p.bytes.constData()), std::size_t(p.bytes.size())});
    if (!decoded)
        return 1;
    const cv::Mat rgb(decoded->height, decoded->width, CV_8UC3,
        const_cast<std::uint8_t*>(decoded->pixels.data()));
    // The truth is printed before the stages, in the same figures as the bodies found, so the two
    // can be compared line by line.
    const synth::Truth& t = p.truth;
    std::printf("photo %dx%d, true body centre %.0f,%.0f length %.0f width %.0f axis %.2f,%.2f\n",
        rgb.cols, rgb.rows, (t.box[0].x() + t.box[2].x()) / 2, (t.box[0].y() + t.box[2].y()) / 2,
        t.bodyLength, t.bodyWidth, t.axis.x(), t.axis.y());
    std::printf("true bands:");
    for (auto c : t.bands)
        std::printf(" %s", ColourNames[c].data());
    std::printf("\n");
    inspect(rgb, out);
    return 0;
}
