// SPDX-License-Identifier: GPL-3.0-or-later
// Whole readings of generated photos under the conditions a bench gives:
// casts, mixed light, blur, noise, compression, each background and body,
// crops and small parts; and a small fixed sample of the accuracy benchmark
// with a floor well below its target, so that a change that breaks the
// reader shows here, not only when the benchmark is next run.
#include "PhotoTestSupport.h"
#include "Pipeline.h"
#include "SynthPhoto.h"

#include "ColourTables.h"
#include "RowName.h"

#include <gtest/gtest.h>

using namespace telvino;
using namespace telvino::photo;
using telvino::phototest::names;

namespace {

using rows::PrintTo;

Outcome read(const synth::Photo& p)
{
    return readBytes(
        {reinterpret_cast<const std::uint8_t*>(p.bytes.constData()), std::size_t(p.bytes.size())},
        {});
}

struct SceneRow {
    const char* name;
    std::uint64_t seed;
    synth::Background background;
    synth::BodyPaint body;
    synth::Framing framing;
    synth::FileType file;
};

// Everything but what a row names is drawn from its seed: the marking, the
// light and its cast, the angle, the size, blur, noise and quality.
const SceneRow sceneRows[] = {
    {"beige_on_paper_jpeg", 101, synth::Background::Paper, synth::BodyPaint::Beige,
        synth::Framing::Scene, synth::FileType::Jpeg},
    {"beige_on_wood_jpeg", 102, synth::Background::Wood, synth::BodyPaint::Beige,
        synth::Framing::Scene, synth::FileType::Jpeg},
    {"beige_on_green_mat_png", 103, synth::Background::GreenMat, synth::BodyPaint::Beige,
        synth::Framing::Scene, synth::FileType::Png},
    {"light_blue_on_paper_jpeg", 104, synth::Background::Paper, synth::BodyPaint::LightBlue,
        synth::Framing::Scene, synth::FileType::Jpeg},
    {"light_blue_on_grey_mat_jpeg", 105, synth::Background::GreyMat, synth::BodyPaint::LightBlue,
        synth::Framing::Scene, synth::FileType::Jpeg},
    {"dark_blue_on_paper_jpeg", 107, synth::Background::Paper, synth::BodyPaint::DarkBlue,
        synth::Framing::Scene, synth::FileType::Jpeg},
    // A gold tolerance band on a dark body under a cast, once read as yellow.
    {"dark_blue_on_green_mat_jpeg", 108, synth::Background::GreenMat, synth::BodyPaint::DarkBlue,
        synth::Framing::Scene, synth::FileType::Jpeg},
    // A grey digit on a light blue body on wood, once read as brown.
    {"light_blue_on_wood_png", 106, synth::Background::Wood, synth::BodyPaint::LightBlue,
        synth::Framing::Scene, synth::FileType::Png},
    {"beige_crop_jpeg", 109, synth::Background::Paper, synth::BodyPaint::Beige,
        synth::Framing::TightCrop, synth::FileType::Jpeg},
    {"light_blue_crop_jpeg", 110, synth::Background::GreyMat, synth::BodyPaint::LightBlue,
        synth::Framing::TightCrop, synth::FileType::Jpeg},
    {"dark_blue_crop_png", 111, synth::Background::Wood, synth::BodyPaint::DarkBlue,
        synth::Framing::TightCrop, synth::FileType::Png},
};

class SceneTest : public ::testing::TestWithParam<SceneRow> { };

synth::Photo scene(const SceneRow& row)
{
    synth::Overrides o;
    o.background = row.background;
    o.body = row.body;
    o.framing = row.framing;
    o.fileType = row.file;
    // Large frames only slow the test down; the benchmark has every size.
    o.width = 1280;
    o.height = 960;
    return synth::generate(row.seed, o);
}

TEST_P(SceneTest, is_read_right_or_declined_never_wrong)
{
    const synth::Photo p = scene(GetParam());
    const Outcome outcome = read(p);
    if (!outcome) {
        // Declining is allowed: the person then picks the colours.
        EXPECT_FALSE(isBadInput(outcome.error().reason));
        return;
    }
    EXPECT_EQ(names(outcome->reading.bands), names(p.truth.bands));
    EXPECT_EQ(outcome->reading.kind, p.truth.kind);
}

INSTANTIATE_TEST_SUITE_P(Bench, SceneTest, ::testing::ValuesIn(sceneRows), RowName());

TEST(SceneTableTest, most_of_the_table_is_read_not_declined)
{
    int proposals = 0;
    for (const SceneRow& row : sceneRows)
        proposals += read(scene(row)).has_value();
    EXPECT_GE(proposals, int(std::size(sceneRows)) * 7 / 10);
}

TEST(AccuracySmokeTest, a_fixed_sample_is_mostly_read_and_seldom_wrong)
{
    // Seeds of their own, used neither while tuning nor by the benchmark.
    constexpr std::uint64_t First = 900'000;
    constexpr int Count = 40;
    int right = 0, wrong = 0;
    for (int i = 0; i < Count; ++i) {
        synth::Overrides o;
        // Small frames keep the test quick; the benchmark has every size.
        o.width = 800;
        o.height = 600;
        const synth::Photo p = synth::generate(First + std::uint64_t(i), o);
        const Outcome outcome = read(p);
        if (!outcome)
            continue;
        if (outcome->reading.bands == p.truth.bands && outcome->reading.kind == p.truth.kind)
            ++right;
        else
            ++wrong;
    }
    // Below the benchmark's aim (95 % right, 2 % wrong) and below what this
    // stage reaches (38 right, none wrong); a floor against breakage, not a
    // measure.
    EXPECT_GE(right, Count * 85 / 100);
    EXPECT_LE(wrong, Count * 5 / 100);
}

// Scenes that the reader once read wrong, each row read right in every band
// now.
struct MisreadRow {
    const char* name;
    synth::Scene scene;
    std::uint64_t seed;
};

constexpr auto Phone = synth::Scene::PhoneCrop;

// Pale metal-film parts in phone crops, nothing of the background beside
// them: under a light of another hue a light blue body looks grey-white or
// beige and a grey-white one beige, and a balance that takes the body for
// the paint it looks like casts every band. Each of these was read wrong
// so, most of them surely: blue as violet, black as blue, each band a shade
// darker.
const MisreadRow paleCropRows[] = {
    {"light_blue_blue_and_grey_not_violet", Phone, 970189},
    {"light_blue_red_multiplier_not_brown", Phone, 970154},
    {"light_blue_orange_not_brown_the_other_way", Phone, 970291},
    {"light_blue_black_not_blue", Phone, 970496},
    {"light_blue_five_bands_not_four_the_other_way", Phone, 970016},
    {"light_blue_brown_and_red_not_a_shade_darker", Phone, 970023},
    {"light_blue_blue_not_violet_nor_red_brown", Phone, 970205},
    {"light_blue_every_band_not_a_shade_darker", Phone, 970284},
    {"grey_white_blue_tolerance_not_violet", Phone, 970315},
};

// A beige part on wood, which is hardly darker than the body: the body
// found inside the crop is only the stretch its value bands lie on, and
// read alone it gave a three-band part, surely, with no tolerance band.
// The crop read as one part has it.
// So too a grey-white five-band part whose pale first band, or pale
// tolerance band, hardly stands out: the body found left it out and read
// what it held as a three- or four-band part, the crop as the five-band
// part it is.
const MisreadRow fragmentCropRows[] = {
    {"gold_tolerance_beyond_the_body_found", Phone, 970020},
    {"green_tolerance_beyond_the_body_found", Phone, 970209},
    {"white_first_band_beyond_the_body_found", Phone, 970159},
    {"grey_first_band_beyond_the_body_found", Phone, 970049},
    {"red_tolerance_beyond_the_body_found", Phone, 970014},
};

// A crop read surely as one part, and beside it inside the crop a speck
// far shorter than the crop is high, read as a part of its own ("Mavi Gri
// Kahverengi", "Kahverengi Kahverengi Kahverengi Altın") and proposed, the
// crop's reading passed over.
const MisreadRow speckInCropRows[] = {
    {"grey_white_speck_on_paper", Phone, 970061},
    {"grey_white_speck_on_grey_card", Phone, 970099},
};

// A band of a part that fills the crop stands out as a body of its own,
// across the crop: read along its length, its colour, the glare in its
// middle and its colour again gave a part, surely ("Sarı Beyaz Sarı
// Altın"), where no part but the crop's is.
const MisreadRow bandAcrossCropRows[] = {
    {"light_blue_band_read_along_its_length", Phone, 970138},
};

// A small part far from the camera, its first band painted on the cap: the
// cap's shaded curve and the blur run from the end into the band, and the
// band was trimmed away with the cap: the reading was one band short, two
// of these surely.
const MisreadRow bandOnCapRows[] = {
    {"grey_white_yellow_first_band", synth::Scene::Small, 970047},
    {"dark_blue_brown_first_band", synth::Scene::Small, 970205},
    {"light_blue_brown_first_band", synth::Scene::Small, 970294},
};

// Under the dome a gold multiplier and a gold tolerance band are as pale
// as the body, and shine only twice as much: two bands stood out, and two
// are no reading.
const MisreadRow domeMetalRows[] = {
    {"orange_orange_gold_gold", synth::Scene::Dome, 970091},
    {"red_red_gold_gold", synth::Scene::Dome, 970136},
};

// A crop whose body runs past the cap into the lead's glare: the trim
// stopped at its reach inside the bright run, and what was left of it read
// as a white first band or a pale tolerance band, surely.
const MisreadRow endRunCropRows[] = {
    {"beige_no_white_band_from_the_lead", Phone, 970240},
    {"grey_white_gold_tolerance_not_the_lead", Phone, 970090},
};

// A small part's first band painted on the cap, on paper: the run standing
// out from the end holds a sliver of the cap's own colour between the paper
// and the band, and is no shadow or lead to trim away whole. Trimmed, the
// reading was a band short.
const MisreadRow bandBeyondCapRows[] = {
    {"grey_first_band_on_paper", synth::Scene::Small, 980166},
};

// Bands of one paint whose sheen differs, one catching the highlight and
// its fellow not: judged as one paint they fitted worse than as two, and
// two reds were read as orange beside a third, or a red multiplier as
// orange beside a red tolerance band.
const MisreadRow unevenSheenRows[] = {
    {"light_blue_red_red_and_red_tolerance", Phone, 970071},
    {"grey_white_red_digit_and_red_multiplier", Phone, 970164},
    {"beige_red_multiplier_and_red_tolerance", synth::Scene::Sorter, 970164},
    {"beige_red_digit_and_red_multiplier", synth::Scene::Dome, 970224},
};

class MisreadSceneTest : public ::testing::TestWithParam<MisreadRow> { };

TEST_P(MisreadSceneTest, is_read_right_in_every_band)
{
    synth::Overrides o;
    o.scene = GetParam().scene;
    const synth::Photo p = synth::generate(GetParam().seed, o);
    const Outcome outcome = read(p);
    ASSERT_TRUE(outcome.has_value()) << failureText(outcome.error().reason);
    EXPECT_EQ(names(outcome->reading.bands), names(p.truth.bands));
    EXPECT_EQ(outcome->reading.kind, p.truth.kind);
}

INSTANTIATE_TEST_SUITE_P(PaleCrop, MisreadSceneTest, ::testing::ValuesIn(paleCropRows), RowName());
INSTANTIATE_TEST_SUITE_P(
    FragmentCrop, MisreadSceneTest, ::testing::ValuesIn(fragmentCropRows), RowName());
INSTANTIATE_TEST_SUITE_P(
    UnevenSheen, MisreadSceneTest, ::testing::ValuesIn(unevenSheenRows), RowName());
INSTANTIATE_TEST_SUITE_P(
    SpeckInCrop, MisreadSceneTest, ::testing::ValuesIn(speckInCropRows), RowName());
INSTANTIATE_TEST_SUITE_P(
    BandAcrossCrop, MisreadSceneTest, ::testing::ValuesIn(bandAcrossCropRows), RowName());
INSTANTIATE_TEST_SUITE_P(
    BandOnCap, MisreadSceneTest, ::testing::ValuesIn(bandOnCapRows), RowName());
INSTANTIATE_TEST_SUITE_P(
    DomeMetal, MisreadSceneTest, ::testing::ValuesIn(domeMetalRows), RowName());
INSTANTIATE_TEST_SUITE_P(
    EndRunCrop, MisreadSceneTest, ::testing::ValuesIn(endRunCropRows), RowName());
INSTANTIATE_TEST_SUITE_P(
    BandBeyondCap, MisreadSceneTest, ::testing::ValuesIn(bandBeyondCapRows), RowName());

} // namespace
