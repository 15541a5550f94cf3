// SPDX-License-Identifier: GPL-3.0-or-later
// The later stages on profiles and splits made by hand, where a photo could
// not pin the case down: which way a reading runs when the gaps do not say,
// how much a reading is trusted when a band may have gone unseen, and which
// stretches of the profile make one band.
#include "Pipeline.h"

#include "ColourTables.h"
#include "RowName.h"

#include <gtest/gtest.h>

using namespace telvino;
using namespace telvino::photo;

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

std::string names(const std::vector<ColourIndex>& bands)
{
    std::string out;
    for (ColourIndex c : bands) {
        if (!out.empty())
            out += ' ';
        out += ColourNames[c];
    }
    return out;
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
        s.logLikelihood.fill(-30);
        s.logLikelihood[colourIndex(b.colour)] = 0;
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
    {"a_tolerance_gap_five_times_the_others",
        certainSplit({{10, 20, colour::Yellow}, {30, 40, colour::Violet}, {50, 60, colour::Red},
            {110, 120, colour::Gold}}),
        false},
};

class MissedBandTest : public ::testing::TestWithParam<GapRow> { };

TEST_P(MissedBandTest, a_gap_wide_enough_to_hide_a_band_takes_the_confidence_away)
{
    const auto readings = scoreReadings(GetParam().splits, plainBody());
    ASSERT_FALSE(readings.empty());
    // The colours are certain: the reading is the same either way; only how
    // far it is trusted changes.
    EXPECT_EQ(names(readings[0].candidate.bands), "Sarı Mor Kırmızı Altın");
    const double margin = readings[0].candidate.confidence
        - (readings.size() > 1 ? readings[1].candidate.confidence : 0.0);
    if (GetParam().trusted)
        EXPECT_GE(margin, ProposalMargin);
    else
        EXPECT_LT(margin, ProposalMargin);
}

INSTANTIATE_TEST_SUITE_P(Score, MissedBandTest, ::testing::ValuesIn(gapRows), RowName());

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
    std::size_t bands; // in every split
};

const JoinRow joinRows[] = {
    // Four columns of the body's colour through the brown band: a glint.
    {"one_colour_broken_by_a_sliver_is_one_band",
        profileOf({{20, 40, RedPaint}, {60, 80, BlackPaint}, {100, 108, BrownPaint},
            {112, 120, BrownPaint}, {150, 170, GoldPaint}}),
        4},
    {"two_colours_a_sliver_apart_stay_two_bands",
        profileOf({{20, 40, RedPaint}, {60, 80, BlackPaint}, {100, 108, BrownPaint},
            {112, 120, RedPaint}, {150, 170, GoldPaint}}),
        5},
};

class JoinTest : public ::testing::TestWithParam<JoinRow> { };

TEST_P(JoinTest, pieces_of_one_colour_a_sliver_apart_make_one_band)
{
    const auto splits = splitBands(GetParam().profile);
    ASSERT_FALSE(splits.empty());
    for (const Split& s : splits)
        EXPECT_EQ(s.bands.size(), GetParam().bands);
}

INSTANTIATE_TEST_SUITE_P(Profile, JoinTest, ::testing::ValuesIn(joinRows), RowName());

} // namespace
