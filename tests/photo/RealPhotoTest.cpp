// SPDX-License-Identifier: GPL-3.0-or-later
// Real photographs, as people take them (real/README.md says whose, under
// which licence): what the reader proposes of each, or that it declines a
// photo with no part in it. Each part it offers must be one a person saw
// there, read right in every band: the rows are the reader's regressions on
// photos its generator did not draw.
#include "PhotoTestSupport.h"
#include "Pipeline.h"

#include "ColourTables.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace telvino;
using namespace telvino::photo;
using telvino::phototest::names;

namespace {

using rows::PrintTo;

struct RealRow {
    const char* name;
    const char* file; // under real/
    // The parts a person reads there, each its bands in reading order; none
    // for a photo with no part.
    std::vector<std::string> parts;
    // How many of them the reader must offer, read right.
    std::size_t atLeast;
};

const RealRow realRows[] = {
    // Small on white paper, diagonal, soft focus.
    {"beige_on_paper_soft_focus", "bazs/IMG_20130814_141025_RGB.jpg",
        {"Kırmızı Kırmızı Kahverengi Altın"}, 1},
    // A close-up of a dark blue five-band part that reads the same both ways.
    {"dark_blue_five_bands_close_up", "bazs/resistors_16.jpg",
        {"Kahverengi Siyah Siyah Siyah Kahverengi"}, 1},
    // Six parts side by side on grey paper with long bent leads, a tenth of
    // the frame each: three read, and nothing offered that is not there.
    {"six_parts_with_long_leads", "bazs/resistors_10.jpg",
        {"Kahverengi Kırmızı Turuncu Altın", "Turuncu Beyaz Kahverengi Altın",
            "Kahverengi Siyah Siyah Kahverengi Kahverengi",
            "Kahverengi Siyah Siyah Kahverengi Kahverengi",
            "Kahverengi Siyah Siyah Siyah Kahverengi", "Kahverengi Yeşil Sarı Altın"},
        3},
    // A crop of an overexposed photo on dark cloth, its gold band faint.
    {"overexposed_crop_on_cloth", "lucas/crop_0_1.jpg", {"Kahverengi Yeşil Kahverengi Altın"}, 1},
    // A pale body on cloth that the light saturated all over but its bands:
    // the glare between them hides no band.
    {"body_blown_all_over_but_its_bands", "lucas/crop_0_7.jpg", {"Turuncu Siyah Siyah Altın"}, 1},
    // The same part, its body saturated to white: the balance took it for a
    // beige body lit as it needed, so that its blacks showed grey and its
    // orange, the red cut off, yellow.
    {"body_saturated_to_white", "lucas/crop_2_4.jpg", {"Turuncu Siyah Siyah Altın"}, 1},
    {"a_lead_alone", "lucas/crop_0_3.jpg", {}, 0},
    {"a_fibre_on_cloth", "lucas/crop_0_16.jpg", {}, 0},
    // A part the frame cuts off on white paper, specks of glare beside it
    // on a short pale body: nothing to offer.
    {"cut_off_part_and_specks_of_glare", "bazs/IMG_20130814_141041_RGB.jpg", {}, 0},
    // Small on white paper with long leads, lit from one side: the part's
    // own shadow and its lead run on past one cap, far beyond where a band
    // could lie, and were read as a band there.
    {"own_shadow_past_the_cap", "bazs/IMG_20131016_144356_RGB.jpg",
        {"Kırmızı Kırmızı Kahverengi Altın"}, 1},
    // Five small parts on white paper; on one of them the body found ends
    // on its first band, the paper beyond the cap standing out more: the
    // run from the end is that band, and no shadow to trim away.
    {"first_band_where_the_body_found_ends", "bazs/resistors_13.jpg",
        {"Kahverengi Siyah Siyah Kahverengi Kahverengi",
            "Kahverengi Siyah Siyah Kahverengi Kahverengi", "Kahverengi Kırmızı Turuncu Altın",
            "Kahverengi Yeşil Sarı Altın", "Kahverengi Siyah Siyah Altın"},
        3},
    // Green perfboard with shining pads all round.
    {"beige_on_perfboard", "wto/4B-22K-T5.jpg", {"Kırmızı Kırmızı Turuncu Altın"}, 1},
    // A tight crop of a light blue five-band part.
    {"light_blue_tight_crop", "sourceclimber/r2_blue_gray_black_black_brown.png",
        {"Mavi Gri Siyah Siyah Kahverengi"}, 1},
    // A flash photo of a tight crop: the bands stand out from the body as
    // bodies of their own, across it, and are no parts.
    {"flash_close_up_bands_are_no_parts", "sourceclimber/r1_brown_red_yellow_gold_flash.png",
        {"Kahverengi Kırmızı Sarı Altın"}, 1},
    // A flash photo of a light blue five-band part whose wide tolerance
    // band sits at its end, nearer than the first band to the other: read
    // backwards it would be a part of a hundred megohms, which no
    // five-band part is.
    {"five_bands_tolerance_at_the_end", "sourceclimber/r6_red_violet_black_black_brown_flash.png",
        {"Kırmızı Mor Siyah Siyah Kahverengi"}, 1},
};

class RealPhotoTest : public ::testing::TestWithParam<RealRow> { };

TEST_P(RealPhotoTest, offers_only_parts_that_are_there_read_right)
{
    const RealRow& row = GetParam();
    const std::string path = std::string(TELVINO_REAL_PHOTOS) + "/" + row.file;
    const Outcome outcome = readFile(path.c_str(), {});
    if (row.parts.empty()) {
        ASSERT_FALSE(outcome.has_value()) << "read " << names(outcome->reading.bands);
        EXPECT_FALSE(isBadInput(outcome.error().reason)) << failureText(outcome.error().reason);
        return;
    }
    ASSERT_TRUE(outcome.has_value()) << failureText(outcome.error().reason);
    std::vector<const PartReading*> offered{&*outcome};
    for (const PartReading& p : outcome->otherParts)
        offered.push_back(&p);
    std::vector<std::string> unread = row.parts;
    std::size_t read = 0;
    for (const PartReading* part : offered) {
        const std::string bands = names(part->reading.bands);
        const auto it = std::find(unread.begin(), unread.end(), bands);
        EXPECT_NE(it, unread.end()) << "offered " << bands << ", which is not there";
        if (it != unread.end()) {
            unread.erase(it);
            ++read;
        }
    }
    EXPECT_GE(read, row.atLeast);
    // The part proposed first is one of them.
    EXPECT_NE(std::find(row.parts.begin(), row.parts.end(), names(outcome->reading.bands)),
        row.parts.end());
}

INSTANTIATE_TEST_SUITE_P(Real, RealPhotoTest, ::testing::ValuesIn(realRows), RowName());

} // namespace
