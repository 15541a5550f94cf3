// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's promises to what is measured with it: the classic style
// draws the photos it always drew, a scene's photo is its seed's, and a
// scene's truth says where each part lies, keeps their bodies apart and says
// which bands of a part the frame cuts off; the sorting machine's panel and
// LEDs and the dome set's frame are as those sets are.
#include "SynthPhoto.h"

#include "ColourTables.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <QImage>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>

using namespace telvino;
using synth::Scene;

namespace {

using rows::PrintTo;

// FNV-1a over the photo's pixels, row by row, and the truth as described.
// The pixels, not the file: the file's bytes are libjpeg's and zlib's, the
// pixels are the generator's own.
std::uint64_t checksum(const synth::Photo& photo)
{
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&](const unsigned char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    const QImage& image = photo.image;
    for (int y = 0; y < image.height(); ++y)
        add(image.constScanLine(y), std::size_t(image.width()) * 3);
    const std::string facts = synth::describe(photo.truth);
    add(reinterpret_cast<const unsigned char*>(facts.data()), facts.size());
    return h;
}

// --- the classic style ----------------------------------------------------

// Recorded when the scenes were added, from photos compared byte for byte
// with the generator before them over 300 seeds: scenes and crops, JPEG
// and PNG, small enough to draw quickly.
struct ClassicRow {
    const char* name;
    std::uint64_t seed;
    int width, height;
    std::uint64_t checksum;
};

class ClassicStyleTest : public ::testing::TestWithParam<ClassicRow> { };

TEST_P(ClassicStyleTest, a_seed_gives_the_photo_it_always_gave)
{
    const ClassicRow& row = GetParam();
    const synth::Photo photo = synth::generate(row.seed);
    EXPECT_EQ(photo.image.width(), row.width);
    EXPECT_EQ(photo.image.height(), row.height);
    EXPECT_EQ(checksum(photo), row.checksum) << synth::describe(photo.truth);
    EXPECT_FALSE(photo.truth.scene);
    ASSERT_EQ(photo.truth.parts.size(), 1u);
    EXPECT_EQ(photo.truth.parts[0].bands, photo.truth.bands);
}

const ClassicRow classicRows[] = {
    {"scene_640x480", 10, 640, 480, 13406655729843014886ull},
    {"crop_438x168", 38, 438, 168, 2784248486298252754ull},
    {"crop_upright", 47, 234, 503, 13325330158449443330ull},
    {"crop_511x191", 61, 511, 191, 3195785719938261471ull},
    {"crop_159x380", 89, 159, 380, 2469134405560589431ull},
};

INSTANTIATE_TEST_SUITE_P(Synth, ClassicStyleTest, ::testing::ValuesIn(classicRows), RowName());

// --- a scene's photo is its seed's ------------------------------------------

struct SceneRow {
    const char* name;
    Scene scene;
    std::uint64_t seed; // one that draws a frame of a modest size
};

class SceneSeedTest : public ::testing::TestWithParam<SceneRow> { };

TEST_P(SceneSeedTest, a_seed_gives_one_photo_and_the_next_seed_other_parts)
{
    const SceneRow& row = GetParam();
    synth::Overrides o;
    o.scene = row.scene;
    const synth::Photo a = synth::generate(row.seed, o), b = synth::generate(row.seed, o);
    ASSERT_FALSE(a.bytes.isEmpty());
    EXPECT_EQ(a.bytes, b.bytes);
    EXPECT_EQ(synth::describe(a.truth), synth::describe(b.truth));
    EXPECT_EQ(synth::describe(synth::layout(row.seed, o)), synth::describe(a.truth))
        << "the layout alone is not the photo's truth";
    EXPECT_EQ(a.truth.width, a.image.width());
    EXPECT_EQ(a.truth.height, a.image.height());
    EXPECT_NE(synth::describe(synth::layout(row.seed + 1, o)), synth::describe(a.truth));
}

const SceneRow sceneRows[] = {
    {"dome", Scene::Dome, 1},
    {"phone", Scene::PhoneCrop, 5},
    {"sorter", Scene::Sorter, 1},
    {"bench", Scene::Bench, 4},
    {"small", Scene::Small, 4},
};

INSTANTIATE_TEST_SUITE_P(Synth, SceneSeedTest, ::testing::ValuesIn(sceneRows), RowName());

// --- where the parts lie ----------------------------------------------------

using Box = std::array<QPointF, 4>;

// Two rotated rectangles overlap unless an edge of one separates them.
bool overlap(const Box& a, const Box& b)
{
    for (const Box* box : {&a, &b})
        for (int i = 0; i < 2; ++i) {
            const QPointF edge = (*box)[std::size_t(i + 1)] - (*box)[std::size_t(i)];
            const QPointF normal(-edge.y(), edge.x());
            auto range = [&](const Box& r) {
                double lo = 1e18, hi = -1e18;
                for (const QPointF& p : r) {
                    const double d = p.x() * normal.x() + p.y() * normal.y();
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
                return std::pair(lo, hi);
            };
            const auto [alo, ahi] = range(a);
            const auto [blo, bhi] = range(b);
            if (ahi < blo || bhi < alo)
                return false;
        }
    return true;
}

bool inside(const synth::Truth& t, QPointF p, double margin = 0)
{
    return p.x() >= margin && p.y() >= margin && p.x() <= t.width - margin
        && p.y() <= t.height - margin;
}

synth::Truth benchLayout(std::uint64_t seed)
{
    synth::Overrides o;
    o.scene = Scene::Bench;
    return synth::layout(seed, o);
}

TEST(SceneLayoutTest, parts_on_a_bench_never_overlap_each_others_bodies)
{
    int severalParts = 0;
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        const synth::Truth t = benchLayout(seed);
        ASSERT_GE(t.parts.size(), 1u);
        ASSERT_LE(t.parts.size(), 8u);
        severalParts += t.parts.size() > 1;
        // The one a person means is whole in the frame.
        EXPECT_FALSE(t.parts[0].cutOff) << "seed " << seed;
        for (std::size_t i = 0; i < t.parts.size(); ++i)
            for (std::size_t j = i + 1; j < t.parts.size(); ++j)
                EXPECT_FALSE(overlap(t.parts[i].box, t.parts[j].box))
                    << "seed " << seed << ": parts " << i + 1 << " and " << j + 1;
    }
    EXPECT_GT(severalParts, 380);
}

TEST(SceneLayoutTest, a_cut_off_part_says_which_bands_the_frame_still_holds)
{
    int cut = 0, partly = 0;
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        const synth::Truth t = benchLayout(seed);
        for (std::size_t k = 0; k < t.parts.size(); ++k) {
            const synth::PartTruth& p = t.parts[k];
            const bool whole
                = std::all_of(p.box.begin(), p.box.end(), [&](QPointF c) { return inside(t, c); });
            ASSERT_EQ(p.cutOff, !whole) << "seed " << seed << " part " << k + 1;
            ASSERT_EQ(p.bandInFrame.size(), p.bands.size());
            if (!p.cutOff) {
                EXPECT_TRUE(std::all_of(
                    p.bandInFrame.begin(), p.bandInFrame.end(), [](bool in) { return in; }));
                continue;
            }
            ++cut;
            // A band is in the frame when its width across the body is, a
            // pixel to spare; the body there is no narrower than three
            // quarters of its caps' width, nor wider than them.
            const QPointF across = (p.box[3] - p.box[0]) / 2;
            for (std::size_t b = 0; b < p.bands.size(); ++b) {
                const QPointF along = p.axis * (p.bandWidths[b] / 2);
                const QPointF c = p.bandCentres[b];
                auto held = [&](double share) {
                    const QPointF a = across * share;
                    return inside(t, c + along + a, 1) && inside(t, c + along - a, 1)
                        && inside(t, c - along + a, 1) && inside(t, c - along - a, 1);
                };
                if (p.bandInFrame[b])
                    EXPECT_TRUE(held(0.75)) << "seed " << seed << " part " << k + 1 << " band "
                                            << b + 1 << " is said to be in the frame";
                else
                    EXPECT_FALSE(held(1.0)) << "seed " << seed << " part " << k + 1 << " band "
                                            << b + 1 << " is said to be cut off";
            }
            // The frame cuts a part at one end: the bands it holds are one run.
            const auto first = std::find(p.bandInFrame.begin(), p.bandInFrame.end(), true);
            const auto last = std::find(first, p.bandInFrame.end(), false);
            EXPECT_TRUE(std::find(last, p.bandInFrame.end(), true) == p.bandInFrame.end())
                << "seed " << seed << " part " << k + 1;
            partly += first != p.bandInFrame.end()
                && (first != p.bandInFrame.begin() || last != p.bandInFrame.end());
        }
    }
    EXPECT_GT(cut, 100);
    EXPECT_GT(partly, 20) << "no part cut through its bands";
}

