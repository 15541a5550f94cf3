// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

using namespace telvino;

namespace {

struct LookupCase {
    const char* name;
    BandRole role;
    std::string text;
    std::optional<double> expected;
};

void PrintTo(const LookupCase& c, std::ostream* out)
{
    *out << c.name;
}

std::optional<double> lookup(BandRole role, std::string_view text)
{
    if (role == BandRole::Digit) {
        const auto digit = lookupDigit(text);
        return digit ? std::optional<double>(*digit) : std::nullopt;
    }
    return lookupFactor(role, text);
}

class LookupTest : public testing::TestWithParam<LookupCase> { };

TEST_P(LookupTest, finds_exact_names_only)
{
    const auto& c = GetParam();
    EXPECT_EQ(lookup(c.role, c.text), c.expected);
}

using enum BandRole;
const LookupCase lookupCases[] = {
    {"black_digit", Digit, "Siyah", 0},
    {"white_digit", Digit, "Beyaz", 9},
    {"red_digit", Digit, "Kırmızı", 2},
    {"gold_is_no_digit", Digit, "Altın", std::nullopt},
    {"violet_resistor_multiplier", ResistorMultiplier, "Mor", 10000000},
    {"violet_not_capacitor_multiplier", CapacitorMultiplier, "Mor", std::nullopt},
    {"grey_not_resistor_multiplier", ResistorMultiplier, "Gri", std::nullopt},
    {"gold_resistor_multiplier", ResistorMultiplier, "Altın", 0.1},
    {"gold_capacitor_multiplier", CapacitorMultiplier, "Altın", 0.1},
    {"silver_resistor_multiplier", ResistorMultiplier, "Gümüş", 0.01},
    {"silver_not_capacitor_multiplier", CapacitorMultiplier, "Gümüş", std::nullopt},
    {"grey_resistor_tolerance", ResistorTolerance, "Gri", 0.05},
    {"black_not_resistor_tolerance", ResistorTolerance, "Siyah", std::nullopt},
    {"black_capacitor_tolerance_is_twenty", CapacitorTolerance, "Siyah", 20},
    {"white_capacitor_tolerance", CapacitorTolerance, "Beyaz", 10},
    {"green_capacitor_tolerance", CapacitorTolerance, "Yeşil", 5},
    {"blue_working_voltage", WorkingVoltage, "Mavi", 630},
    {"black_not_working_voltage", WorkingVoltage, "Siyah", std::nullopt},
    {"lower_case", Digit, "siyah", std::nullopt},
    {"upper_case", ResistorMultiplier, "MOR", std::nullopt},
    {"leading_space", Digit, " Mor", std::nullopt},
    {"trailing_space", ResistorTolerance, "Altın ", std::nullopt},
    {"dotted_i_for_dotless", Digit, "Kirmizi", std::nullopt},
    {"dotted_capital_i", Digit, "Kİrmizi", std::nullopt},
    {"decomposed_u_umlaut", ResistorMultiplier, "Gu\xCC\x88mu\xCC\x88s\xCC\xA7", std::nullopt},
    {"prefix_only", Digit, "Kahve", std::nullopt},
    {"embedded_nul", Digit, std::string("Mor\0", 4), std::nullopt},
    {"resistor_blank", Digit, " ", std::nullopt},
    {"capacitor_blank", CapacitorMultiplier, "", std::nullopt},
    {"blank_voltage", WorkingVoltage, "", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Tables, LookupTest, testing::ValuesIn(lookupCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourTables, every_listed_name_is_a_colour_of_the_vocabulary)
{
    for (const auto role : {Digit, ResistorMultiplier, ResistorTolerance, CapacitorMultiplier,
             CapacitorTolerance, WorkingVoltage})
        for (const auto name : roleColours(role))
            EXPECT_NE(std::find(ColourNames.begin(), ColourNames.end(), name), ColourNames.end())
                << name;
}

struct ItemListCase {
    BandRole role;
    std::size_t size;
    std::string_view first;
    std::string_view last;
};

TEST(ColourTables, item_lists_have_the_blank_entry_then_the_table_in_order)
{
    const ItemListCase cases[] = {
        {Digit, 11, "Siyah", "Beyaz"},
        {ResistorMultiplier, 11, "Siyah", "Gümüş"},
        {ResistorTolerance, 9, "Kahverengi", "Gümüş"},
        {CapacitorMultiplier, 9, "Siyah", "Altın"},
        {CapacitorTolerance, 6, "Siyah", "Beyaz"},
        {WorkingVoltage, 5, "Kahverengi", "Mavi"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(itemCount(c.role), c.size);
        EXPECT_EQ(itemText(c.role, ComponentKind::Resistor, 0), " ");
        EXPECT_EQ(itemText(c.role, ComponentKind::Capacitor, 0), "");
        EXPECT_EQ(itemText(c.role, ComponentKind::Capacitor, 1), c.first);
        EXPECT_EQ(itemText(c.role, ComponentKind::Capacitor, c.size - 1), c.last);
        EXPECT_EQ(itemText(c.role, ComponentKind::Capacitor, c.size), std::nullopt);
    }
}

TEST(ColourTables, capacitor_multiplier_list_stops_at_blue_then_gold)
{
    const auto names = roleColours(CapacitorMultiplier);
    EXPECT_EQ(names[6], "Mavi");
    EXPECT_EQ(names[7], "Altın");
}

TEST(ColourTables, names_are_utf8_with_turkish_letters)
{
    EXPECT_EQ(colour::Red, "K\xC4\xB1rm\xC4\xB1z\xC4\xB1");
    EXPECT_EQ(colour::Yellow, "Sar\xC4\xB1");
    EXPECT_EQ(colour::Green, "Ye\xC5\x9Fil");
    EXPECT_EQ(colour::Silver, "G\xC3\xBCm\xC3\xBC\xC5\x9F");
}

} // namespace
