// SPDX-License-Identifier: GPL-3.0-or-later
// The later stages on profiles and splits made by hand, where a photo could
// not pin the case down: which way a reading runs when the gaps do not say,
// how much a reading is trusted when a band may have gone unseen, and which
// stretches of the profile make one band.
#include "PhotoTestSupport.h"
#include "Pipeline.h"

#include "ColourTables.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

using namespace telvino;
using namespace telvino::photo;
using telvino::phototest::names;

namespace {

using rows::PrintTo;

ColourIndex colourIndex(std::string_view name)
{
    for (std::size_t i = 0; i < ColourNames.size(); ++i)
        if (ColourNames[i] == name)
            return ColourIndex(i);
    ADD_FAILURE() << "no colour " << name;
    return 0;
}

struct Band {
    int start, end;
    std::string_view colour;
};

// A split whose every band is certainly its colour, on a body of 200
// columns: what is left to decide is the geometry.
std::vector<Split> certainSplit(std::initializer_list<Band> bands)
{
    Split split;
    for (const Band& b : bands) {
        Segment s;
        s.start = b.start;
        s.end = b.end;
        for (auto& underLight : s.logLikelihood) {
            underLight.fill(-30);
            underLight[colourIndex(b.colour)] = 0;
        }
        split.bands.push_back(s);
    }
    return {split};
}

Profile plainBody()
{
    Profile p;
    p.first = 0;
    p.last = 200;
    return p;
}

struct DirectionRow {
    const char* name;
    std::vector<Split> splits;
    const char* expected;
};

// Evenly spaced bands, no wider gap before the tolerance band, and colours
// that give a real part either way (1 kΩ or 12 Ω, both ±1 %): only where the
// bands start tells the way. The last row reads the less common value of
// the two, so the prior alone would not pass it.
const DirectionRow directionRows[] = {
    {"bands_near_the_left_end_read_from_the_left",
        certainSplit({{10, 20, colour::Brown}, {30, 40, colour::Black}, {50, 60, colour::Red},
            {70, 80, colour::Brown}}),
        "Kahverengi Siyah Kırmızı Kahverengi"},
    {"bands_near_the_right_end_read_from_the_right",
        certainSplit({{120, 130, colour::Brown}, {140, 150, colour::Red}, {160, 170, colour::Black},
            {180, 190, colour::Brown}}),
        "Kahverengi Siyah Kırmızı Kahverengi"},
    {"the_end_outweighs_a_slightly_likelier_value",
        certainSplit({{10, 20, colour::Brown}, {30, 40, colour::Red}, {50, 60, colour::Black},
            {70, 80, colour::Brown}}),
        "Kahverengi Kırmızı Siyah Kahverengi"},
};

class DirectionFromEndsTest : public ::testing::TestWithParam<DirectionRow> { };

TEST_P(DirectionFromEndsTest, reads_from_the_end_the_bands_start_nearer)
{
    const auto readings = scoreReadings(GetParam().splits, plainBody());
    ASSERT_GE(readings.size(), 2u);
    EXPECT_EQ(names(readings[0].candidate.bands), GetParam().expected);
    EXPECT_GT(readings[0].candidate.confidence - readings[1].candidate.confidence, 0.6);
}

INSTANTIATE_TEST_SUITE_P(
    Score, DirectionFromEndsTest, ::testing::ValuesIn(directionRows), RowName());

struct GapRow {
    const char* name;
    std::vector<Split> splits;
    bool trusted; // confident enough to propose
};

// The reader declines below a margin of 0.6 between the best two readings.
constexpr double ProposalMargin = 0.6;

const GapRow gapRows[] = {
    {"even_gaps_and_a_wider_one_before_the_tolerance_band",
        certainSplit({{10, 20, colour::Yellow}, {30, 40, colour::Violet}, {50, 60, colour::Red},
            {80, 90, colour::Gold}}),
        true},
    // A band as wide as the gaps fits between the first two.
    {"one_digit_gap_three_times_the_other",
        certainSplit({{10, 20, colour::Yellow}, {50, 60, colour::Violet}, {70, 80, colour::Red},
            {100, 110, colour::Gold}}),
        false},
    // On a small part a gap is a few columns, and a column or two more is no
    // band: gaps of 4 and 7 and a tolerance gap of 20 beside bands of 10.
    {"gaps_of_a_few_columns_that_differ_by_a_few",
        certainSplit({{10, 20, colour::Yellow}, {24, 34, colour::Violet}, {41, 51, colour::Red},
            {71, 81, colour::Gold}}),
        true},
    {"a_tolerance_gap_five_times_the_others",
        certainSplit({{10, 20, colour::Yellow}, {30, 40, colour::Violet}, {50, 60, colour::Red},
            {110, 120, colour::Gold}}),
        false},
};

// The colours are certain: the reading is the same either way; only how far
// it is trusted changes.
void expectTrusted(const std::vector<ScoredReading>& readings, bool trusted)
{
    ASSERT_FALSE(readings.empty());
    EXPECT_EQ(names(readings[0].candidate.bands), "Sarı Mor Kırmızı Altın");
    const double margin = readings[0].candidate.confidence
        - (readings.size() > 1 ? readings[1].candidate.confidence : 0.0);
    if (trusted)
        EXPECT_GE(margin, ProposalMargin);
    else
        EXPECT_LT(margin, ProposalMargin);
}

class MissedBandTest : public ::testing::TestWithParam<GapRow> { };

TEST_P(MissedBandTest, a_gap_wide_enough_to_hide_a_band_takes_the_confidence_away)
{
    expectTrusted(scoreReadings(GetParam().splits, plainBody()), GetParam().trusted);
}

INSTANTIATE_TEST_SUITE_P(Score, MissedBandTest, ::testing::ValuesIn(gapRows), RowName());

// Glare may hide a band where a lamp's spot lies on the body, but not where
// the light saturated a pale body all over and its bands show through it.
struct GlareRow {
    const char* name;
    std::vector<std::pair<int, int>> glared; // columns [from, to) under glare
    bool trusted;
};

const GlareRow glareRows[] = {
    {"no_glare", {}, true},
    {"a_lamp_spot_before_the_first_band", {{0, 10}}, false},
    {"a_lamp_spot_between_two_value_bands", {{20, 30}}, false},
    // Everywhere between the bands up to the middle of the body: 60 of its
    // 200 columns.
    {"a_wide_lamp_spot", {{0, 10}, {20, 30}, {40, 50}, {60, 80}, {90, 100}}, false},
    {"the_body_blown_all_over_but_its_bands", {{0, 10}, {20, 30}, {40, 50}, {60, 80}, {90, 200}},
        true},
};

class GlareTest : public ::testing::TestWithParam<GlareRow> { };

TEST_P(GlareTest, glare_takes_the_confidence_away_only_where_it_may_hide_a_band)
{
    Profile profile = plainBody();
    profile.glare.assign(std::size_t(profile.last), 0.f);
    for (const auto& [from, to] : GetParam().glared)
        std::fill(profile.glare.begin() + from, profile.glare.begin() + to, 0.8f);
    expectTrusted(scoreReadings(certainSplit({{10, 20, colour::Yellow}, {30, 40, colour::Violet},
                                    {50, 60, colour::Red}, {80, 90, colour::Gold}}),
                      profile),
        GetParam().trusted);
}

INSTANTIATE_TEST_SUITE_P(Score, GlareTest, ::testing::ValuesIn(glareRows), RowName());

// --- colours judged together -----------------------------------------------

struct Measured {
    int start, end;
    cv::Vec3f lab;
    float sheen;
};

// The bands as a photo measured them, each weighed as the reader weighs a
// band it split out: on a saturated body under its saturated look.
Split measuredSplit(const std::vector<Measured>& bands, const SaturatedLook* saturated = nullptr)
{
    Split split;
    for (const Measured& m : bands) {
        Segment s;
        s.start = m.start;
        s.end = m.end;
        s.lab = m.lab;
        s.sheen = m.sheen;
        s.logLikelihood = colourLikelihoods(m.lab, m.sheen, saturated);
        split.bands.push_back(s);
    }
    return split;
}

struct MeasuredRow {
    const char* name;
    std::vector<Measured> bands;
    int first, last; // the body's columns
    const char* expected;
};

// Bands as generated photos measured them, balanced, where each band alone
// leaves its colour in doubt and the photo's bands together do not.
const MeasuredRow measuredRows[] = {
    // Three bands between orange and red that measure alike, beside one
    // plainly redder: the three are one paint, not two.
    {"bands_that_measure_alike_are_one_paint",
        {{159, 187, {40, 46, 22}, 1.27f}, {258, 280, {54, 29, 34}, 1.13f},
            {310, 331, {54, 29, 34}, 1.12f}, {361, 386, {56, 28, 32}, 0.97f}},
        20, 407, "Turuncu Turuncu Turuncu Kırmızı"},
    // A first band between brown and orange, much darker than the orange
    // beside it: not the same paint.
    {"a_band_unlike_its_neighbour_is_another_paint",
        {{48, 83, {42, 23, 34}, 1.11f}, {109, 145, {71, 35, 55}, 0.95f},
            {175, 212, {14, 0, 0}, 1.53f}, {249, 286, {68, 7, 44}, 1.56f}},
        14, 407, "Kahverengi Turuncu Siyah Altın"},
    // A photo darker and duller than its balance: the reds are nearer brown
    // on their own, but not under the light the orange and violet show.
    {"a_dull_photo_read_under_its_own_light",
        {{44, 61, {31, 35, -46}, 0.87f}, {73, 98, {49, 29, 48}, 0.62f},
            {107, 133, {33, 39, 14}, 0.91f}, {143, 169, {34, 37, 15}, 0.91f},
            {191, 216, {34, 38, 15}, 0.93f}},
        15, 402, "Mor Turuncu Kırmızı Kırmızı Kırmızı"},
    {"an_orange_darkened_with_the_rest_of_the_photo",
        {{237, 246, {34, 19, -51}, 0.94f}, {262, 283, {46, 35, 50}, 1.13f},
            {294, 313, {8, 1, -4}, 1.02f}, {324, 345, {34, 0, -10}, 0.75f},
            {360, 375, {35, 20, -53}, 0.80f}},
        29, 406, "Mavi Gri Siyah Turuncu Mavi"},
    // A band of a yellow's colour that shines three times as much as the
    // body: no paint does, gold does.
    {"a_band_that_shines_as_no_paint_does_is_metal",
        {{52, 71, {35, 19, 27}, 1.29f}, {96, 119, {56, 1, 2}, 1.02f},
            {139, 166, {80, 7, 64}, 3.46f}, {213, 233, {34, 20, 28}, 1.32f}},
        14, 404, "Kahverengi Gri Altın Kahverengi"},
};

class MeasuredColoursTest : public ::testing::TestWithParam<MeasuredRow> { };

TEST_P(MeasuredColoursTest, a_readings_bands_are_judged_together)
{
    Profile profile;
    profile.first = GetParam().first;
    profile.last = GetParam().last;
    const auto readings = scoreReadings({measuredSplit(GetParam().bands)}, profile);
    ASSERT_GE(readings.size(), 2u);
    EXPECT_EQ(names(readings[0].candidate.bands), GetParam().expected);
    EXPECT_GE(readings[0].candidate.confidence - readings[1].candidate.confidence, ProposalMargin)
        << "next: " << names(readings[1].candidate.bands);
}

INSTANTIATE_TEST_SUITE_P(Score, MeasuredColoursTest, ::testing::ValuesIn(measuredRows), RowName());

// --- a body the light saturated all over -----------------------------------

struct SaturatedRow {
    const char* name;
    // Each band's columns, balanced colour and sheen, as a phone's crop of
    // an overexposed part measured them.
    std::vector<Measured> bands;
    int first, last;
    cv::Vec3f clipAt;
    const char* expected; // its value bands
};

// The balance took the saturated body for a beige one lit as it needed: the
// blacks show grey, and the orange, its red cut off, yellow.
const SaturatedRow saturatedRows[] = {
    {"black_shows_grey_and_orange_yellow",
        {{59, 84, {69, -3, 56}, 0.41f}, {112, 126, {32, -1, 5}, 0.86f},
            {161, 176, {34, -1, 4}, 0.90f}},
        15, 256, {0.540f, 0.540f, 0.531f}, "Turuncu Siyah Siyah"},
    {"an_orange_that_showed_plainly_stays_orange",
        {{75, 96, {64, 15, 69}, 0.99f}, {127, 145, {24, 3, 4}, 0.99f},
            {179, 198, {24, 1, 6}, 1.09f}},
        19, 281, {0.648f, 0.638f, 0.648f}, "Turuncu Siyah Siyah"},
};

class SaturatedBodyTest : public ::testing::TestWithParam<SaturatedRow> { };

TEST_P(SaturatedBodyTest, bands_read_as_their_paints_lit_brighter_than_the_balance_says)
{
    const SaturatedLook look = saturatedLook(GetParam().clipAt);
    Profile profile;
    profile.first = GetParam().first;
    profile.last = GetParam().last;
    const auto readings = scoreReadings({measuredSplit(GetParam().bands, &look)}, profile);
    ASSERT_FALSE(readings.empty());
    std::vector<ColourIndex> value(
        readings[0].candidate.bands.begin(), readings[0].candidate.bands.begin() + 3);
    EXPECT_EQ(names(value), GetParam().expected);
    double sure = 0;
    for (const auto& r : readings)
        if (std::equal(value.begin(), value.end(), r.candidate.bands.begin()))
            sure += r.candidate.confidence;
    EXPECT_GE(sure, 0.8);
}

INSTANTIATE_TEST_SUITE_P(Score, SaturatedBodyTest, ::testing::ValuesIn(saturatedRows), RowName());

// --- which stretches make a band ------------------------------------------

struct Stretch {
    int start, end;
    cv::Vec3f lab;
};

const cv::Vec3f Beige{78, 4, 24}, RedPaint{43, 52, 33}, BlackPaint{15, 0, 0},
    BrownPaint{33, 15, 21}, GoldPaint{65, 3, 47};

Profile profileOf(std::initializer_list<Stretch> stretches)
{
    Profile p;
    p.first = 0;
    p.last = 200;
    p.body = Beige;
    p.lab.assign(200, Beige);
    p.sheen.assign(200, 10.f);
    for (const Stretch& s : stretches)
        for (int c = s.start; c < s.end; ++c)
            p.lab[std::size_t(c)] = s.lab;
    return p;
}

struct JoinRow {
    const char* name;
    Profile profile;
    bool joined; // the pieces at 100..108 and 112..120 are one band in every split
};

const JoinRow joinRows[] = {
    // Four columns of the body's colour through the brown band: a glint.
    {"one_colour_broken_by_a_sliver_is_one_band",
        profileOf({{20, 40, RedPaint}, {60, 80, BlackPaint}, {100, 108, BrownPaint},
            {112, 120, BrownPaint}, {150, 170, GoldPaint}}),
        true},
    {"two_colours_a_sliver_apart_stay_two_bands",
        profileOf({{20, 40, RedPaint}, {60, 80, BlackPaint}, {100, 108, BrownPaint},
            {112, 120, RedPaint}, {150, 170, GoldPaint}}),
        false},
};

class JoinTest : public ::testing::TestWithParam<JoinRow> { };

TEST_P(JoinTest, pieces_of_one_colour_a_sliver_apart_make_one_band)
{
    const auto splits = splitBands(GetParam().profile);
    ASSERT_FALSE(splits.empty());
    for (const Split& s : splits) {
        bool joined = false;
        for (const Segment& b : s.bands)
            joined = joined || (b.start <= 104 && b.end > 116);
        EXPECT_EQ(joined, GetParam().joined) << s.bands.size() << " bands";
    }
}

INSTANTIATE_TEST_SUITE_P(Profile, JoinTest, ::testing::ValuesIn(joinRows), RowName());

// --- a metal band as pale as the body -----------------------------------

// Under a soft light a gold band takes nearly the body's colour; what tells
// it is its shine across the body, several times the body's own.
const cv::Vec3f PaleGold{82, 3, 27};

struct SheenRow {
    const char* name;
    float sheen; // of the pale band at 150..170; the body's is 10
    bool band;   // is it split out as the fourth band
};

const SheenRow sheenRows[] = {
    {"a_pale_band_shining_five_times_the_body_is_a_band", 50, true},
    {"a_pale_band_shining_four_times_the_body_is_a_band", 40, true},
    {"a_stretch_shining_a_little_more_than_the_body_is_none", 16, false},
};

class PaleMetalTest : public ::testing::TestWithParam<SheenRow> { };

TEST_P(PaleMetalTest, a_pale_band_that_shines_is_split_out)
{
    Profile p = profileOf(
        {{20, 40, RedPaint}, {60, 80, BlackPaint}, {100, 120, BrownPaint}, {150, 170, PaleGold}});
    for (int c = 150; c < 170; ++c)
        p.sheen[std::size_t(c)] = GetParam().sheen;
    const auto splits = splitBands(p);
    ASSERT_FALSE(splits.empty());
    const Split& best = *std::max_element(splits.begin(), splits.end(),
        [](const Split& a, const Split& b) { return a.logPenalty < b.logPenalty; });
    bool found = false;
    for (const Segment& b : best.bands)
        found = found || (b.start <= 155 && b.end >= 165);
    EXPECT_EQ(found, GetParam().band) << best.bands.size() << " bands";
}

INSTANTIATE_TEST_SUITE_P(Profile, PaleMetalTest, ::testing::ValuesIn(sheenRows), RowName());

// --- where the body's ends are ---------------------------------------------

// A straightened crop of 200 columns, drawn by hand in Lab: the background
// beyond each end, the cap's darker curve inside it, and bands on the body.
Strip stripOf(std::initializer_list<Stretch> stretches)
{
    cv::Mat lab(20, 200, CV_32FC3, cv::Scalar(Beige[0], Beige[1], Beige[2]));
    for (const Stretch& s : stretches)
        lab.colRange(s.start, s.end).setTo(cv::Scalar(s.lab[0], s.lab[1], s.lab[2]));
    cv::Mat rgb;
    cv::cvtColor(lab, rgb, cv::COLOR_Lab2RGB);
    Strip strip;
    strip.linear.create(rgb.size(), CV_32FC3);
    rgb.forEach<cv::Vec3f>([&](const cv::Vec3f& v, const int* at) {
        cv::Vec3f out;
        for (int c = 0; c < 3; ++c) {
            const float g = std::clamp(v[c], 0.f, 1.f);
            out[c] = g <= 0.04045f ? g / 12.92f : std::pow((g + 0.055f) / 1.055f, 2.4f);
        }
        strip.linear.at<cv::Vec3f>(at[0], at[1]) = out;
    });
    strip.bodyStart = 6;
    strip.bodyEnd = 194;
    strip.rowsPerBodyWidth = 20;
    return strip;
}

const cv::Vec3f GreenMat{40, -27, 11}, CapShade{55, 2, 20};

struct EndRow {
    const char* name;
    Strip strip;
    int firstAtMost, lastAtLeast; // the body's columns keep these
    int firstAtLeast, lastAtMost; // and lose the cap's shading past these
};

// The red band 15..23 lies on the cap with its darker curve (6..15) between
// it and the end; trimmed as shading, five bands would read as four.
const EndRow endRows[] = {
    {"a_band_on_the_left_cap_stays_in",
        stripOf({{0, 6, GreenMat}, {6, 15, CapShade}, {15, 23, RedPaint}, {50, 60, BlackPaint},
            {80, 90, BrownPaint}, {110, 120, BrownPaint}, {150, 160, GoldPaint},
            {185, 194, CapShade}, {194, 200, GreenMat}}),
        15, 160, 0, 200},
    {"a_band_on_the_right_cap_stays_in",
        stripOf({{0, 6, GreenMat}, {6, 15, CapShade}, {40, 50, GoldPaint}, {80, 90, BrownPaint},
            {110, 120, BrownPaint}, {140, 150, BlackPaint}, {177, 185, RedPaint},
            {185, 194, CapShade}, {194, 200, GreenMat}}),
        40, 185, 0, 200},
    {"the_shading_of_a_plain_cap_is_trimmed",
        stripOf({{0, 6, GreenMat}, {6, 15, CapShade}, {50, 60, BlackPaint}, {80, 90, BrownPaint},
            {110, 120, BrownPaint}, {150, 160, GoldPaint}, {185, 194, CapShade},
            {194, 200, GreenMat}}),
        50, 160, 12, 188},
};

class BodyEndTest : public ::testing::TestWithParam<EndRow> { };

TEST_P(BodyEndTest, the_profile_ends_outside_the_outer_bands_and_inside_the_shading)
{
    Strip strip = GetParam().strip;
    Body crop;
    crop.wholeFrame = true;
    const Profile profile = takeProfile(strip, cv::Mat(), crop);
    EXPECT_LE(profile.first, GetParam().firstAtMost);
    EXPECT_GE(profile.last, GetParam().lastAtLeast);
    EXPECT_GE(profile.first, GetParam().firstAtLeast);
    EXPECT_LE(profile.last, GetParam().lastAtMost);
}

INSTANTIATE_TEST_SUITE_P(Profile, BodyEndTest, ::testing::ValuesIn(endRows), RowName());

} // namespace
