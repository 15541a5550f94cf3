// SPDX-License-Identifier: GPL-3.0-or-later
// What each stage of the reader made of one generated photo:
//   photo_inspect SEED [OUT_PREFIX]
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
    struct Sum {
        int n = 0;
        cv::Vec3d lab{0, 0, 0}, lab2{0, 0, 0};
        double sheen = 0, sheen2 = 0;
    };
    std::array<Sum, 12> sums;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        const synth::Photo p = synth::generate(first + std::uint64_t(i));
        const auto decoded
            = photo::decodeImage({reinterpret_cast<const std::uint8_t*>(p.bytes.constData()),
                std::size_t(p.bytes.size())});
        if (!decoded)
            continue;
        const cv::Mat rgb(decoded->height, decoded->width, CV_8UC3,
            const_cast<std::uint8_t*>(decoded->pixels.data()));
        const synth::Truth& t = p.truth;
        if (bodyFilter >= 0 && int(t.body) != bodyFilter)
            continue;
        const QPointF centre = (t.box[0] + t.box[2]) / 2;
        std::vector<photo::Body> bodies;
        for (const auto& found : photo::findBodies(rgb))
            bodies.push_back(photo::refineBody(rgb, found));
        const photo::Body* best = nullptr;
        double bestDistance = 1e18;
        for (const auto& b : bodies) {
            const double d = std::hypot(b.centre.x - centre.x(), b.centre.y - centre.y());
            if (d < bestDistance) {
                bestDistance = d;
                best = &b;
            }
        }
        if (!best || bestDistance > 0.1 * t.bodyLength)
            continue;
        photo::Strip strip = photo::straighten(rgb, *best);
        const photo::Profile profile = photo::takeProfile(strip, rgb, *best);
        for (const auto& split : photo::splitBands(profile)) {
            if (split.bands.size() != t.bands.size())
                continue;
            const auto& m = strip.toPhoto;
            auto at = [&](const photo::Segment& s) {
                const double c = (s.start + s.end) / 2.0, r = strip.linear.rows / 2.0;
                return QPointF(
                    m(0, 0) * c + m(0, 1) * r + m(0, 2), m(1, 0) * c + m(1, 1) * r + m(1, 2));
            };
            const QPointF a = at(split.bands.front()) - t.bandCentres.front();
            const QPointF b = at(split.bands.front()) - t.bandCentres.back();
            const bool reversed = std::hypot(b.x(), b.y()) < std::hypot(a.x(), a.y());
            for (std::size_t k = 0; k < t.bands.size(); ++k) {
                const auto& s = split.bands[reversed ? t.bands.size() - 1 - k : k];
                Sum& sum = sums[t.bands[k]];
                ++sum.n;
                for (int c = 0; c < 3; ++c) {
                    sum.lab[c] += s.lab[c];
                    sum.lab2[c] += double(s.lab[c]) * s.lab[c];
                }
                if (std::getenv("BAND_DUMP"))
                    std::printf("band %llu %d %zu %d %.2f %.2f %.2f %.3f\n",
                        static_cast<unsigned long long>(first + std::uint64_t(i)), int(t.body), k,
                        int(t.bands[k]), s.lab[0], s.lab[1], s.lab[2], std::log(s.sheen));
                sum.sheen += std::log(s.sheen);
                sum.sheen2 += std::log(s.sheen) * std::log(s.sheen);
            }
            ++used;
            break;
        }
    }
    std::printf("%d photos of %d measured\n", used, count);
    for (int c = 0; c < 12; ++c) {
        const Sum& s = sums[std::size_t(c)];
        if (s.n == 0)
            continue;
        cv::Vec3d mean = s.lab / s.n, sd;
        for (int k = 0; k < 3; ++k)
            sd[k] = std::sqrt(std::max(0.0, s.lab2[k] / s.n - mean[k] * mean[k]));
        const double sheen = s.sheen / s.n;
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
    std::map<std::string, int> causes;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t seed = first + std::uint64_t(i);
        const synth::Photo p = synth::generate(seed);
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(p.bytes.constData()),
            std::size_t(p.bytes.size()));
        const auto decoded = photo::decodeImage(bytes);
        if (!decoded)
            continue;
        const cv::Mat rgb(decoded->height, decoded->width, CV_8UC3,
            const_cast<std::uint8_t*>(decoded->pixels.data()));
        const synth::Truth& t = p.truth;
        const photo::Outcome outcome = photo::readImage(rgb, {});
        const bool right
            = outcome && outcome->reading.bands == t.bands && outcome->reading.kind == t.kind;
        if (right) {
            ++causes["right"];
            continue;
        }
        const QPointF centre = (t.box[0] + t.box[2]) / 2;
        std::string line, cause;
        bool bodyRight = false;
        for (const auto& found : photo::findBodies(rgb)) {
            const photo::Body b = photo::refineBody(rgb, found);
            const double off = std::hypot(b.centre.x - centre.x(), b.centre.y - centre.y());
            const double cross = std::abs(t.axis.x() * b.axis.y - t.axis.y() * b.axis.x);
            char text[160];
            std::snprintf(text, sizeof text, " body%s(off %.2f, %.1f°, length %.2f, width %.2f)",
                b.wholeFrame ? "[frame]" : "", off / t.bodyLength,
                std::asin(std::min(1.0, cross)) * 180 / std::numbers::pi, b.length / t.bodyLength,
                b.width / t.bodyWidth);
            line += text;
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
            const double det = m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
            auto column = [&](QPointF q) {
                const double x = q.x() - m(0, 2), y = q.y() - m(1, 2);
                return (m(1, 1) * x - m(0, 1) * y) / det;
            };
            const double scale = std::hypot(m(0, 0), m(1, 0));
            std::vector<double> at, half;
            for (std::size_t k = 0; k < t.bands.size(); ++k) {
                at.push_back(column(t.bandCentres[k]));
                half.push_back(0.5 * t.bandWidths[k] / scale);
            }
            const bool reversed = at.front() > at.back();
            int matched = -1;
            for (std::size_t sIndex = 0; sIndex < splits.size(); ++sIndex) {
                const auto& bands = splits[sIndex].bands;
                if (bands.size() != t.bands.size())
                    continue;
                bool all = true;
                for (std::size_t k = 0; k < bands.size() && all; ++k) {
                    const std::size_t truthIndex = reversed ? bands.size() - 1 - k : k;
                    const double c = (bands[k].start + bands[k].end) / 2.0;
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
            cause = colours ? "colours first, reading not" : "colour not first";
            break;
        }
        if (!bodyRight)
            cause = "body";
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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    synth::keepFreedMemory();
    if (argc >= 4 && std::string_view(argv[1]) == "--survey")
        return survey(std::strtoull(argv[2], nullptr, 10), std::atoi(argv[3]));
    if (argc >= 4 && std::string_view(argv[1]) == "--stats")
        return colourStatistics(std::strtoull(argv[2], nullptr, 10), std::atoi(argv[3]),
            argc > 4 ? std::atoi(argv[4]) : -1);
    const synth::Photo p = synth::generate(std::strtoull(argv[1], nullptr, 10));
    const auto decoded = photo::decodeImage(
        {reinterpret_cast<const std::uint8_t*>(p.bytes.constData()), std::size_t(p.bytes.size())});
    if (!decoded)
        return 1;
    const cv::Mat rgb(decoded->height, decoded->width, CV_8UC3,
        const_cast<std::uint8_t*>(decoded->pixels.data()));
    const synth::Truth& t = p.truth;
    std::printf("photo %dx%d, true body centre %.0f,%.0f length %.0f width %.0f axis %.2f,%.2f\n",
        rgb.cols, rgb.rows, (t.box[0].x() + t.box[2].x()) / 2, (t.box[0].y() + t.box[2].y()) / 2,
        t.bodyLength, t.bodyWidth, t.axis.x(), t.axis.y());
    std::printf("true bands:");
    for (auto c : t.bands)
        std::printf(" %s", ColourNames[c].data());
    std::printf("\n");
    for (const auto& found : photo::findBodies(rgb)) {
        const photo::Body body = photo::refineBody(rgb, found);
        std::printf("found centre %.0f,%.0f length %.0f width %.0f axis %.2f,%.2f\n",
            found.centre.x, found.centre.y, found.length, found.width, found.axis.x, found.axis.y);
        std::printf("body centre %.0f,%.0f length %.0f width %.0f axis %.2f,%.2f%s\n",
            body.centre.x, body.centre.y, body.length, body.width, body.axis.x, body.axis.y,
            body.wholeFrame ? " (whole frame)" : "");
        photo::Strip strip = photo::straighten(rgb, body);
        const photo::Profile profile = photo::takeProfile(strip, rgb, body);
        std::printf("  body kind %d colour %.0f %.0f %.0f, columns %d..%d of %d\n",
            profile.bodyKind, profile.body[0], profile.body[1], profile.body[2], profile.first,
            profile.last, int(profile.lab.size()));
        const auto splits = photo::splitBands(profile);
        for (const auto& split : splits) {
            std::printf("  split of %zu (%.1f):\n", split.bands.size(), split.logPenalty);
            for (const auto& s : split.bands) {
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
        for (std::size_t i = 0; i < readings.size() && i < 4; ++i) {
            std::printf("  reading %.3f (log %.1f, doubt %.2f, split %d):",
                readings[i].candidate.confidence, readings[i].logScore, readings[i].doubt,
                readings[i].split);
            for (auto c : readings[i].candidate.bands)
                std::printf(" %s", ColourNames[c].data());
            std::printf("\n");
        }
        if (argc > 2) {
            cv::Mat out;
            cv::cvtColor(strip.lab, out, cv::COLOR_Lab2RGB);
            out.convertTo(out, CV_8UC3, 255);
            cv::resize(out, out, {}, 2, 2, cv::INTER_NEAREST);
            QImage(out.data, out.cols, out.rows, int(out.step), QImage::Format_RGB888)
                .save(QString::fromUtf8(argv[2])
                    + (body.wholeFrame ? "-strip-whole.png" : "-strip.png"));
            // The profile column by column, to plot or read beside the strip.
            const std::string name
                = std::string(argv[2]) + (body.wholeFrame ? "-profile-whole.txt" : "-profile.txt");
            if (std::FILE* f = std::fopen(name.c_str(), "w")) {
                for (std::size_t c = 0; c < profile.lab.size(); ++c)
                    std::fprintf(f, "%zu %.1f %.1f %.1f %.2f\n", c, profile.lab[c][0],
                        profile.lab[c][1], profile.lab[c][2], profile.sheen[c]);
                std::fclose(f);
            }
        }
    }
    if (argc > 2)
        p.image.scaled(800, 800, Qt::KeepAspectRatio)
            .save(QString::fromUtf8(argv[2]) + "-photo.png");
    return 0;
}