TEST(SceneLayoutTest, a_description_names_every_part_and_what_the_frame_cuts)
{
    const std::string classic = synth::describe(synth::generate(10).truth);
    EXPECT_EQ(std::count(classic.begin(), classic.end(), '\n'), 3) << classic;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        const synth::Truth t = benchLayout(seed);
        const std::string text = synth::describe(t);
        std::istringstream lines(text);
        std::string line;
        std::vector<std::string> parts;
        while (std::getline(lines, line))
            if (line.rfind("part ", 0) == 0)
                parts.push_back(line);
        ASSERT_EQ(parts.size(), t.parts.size()) << text;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            EXPECT_EQ(parts[k].rfind("part " + std::to_string(k + 1) + " ", 0), 0u) << parts[k];
            EXPECT_EQ(parts[k].find("cut off") != std::string::npos, t.parts[k].cutOff) << parts[k];
        }
    }
}

TEST(SceneLayoutTest, a_scene_heeds_the_first_parts_marking_and_the_ground)
{
    const std::vector<photo::ColourIndex> bands = {1, 0, 0, 2, 1}; // 10 kΩ ±1 %, five bands
    for (Scene scene : {Scene::PhoneCrop, Scene::Bench, Scene::Small}) {
        synth::Overrides o;
        o.scene = scene;
        o.bands = bands;
        o.body = synth::BodyPaint::DarkBlue;
        o.background = synth::Background::Perfboard;
        const synth::Truth t = synth::layout(3, o);
        EXPECT_EQ(t.bands, bands) << synth::sceneName(scene);
        EXPECT_EQ(t.kind, photo::MarkingKind::R5);
        EXPECT_EQ(t.parts.front().bands, bands);
        EXPECT_EQ(t.body, synth::BodyPaint::DarkBlue);
        EXPECT_EQ(t.background, synth::Background::Perfboard);
    }
}

