// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decoder.h"

#include "ValueTexts.h"

#include "Colours.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace telvino;

namespace {

using rows::PrintTo;

// Picks each band by colour name, as a user would in the drop-downs.
SelectionView select(std::int32_t pageIndex, const std::vector<std::string_view>& names)
{
    // The index must name an existing page, since the pointer is used without a check; names run
    // from the first band to the last.
    const PageLayout* page = findPage(pageIndex);
    const auto picked = colours::named(names);
    // Catches a mistake in the test data, such as violet for a capacitor multiplier, and names the
    // band before a wrong caption can mislead.
    for (std::size_t band = 0; band < picked.size(); ++band)
        EXPECT_TRUE(entryOf(page->bands[band].role, picked[band]))
            << names[band] << " is not offered on band " << band + 1;
    SelectionView view;
    view.selectColours(pageIndex, picked);
    return view;
}

// Runs the calculation for its effects on the view's captions and on the state, keeping just the
// outcome; tests that need the reading call calculatePage themselves.
CalcOutcome calculate(SelectionView& view, CalcState& state, std::string_view separator)
{
    return calculatePage(view, state, separator).outcome;
}

std::vector<std::string> captions(const SelectionView& view)
{
    // The view has four caption slots, but a page may use fewer: two on the four-band resistor
    // page. Cutting to the page's result count leaves unused slots out of the comparison.
    const auto count = findPage(view.page)->results.size();
    return {view.captions.begin(), view.captions.begin() + static_cast<long>(count)};
}

struct CalcCase {
    const char* name;
    std::int32_t page;
    // Colour names from the first band to the last, in band order and not in the order of the
    // results.
    std::vector<std::string_view> colours;
    std::vector<std::string> expected; // result texts in write order, "." separator
};

class CalculationTest : public testing::TestWithParam<CalcCase> { };

TEST_P(CalculationTest, writes_result_texts_in_layout_order)
{
    const auto& c = GetParam();
    auto view = select(c.page, c.colours);
    CalcState state;
    // The captions mean something only after a completed calculation, so any other outcome ends
    // the test here.
    ASSERT_EQ(calculate(view, state, "."), CalcOutcome::Calculated);
    EXPECT_EQ(captions(view), c.expected);
}

// Resistor rows work in ohms: yellow, violet, red is 47 * 100 = 4700, written 4.7K. Below 1000 the
// suffix is a space, hence the trailing blank in "10 ". M is the top unit, so 9990M is not scaled
// further. Capacitor rows start in picofarads: brown, black, orange is 10 * 1000 pF, written 10nF,
// and micro begins at 1000000 pF. Rows named "exactly" or "stays" pin both sides of a unit
// boundary.
const CalcCase calcCases[] = {
    {"r4_4k7", 0, {"Sarı", "Mor", "Kırmızı", "Altın"}, {"Değer (Ohm) : 4.7K", "Tölerans (%) : 5"}},
    {"r4_10_ohm_ends_in_space", 0, {"Kahverengi", "Siyah", "Siyah", "Kahverengi"},
        {"Değer (Ohm) : 10 ", "Tölerans (%) : 1"}},
    {"r4_zero_whatever_multiplier", 0, {"Siyah", "Siyah", "Mor", "Gri"},
        {"Değer (Ohm) : 0 ", "Tölerans (%) : 0.05"}},
    {"r4_silver_multiplier", 0, {"Kahverengi", "Kahverengi", "Gümüş", "Gümüş"},
        {"Değer (Ohm) : 0.11 ", "Tölerans (%) : 10"}},
    {"r4_gold_multiplier", 0, {"Sarı", "Mor", "Altın", "Mor"},
        {"Değer (Ohm) : 4.7 ", "Tölerans (%) : 0.1"}},
    {"r4_exactly_1000_is_kilo", 0, {"Kahverengi", "Siyah", "Kırmızı", "Kırmızı"},
        {"Değer (Ohm) : 1K", "Tölerans (%) : 2"}},
    {"r4_990_stays_ohm", 0, {"Beyaz", "Beyaz", "Kahverengi", "Yeşil"},
        {"Değer (Ohm) : 990 ", "Tölerans (%) : 0.5"}},
    {"r4_990k_stays_kilo", 0, {"Beyaz", "Beyaz", "Sarı", "Mavi"},
        {"Değer (Ohm) : 990K", "Tölerans (%) : 0.25"}},
    {"r4_exactly_1M_is_mega", 0, {"Kahverengi", "Siyah", "Yeşil", "Altın"},
        {"Değer (Ohm) : 1M", "Tölerans (%) : 5"}},
    {"r4_6M8", 0, {"Mavi", "Gri", "Yeşil", "Altın"}, {"Değer (Ohm) : 6.8M", "Tölerans (%) : 5"}},
    {"r4_990M", 0, {"Beyaz", "Beyaz", "Mor", "Altın"}, {"Değer (Ohm) : 990M", "Tölerans (%) : 5"}},
    {"r5_1000M", 1, {"Kahverengi", "Siyah", "Siyah", "Mor", "Kahverengi"},
        {"Değer (Ohm) : 1000M", "Tölerans (%) : 1"}},
    {"r5_9990M", 1, {"Beyaz", "Beyaz", "Beyaz", "Mor", "Kahverengi"},
        {"Değer (Ohm) : 9990M", "Tölerans (%) : 1"}},
    {"r5_3k3", 1, {"Turuncu", "Turuncu", "Siyah", "Kahverengi", "Altın"},
        {"Değer (Ohm) : 3.3K", "Tölerans (%) : 5"}},
    {"r5_leading_zero_digit", 1, {"Siyah", "Siyah", "Beyaz", "Siyah", "Altın"},
        {"Değer (Ohm) : 9 ", "Tölerans (%) : 5"}},
    {"r5_smallest_nonzero", 1, {"Siyah", "Siyah", "Kahverengi", "Gümüş", "Altın"},
        {"Değer (Ohm) : 0.01 ", "Tölerans (%) : 5"}},
    {"c4_10nF", 2, {"Kahverengi", "Siyah", "Turuncu", "Kırmızı"},
        {"Değer (F) : 10nF", "Çalışma Gerilimi (V) : 250"}},
    {"c4_100nF_not_micro", 2, {"Kahverengi", "Siyah", "Sarı", "Kahverengi"},
        {"Değer (F) : 100nF", "Çalışma Gerilimi (V) : 100"}},
    {"c4_exactly_1000pF_is_nano", 2, {"Kahverengi", "Siyah", "Kırmızı", "Sarı"},
        {"Değer (F) : 1nF", "Çalışma Gerilimi (V) : 400"}},
    {"c4_exactly_1uF", 2, {"Kahverengi", "Siyah", "Yeşil", "Mavi"},
        {"Değer (F) : 1uF", "Çalışma Gerilimi (V) : 630"}},
    {"c4_47uF", 2, {"Sarı", "Mor", "Mavi", "Kahverengi"},
        {"Değer (F) : 47uF", "Çalışma Gerilimi (V) : 100"}},
    {"c4_22pF", 2, {"Kırmızı", "Kırmızı", "Siyah", "Kahverengi"},
        {"Değer (F) : 22pF", "Çalışma Gerilimi (V) : 100"}},
    {"c4_990pF_stays_pico", 2, {"Beyaz", "Beyaz", "Kahverengi", "Kahverengi"},
        {"Değer (F) : 990pF", "Çalışma Gerilimi (V) : 100"}},
    {"c4_0p1pF", 2, {"Siyah", "Kahverengi", "Altın", "Kahverengi"},
        {"Değer (F) : 0.1pF", "Çalışma Gerilimi (V) : 100"}},
    {"c5_voltage_before_tolerance", 3, {"Sarı", "Mor", "Turuncu", "Yeşil", "Mavi"},
        {"Değer (F) : 47nF", "Çalışma Gerilimi (V) : 630", "Tölerans (%) : 5"}},
    {"c5_black_tolerance_twenty", 3, {"Kırmızı", "Kırmızı", "Kırmızı", "Siyah", "Kırmızı"},
        {"Değer (F) : 2.2nF", "Çalışma Gerilimi (V) : 250", "Tölerans (%) : 20"}},
    {"c6_temperature_coefficient", 4,
        {"Kahverengi", "Siyah", "Turuncu", "Beyaz", "Sarı", "Kırmızı"},
        {"Değer (F) : 10nF", "Çalışma Gerilimi (V) : 400", "Tölerans (%) : 10",
            "Sıcaklık Katsayısı : 2"}},
    {"c6_black_coefficient", 4, {"Mavi", "Gri", "Altın", "Kahverengi", "Mavi", "Siyah"},
        {"Değer (F) : 6.8pF", "Çalışma Gerilimi (V) : 630", "Tölerans (%) : 1",
            "Sıcaklık Katsayısı : 0"}},
};

INSTANTIATE_TEST_SUITE_P(Pages, CalculationTest, testing::ValuesIn(calcCases), RowName());

TEST(Calculation, comma_separator_is_used_in_every_number)
{
    // 471 * 10 is 4710, so both the scaled value 4,71K and the tolerance 0,25 contain a separator;
    // a number formatted by another route would show a point.
    auto view = select(1, {"Sarı", "Mor", "Kahverengi", "Kahverengi", "Mavi"});
    CalcState state;
    calculate(view, state, ",");
    EXPECT_EQ(
        captions(view), (std::vector<std::string>{"Değer (Ohm) : 4,71K", "Tölerans (%) : 0,25"}));

    // Reuses the state from the five-band page, so a third digit left over from there would show
    // up in this four-band value.
    auto r4 = select(0, {"Sarı", "Mor", "Kırmızı", "Altın"});
    calculate(r4, state, ",");
    EXPECT_EQ(r4.captions[0], "Değer (Ohm) : 4,7K");
}

TEST(Calculation, hands_back_the_reading_its_labels_were_written_from)
{
    auto view = select(3, {"Sarı", "Mor", "Turuncu", "Yeşil", "Mavi"});
    CalcState state;
    const Calculation calculation = calculatePage(view, state, ",");
    ASSERT_EQ(calculation.outcome, CalcOutcome::Calculated);
    ASSERT_TRUE(calculation.reading);
    const Reading& reading = *calculation.reading;
    // Compares addresses: the reading points at the layout that findPage returns, not at a copy.
    EXPECT_EQ(reading.page, findPage(3));
    EXPECT_EQ(reading.value, Decimal::of(47, 3)); // picofarads
    EXPECT_EQ(reading.tolerance, Decimal::of(5));
    EXPECT_EQ(reading.voltage, Decimal::of(630));
    EXPECT_TRUE(reading.complete());
    // Rebuilding the texts from the reading must give the labels already written, so the two
    // cannot drift apart.
    EXPECT_EQ(resultTexts(reading, ","), captions(view));
    EXPECT_EQ(captions(view),
        (std::vector<std::string>{
            "Değer (F) : 47nF", "Çalışma Gerilimi (V) : 630", "Tölerans (%) : 5"}));

    view.bands[4] = {0, ""}; // blank again: no reading
    EXPECT_FALSE(calculatePage(view, state, ",").reading.has_value());
}

TEST(Calculation, state_is_reset_after_a_completed_calculation_except_page_index)
{
    auto view = select(4, {"Kahverengi", "Siyah", "Turuncu", "Beyaz", "Sarı", "Kırmızı"});
    CalcState state;
    ASSERT_EQ(calculate(view, state, "."), CalcOutcome::Calculated);
    CalcState expected;
    // The expectation goes through ResetCalcState because a reset record is not the same as a new
    // one: the reset suffix is a space, while a new record's is empty.
    ResetCalcState(expected);
    // The page index is the one field that outlives the reset.
    expected.PageIndex = 4;
    EXPECT_EQ(state, expected);
    EXPECT_EQ(state.UnitSuffix, " ");
}

TEST(Calculation, pressing_twice_gives_the_same_texts)
{
    auto view = select(3, {"Sarı", "Mor", "Turuncu", "Yeşil", "Mavi"});
    CalcState state;
    calculate(view, state, ".");
    const auto first = captions(view);
    // Clears the labels so that the second press has to write them again; otherwise the old texts
    // would satisfy the comparison.
    view.captions = {};
    calculate(view, state, ".");
    EXPECT_EQ(captions(view), first);
}

struct BlankCase {
    std::int32_t page;
    // Counted from 0, whereas the printed form and the test names count from 1.
    std::size_t blankBand;
};

void PrintTo(const BlankCase& c, std::ostream* out)
{
    *out << "page " << c.page << " band " << c.blankBand + 1;
}

class BlankBandTest : public testing::TestWithParam<BlankCase> { };

TEST_P(BlankBandTest, blank_band_writes_only_the_page_index)
{
    const auto [pageIndex, blankBand] = GetParam();
    const PageLayout& page = *findPage(pageIndex);
    // Index 1 is the first colour in a drop-down, so every band starts out filled and just the one
    // under test is then set back to the blank entry 0.
    std::vector<int> indices(page.bands.size(), 1);
    indices[blankBand] = 0;
    SelectionView view;
    view.selectIndices(pageIndex, indices);
    // Marker texts in all four slots, including those the page does not use, so that any write to
    // a label is visible.
    view.captions = {"old 1", "old 2", "old 3", "old 4"};

    CalcState state;
    // Values unlike those of a new or a reset record, so that clearing the state early would be
    // noticed as well.
    state.Digit1 = 7;
    state.Multiplier = 3.5;
    state.UnitSuffix = "x";
    // Copied before the call; the page index is the sole difference allowed afterwards.
    CalcState expected = state;
    expected.PageIndex = pageIndex;

    EXPECT_EQ(calculate(view, state, "."), CalcOutcome::BlankBand);
    EXPECT_EQ(state, expected);
    EXPECT_EQ(view.captions, (std::array<std::string, 4>{"old 1", "old 2", "old 3", "old 4"}));
}

// One row per band of every page, taken from the layouts, so that no band
// can drop out of the completeness check unseen.
std::vector<BlankCase> everyBand()
{
    // The pages have 4, 5, 4, 5 and 6 bands, which makes 24 cases; a band added to a layout is
    // picked up without an edit here.
    std::vector<BlankCase> cases;
    for (const auto& page : PageLayouts)
        for (std::size_t band = 0; band < page.bands.size(); ++band)
            cases.push_back({page.index, band});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    EveryBand, BlankBandTest, testing::ValuesIn(everyBand()), [](const auto& info) {
        // Page 4 with blankBand 5 becomes page4_band6. The pair of numbers is unique, as
        // GoogleTest requires.
        return "page" + std::to_string(info.param.page) + "_band"
            + std::to_string(info.param.blankBand + 1);
    });

TEST(Calculation, no_active_page_stops_after_storing_the_index)
{
    SelectionView view;
    view.page = -1;
    CalcState state;
    // A valid earlier page, so the change to -1 proves that the index is stored before the
    // calculation gives up.
    state.PageIndex = 2;
    EXPECT_EQ(calculate(view, state, "."), CalcOutcome::NoPage);
    EXPECT_EQ(state.PageIndex, -1);
    // Still empty as in a new record: neither the scaling nor the reset, which both set a suffix,
    // has run.
    EXPECT_EQ(state.UnitSuffix, "");
}

TEST(Calculation, unmatched_text_or_no_selection_leaves_the_field_at_zero)
{
    // Band 2 shows a text no table knows; band 3 has nothing selected (-1),
    // which is not the blank entry and so does not stop the calculation.
    auto view = select(0, {"Kırmızı", "Kırmızı", "Kırmızı", "Altın"});
    // The band keeps its valid index and just its text changes, which shows that the colour is
    // looked up by text. The second digit then counts as 0, giving 20 * 100 = 2000, or 2K.
    view.bands[1].text = "kırmızı";
    CalcState state;
    ResetCalcState(state);
    ASSERT_EQ(calculate(view, state, "."), CalcOutcome::Calculated);
    EXPECT_EQ(view.captions[0], "Değer (Ohm) : 2K");

    // With no multiplier found the field is 0, and so is the value. The state is the one just
    // used, so a multiplier of 100 surviving from the previous run would give 2K again.
    view.bands[2] = {-1, ""};
    ASSERT_EQ(calculate(view, state, "."), CalcOutcome::Calculated);
    EXPECT_EQ(view.captions[0], "Değer (Ohm) : 0 ");
    // The tolerance band is untouched and still reads gold, so one unmatched band does not affect
    // the others.
    EXPECT_EQ(view.captions[1], "Tölerans (%) : 5");
}

TEST(Calculation, first_calculation_after_start_sees_a_zero_record)
{
    // A fresh record has an empty suffix; scaling always sets one.
    auto view = select(2, {"Kırmızı", "Kırmızı", "Siyah", "Kahverengi"});
    // Deliberately not passed through ResetCalcState, to match the program's very first
    // calculation.
    CalcState fresh;
    calculate(view, fresh, ".");
    EXPECT_EQ(view.captions[0], "Değer (F) : 22pF");
}

TEST(SelectionView, out_of_range_index_selects_nothing)
{
    SelectionView view;
    // The digit lists have 11 entries, 0 to 10, so 11 is one past the end. Index 10 would be valid
    // there but is too high for the tolerance band: the limit comes from each band's own list.
    const int indices[] = {11, -5, 0, 10};
    view.selectIndices(0, indices);
    EXPECT_EQ(view.bands[0].index, -1);
    EXPECT_EQ(view.bands[1].index, -1);
    EXPECT_EQ(view.bands[2].index, 0);
    // Index 0 is a real selection, the blank entry, and brings its text along; an index of -1
    // stands for no selection at all.
    EXPECT_EQ(view.bands[2].text, " ");
    EXPECT_EQ(view.bands[3].index, -1); // the tolerance list has 9 entries
}

TEST(PageLayouts, pages_match_their_tab_order_and_component_kind)
{
    for (std::size_t i = 0; i < PageLayouts.size(); ++i) {
        EXPECT_EQ(PageLayouts[i].index, static_cast<std::int32_t>(i));
        // The same object is expected, not an equal one, since readings are compared by the
        // address of their page.
        EXPECT_EQ(findPage(static_cast<std::int32_t>(i)), &PageLayouts[i]);
    }
    // The five pages are numbered 0 to 4, so 5 and -1 are the nearest invalid indices; both give a
    // null pointer.
    EXPECT_EQ(findPage(5), nullptr);
    EXPECT_EQ(findPage(-1), nullptr);
    EXPECT_EQ(PageLayouts[0].bands.size(), 4u);
    EXPECT_EQ(PageLayouts[1].bands.size(), 5u);
    EXPECT_EQ(PageLayouts[4].bands.size(), 6u);
    // The sixth band of this capacitor page uses the digit table and not the resistor's ppm/K
    // table, which is why red reads as 2 there and not as 50.
    EXPECT_EQ(PageLayouts[4].bands[5].role, BandRole::Digit);
}

TEST(PageLayouts, idle_captions_differ_from_result_captions_where_designed)
{
    using enum Result;
    // The resistor's idle caption already ends in a space. The capacitor's idle captions end at
    // the colon and gain the space only in the result form, so one cannot be derived from the
    // other by appending the number.
    EXPECT_EQ(idleCaption(Value, ComponentKind::Resistor), "Değer (Ohm) : ");
    EXPECT_EQ(idleCaption(Value, ComponentKind::Capacitor), "Değer (F) :");
    EXPECT_EQ(resultCaption(Value, ComponentKind::Capacitor), "Değer (F) : ");
    EXPECT_EQ(idleCaption(Tolerance, ComponentKind::Capacitor), "Tölerans (%) :");
    EXPECT_EQ(idleCaption(Voltage, ComponentKind::Capacitor), "Çalışma Gerilimi (V) :");
    EXPECT_EQ(
        idleCaption(TemperatureCoefficient, ComponentKind::Capacitor), "Sıcaklık Katsayısı :");
}

// Written out band by band: the meaning of a band is what the window's
// descriptions and the command line's role names are made from.
TEST(PageLayouts, every_band_has_its_meaning)
{
    using M = BandMeaning;
    // On pages 3 and 4 the tolerance band comes before the voltage band, although their results
    // are written with the voltage first.
    const std::vector<std::vector<M>> expected = {
        {M::Digit1, M::Digit2, M::Multiplier, M::Tolerance},
        {M::Digit1, M::Digit2, M::Digit3, M::Multiplier, M::Tolerance},
        {M::Digit1, M::Digit2, M::Multiplier, M::Voltage},
        {M::Digit1, M::Digit2, M::Multiplier, M::Tolerance, M::Voltage},
        {M::Digit1, M::Digit2, M::Multiplier, M::Tolerance, M::Voltage, M::TemperatureCoefficient},
    };
    // Indexes expected by page number, so a new page needs its own row above.
    for (std::size_t p = 0; p < PageCount; ++p) {
        const PageLayout& page = PageLayouts[p];
        // Ends the test on a length mismatch, before the inner loop could index past the end of
        // the expected row.
        ASSERT_EQ(page.bands.size(), expected[p].size()) << "page " << p;
        for (std::size_t band = 0; band < page.bands.size(); ++band)
            EXPECT_EQ(bandMeaning(page, band), expected[p][band])
                << "page " << p << " band " << band + 1;
    }
}

} // namespace
