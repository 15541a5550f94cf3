// SPDX-License-Identifier: GPL-3.0-or-later
// A proposed reading as the core reads the same colours on its page: the
// page of each kind, and the candidates no page could show.
#include "CandidateReading.h"

#include "ColourTables.h"
#include "RowName.h"

#include <gtest/gtest.h>

using namespace telvino;
using namespace telvino::photo;

namespace {

using rows::PrintTo;

// Checks how a proposed reading of kind and band indices becomes a resistor value. The kind picks
// the page through pageOf, the indices become colours through coloursOf, and readingOf gives the
// page, value and tolerance those colours have. Good candidates are pinned to exact numbers; the
// table of bad ones must yield an empty result, not a guess.
Candidate candidate(MarkingKind kind, std::initializer_list<ColourIndex> bands)
{
    return {.kind = kind, .bands = bands, .confidence = 0.9};
}

// Colour indices of the vocabulary, written out: 0 black ... 11 silver.
constexpr ColourIndex Black = 0, Brown = 1, Red = 2, Yellow = 4, Violet = 7, Gold = 10;

TEST(CandidateReadingTest, each_kind_goes_to_its_resistor_page)
{
    EXPECT_EQ(pageOf(MarkingKind::R4).tabCaption, "Direnç(4)");
    EXPECT_EQ(pageOf(MarkingKind::R5).tabCaption, "Direnç(5)");
}

TEST(CandidateReadingTest, a_candidate_reads_as_its_colours_picked_on_that_page)
{
    // Yellow and violet are the digits 47, red multiplies by 100, so 4700; gold is 5 %.
    const auto four = readingOf(candidate(MarkingKind::R4, {Yellow, Violet, Red, Gold}));
    ASSERT_TRUE(four);
    // Compares addresses, so the reading must point into the shared table and not at a copy.
    EXPECT_EQ(four->page, &PageLayouts[0]);
    EXPECT_EQ(four->value.toDouble(), 4700);
    EXPECT_EQ(four->tolerance->toDouble(), 5);

    // Three digits here: 100 times 10 for the brown multiplier gives 1000, and the last brown is 1
    // %.
    const auto five = readingOf(candidate(MarkingKind::R5, {Brown, Black, Black, Brown, Brown}));
    ASSERT_TRUE(five);
    EXPECT_EQ(five->page, &PageLayouts[1]);
    EXPECT_EQ(five->value.toDouble(), 1000);
    EXPECT_EQ(five->tolerance->toDouble(), 1);
}

struct UnreadableRow {
    const char* name;
    Candidate candidate;
};

// Band counts must fit the kind in both directions, and 12 is the first index past silver.
const UnreadableRow unreadableRows[] = {
    {"gold_as_a_digit", candidate(MarkingKind::R4, {Gold, Violet, Red, Gold})},
    {"five_bands_called_four", candidate(MarkingKind::R4, {Brown, Black, Black, Brown, Brown})},
    {"four_bands_called_five", candidate(MarkingKind::R5, {Yellow, Violet, Red, Gold})},
    {"no_bands", candidate(MarkingKind::R4, {})},
    {"not_a_colour", candidate(MarkingKind::R4, {Yellow, Violet, 12, Gold})},
};

class UnreadableCandidateTest : public testing::TestWithParam<UnreadableRow> { };

TEST_P(UnreadableCandidateTest, gives_no_reading)
{
    EXPECT_FALSE(readingOf(GetParam().candidate));
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, UnreadableCandidateTest, testing::ValuesIn(unreadableRows), RowName());

TEST(CandidateReadingTest, colours_past_the_vocabulary_are_no_colours)
{
    // The valid yellow beside 255 does not save the list: no partial result comes back.
    EXPECT_FALSE(coloursOf(candidate(MarkingKind::R4, {Yellow, 255})));
    const auto colours = coloursOf(candidate(MarkingKind::R4, {Yellow, Violet, Red, Gold}));
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->count, 4u);
    EXPECT_EQ(colours->colours[1], Colour::Violet);
}

} // namespace