// --- the sets the reader is judged on ---------------------------------------

TEST(DomeSceneTest, one_small_four_band_carbon_part_on_white_paper_in_full_hd)
{
    // The frame's size from the layout: SceneSeedTest checks that it is the
    // drawn photo's.
    synth::Overrides o;
    o.scene = Scene::Dome;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        const synth::Truth t = synth::layout(seed, o);
        EXPECT_EQ(t.width, 1920);
        EXPECT_EQ(t.height, 1080);
        ASSERT_EQ(t.parts.size(), 1u) << "seed " << seed;
        EXPECT_EQ(t.kind, photo::MarkingKind::R4);
        EXPECT_EQ(t.body, synth::BodyPaint::Beige);
        EXPECT_EQ(t.background, synth::Background::Paper);
        EXPECT_FALSE(t.parts[0].cutOff);
        // Small in the frame.
        EXPECT_LE(t.bodyLength, 0.15 * 1920) << "seed " << seed;
        EXPECT_GE(t.bodyLength, 0.04 * 1920) << "seed " << seed;
    }
}

// The sorting machine's frame: a pale blue-white panel round the part, and
// two LEDs over it, each a round clipped blob.
class SorterSceneTest : public ::testing::TestWithParam<std::uint64_t> { };

TEST_P(SorterSceneTest, a_backlit_pale_blue_white_panel_with_two_led_spots)
{
    synth::Overrides o;
    o.scene = Scene::Sorter;
    o.fileType = synth::FileType::Png;
    const synth::Photo photo = synth::generate(GetParam(), o);
    const QImage& image = photo.image;
    ASSERT_EQ(image.width(), 640);
    ASSERT_EQ(image.height(), 480);
    const cv::Mat rgb(image.height(), image.width(), CV_8UC3, const_cast<uchar*>(image.constBits()),
        std::size_t(image.bytesPerLine()));

    // The panel: the frame's border, away from the LEDs' glow.
    std::vector<int> ch[3];
    for (int y = 0; y < rgb.rows; y += 4)
        for (int x = 0; x < rgb.cols; x += 4)
            if (x < 16 || y < 16 || x >= rgb.cols - 16 || y >= rgb.rows - 16) {
                const cv::Vec3b v = rgb.at<cv::Vec3b>(y, x);
                for (int c = 0; c < 3; ++c)
                    ch[c].push_back(v[c]);
            }
    int median[3];
    for (int c = 0; c < 3; ++c) {
        std::nth_element(ch[c].begin(), ch[c].begin() + long(ch[c].size() / 2), ch[c].end());
        median[c] = ch[c][ch[c].size() / 2];
    }
    EXPECT_GE(median[0], 185) << "the panel is not pale";
    EXPECT_GE(median[2], median[0]) << "the panel is not blue-white";
    EXPECT_LE(median[2] - median[0], 40) << "the panel is blue, not blue-white";

    // The LEDs: clipped blobs, round and large, away from the part.
    // A lead's glare may run into a spot: a thin line, opened away.
    cv::Mat clipped;
    cv::inRange(rgb, cv::Scalar(250, 250, 250), cv::Scalar(255, 255, 255), clipped);
    cv::morphologyEx(
        clipped, clipped, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {7, 7}));
    cv::Mat labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(clipped, labels, stats, centroids);
    int spots = 0;
    for (int i = 1; i < n; ++i) {
        const int w = stats.at<int>(i, cv::CC_STAT_WIDTH), h = stats.at<int>(i, cv::CC_STAT_HEIGHT);
        const int area = stats.at<int>(i, cv::CC_STAT_AREA);
        spots += area >= 80 && area >= 0.5 * w * h && std::max(w, h) <= 2 * std::min(w, h);
    }
    EXPECT_EQ(spots, 2);
}

INSTANTIATE_TEST_SUITE_P(Synth, SorterSceneTest, ::testing::Values(1, 2, 3, 4));

} // namespace
