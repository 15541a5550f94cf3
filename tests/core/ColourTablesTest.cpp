// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourTables.h"
#include "ExactTables.h"

#include "Colours.h"
#include "DecimalTestHelpers.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace telvino;

namespace {

using rows::PrintTo;

// Expected values are written as the decimals of the colour code ("0.05"),
// compared exactly with what a colour stands for.
struct LookupCase {
    // Label that tells the rows apart in test output; GoogleTest needs parameter names that are
    // unique and made of letters, digits and underscores.
    const char* name;
    BandRole role;
    // Owns its characters, unlike the string_view beside it, because the embedded_nul row builds a
    // four-character temporary that a view would outlive.
    std::string text;
    // std::nullopt means that the role does not offer a colour of that name; "0" is a real value
    // and differs from it.
    std::optional<std::string_view> expected;
};

// A drop-down's text read as the program reads it: the colour it names in
// that role (as the decoder reads a band), then the exact value that colour
// stands for there (as a reading and the encoder use it).
std::optional<Decimal> lookup(BandRole role, std::string_view text)
{
    // Nothing comes back when the role does not offer the text. "Mor" resolves for
    // ResistorMultiplier but not for CapacitorMultiplier, so the role has to go into both steps.
    const auto colour = roleColour(role, text);
    // The colour is dereferenced only after the check. An empty result can come from either step,
    // which is why the test below also checks the first step by itself.
    return colour ? exactValue(role, *colour) : std::nullopt;
}

// Carries an absent expectation through unchanged, so that a row's std::nullopt compares equal to
// a failed lookup and dec() is called only with real text.
std::optional<Decimal> decimal(std::optional<std::string_view> text)
{
    return text ? std::optional<Decimal>(testing_helpers::dec(*text)) : std::nullopt;
}

class LookupTest : public testing::TestWithParam<LookupCase> { };

TEST_P(LookupTest, finds_exact_names_only)
{
    const auto& c = GetParam();
    // Compares two optionals: both empty, or both holding the same exact decimal. By itself it
    // would also pass if roleColour found a colour for which exactValue had no value.
    EXPECT_EQ(lookup(c.role, c.text), decimal(c.expected));
    // The drop-down offers the colour exactly where it stands for a value.
    EXPECT_EQ(roleColour(c.role, c.text).has_value(), c.expected.has_value());
}

using enum BandRole;
// The rows come in three sorts: colours with a value in the role, colours the role leaves out, and
// spellings close to a real name. The last sort pins byte-for-byte matching: no case folding,
// trimming, prefix match or Unicode normalisation. The decomposed row writes u and s followed by
// combining marks, which looks like Gümüş on screen but has different bytes.
const LookupCase lookupCases[] = {
    {"black_digit", Digit, "Siyah", "0"},
    {"white_digit", Digit, "Beyaz", "9"},
    {"red_digit", Digit, "Kırmızı", "2"},
    {"gold_is_no_digit", Digit, "Altın", std::nullopt},
    {"violet_resistor_multiplier", ResistorMultiplier, "Mor", "10000000"},
    {"violet_not_capacitor_multiplier", CapacitorMultiplier, "Mor", std::nullopt},
    {"grey_not_resistor_multiplier", ResistorMultiplier, "Gri", std::nullopt},
    {"gold_resistor_multiplier", ResistorMultiplier, "Altın", "0.1"},
    {"gold_capacitor_multiplier", CapacitorMultiplier, "Altın", "0.1"},
    {"silver_resistor_multiplier", ResistorMultiplier, "Gümüş", "0.01"},
    {"silver_not_capacitor_multiplier", CapacitorMultiplier, "Gümüş", std::nullopt},
    {"grey_resistor_tolerance", ResistorTolerance, "Gri", "0.05"},
    {"black_not_resistor_tolerance", ResistorTolerance, "Siyah", std::nullopt},
    {"black_capacitor_tolerance_is_twenty", CapacitorTolerance, "Siyah", "20"},
    {"white_capacitor_tolerance", CapacitorTolerance, "Beyaz", "10"},
    {"green_capacitor_tolerance", CapacitorTolerance, "Yeşil", "5"},
    {"blue_working_voltage", WorkingVoltage, "Mavi", "630"},
    {"black_not_working_voltage", WorkingVoltage, "Siyah", std::nullopt},
    {"black_temperature_coefficient_is_the_largest", TemperatureCoefficient, "Siyah", "250"},
    {"white_not_temperature_coefficient", TemperatureCoefficient, "Beyaz", std::nullopt},
    {"gold_not_temperature_coefficient", TemperatureCoefficient, "Altın", std::nullopt},
    {"yellow_inductor_multiplier", InductorMultiplier, "Sarı", "10000"},
    {"green_not_inductor_multiplier", InductorMultiplier, "Yeşil", std::nullopt},
    {"silver_inductor_tolerance", InductorTolerance, "Gümüş", "10"},
    {"brown_not_inductor_tolerance", InductorTolerance, "Kahverengi", std::nullopt},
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

INSTANTIATE_TEST_SUITE_P(Tables, LookupTest, testing::ValuesIn(lookupCases), RowName());

// Every entry of every role's table, in drop-down order, written out from
// the colour code itself rather than taken from the core's tables, so that
// a wrong value or a dropped, added or moved colour shows up here.
struct TableEntry {
    // Selects the table that the row belongs to; the order test filters on it.
    BandRole role;
    // Must stay plain ASCII because it ends up in the generated test name, where the Turkish
    // spelling would not be accepted.
    const char* name; // ASCII colour name for the row's name
    std::string_view colour;
    // Decimal text read by dec(), so that 0.05 is compared as exactly 5 hundredths and not as the
    // nearest double.
    std::string_view value;
};

// Within one role the row order is significant, since the order test compares it with the
// drop-down. The order of the role groups among themselves does not matter.
const TableEntry tableEntries[] = {
    {Digit, "black", "Siyah", "0"},
    {Digit, "brown", "Kahverengi", "1"},
    {Digit, "red", "Kırmızı", "2"},
    {Digit, "orange", "Turuncu", "3"},
    {Digit, "yellow", "Sarı", "4"},
    {Digit, "green", "Yeşil", "5"},
    {Digit, "blue", "Mavi", "6"},
    {Digit, "violet", "Mor", "7"},
    {Digit, "grey", "Gri", "8"},
    {Digit, "white", "Beyaz", "9"},

    {ResistorMultiplier, "black", "Siyah", "1"},
    {ResistorMultiplier, "brown", "Kahverengi", "10"},
    {ResistorMultiplier, "red", "Kırmızı", "100"},
    {ResistorMultiplier, "orange", "Turuncu", "1000"},
    {ResistorMultiplier, "yellow", "Sarı", "10000"},
    {ResistorMultiplier, "green", "Yeşil", "100000"},
    {ResistorMultiplier, "blue", "Mavi", "1000000"},
    {ResistorMultiplier, "violet", "Mor", "10000000"},
    {ResistorMultiplier, "gold", "Altın", "0.1"},
    {ResistorMultiplier, "silver", "Gümüş", "0.01"},

    {ResistorTolerance, "brown", "Kahverengi", "1"},
    {ResistorTolerance, "red", "Kırmızı", "2"},
    {ResistorTolerance, "green", "Yeşil", "0.5"},
    {ResistorTolerance, "blue", "Mavi", "0.25"},
    {ResistorTolerance, "violet", "Mor", "0.1"},
    {ResistorTolerance, "grey", "Gri", "0.05"},
    {ResistorTolerance, "gold", "Altın", "5"},
    {ResistorTolerance, "silver", "Gümüş", "10"},

    {CapacitorMultiplier, "black", "Siyah", "1"},
    {CapacitorMultiplier, "brown", "Kahverengi", "10"},
    {CapacitorMultiplier, "red", "Kırmızı", "100"},
    {CapacitorMultiplier, "orange", "Turuncu", "1000"},
    {CapacitorMultiplier, "yellow", "Sarı", "10000"},
    {CapacitorMultiplier, "green", "Yeşil", "100000"},
    {CapacitorMultiplier, "blue", "Mavi", "1000000"},
    {CapacitorMultiplier, "gold", "Altın", "0.1"},

    {CapacitorTolerance, "black", "Siyah", "20"},
    {CapacitorTolerance, "brown", "Kahverengi", "1"},
    {CapacitorTolerance, "red", "Kırmızı", "2"},
    {CapacitorTolerance, "green", "Yeşil", "5"},
    {CapacitorTolerance, "white", "Beyaz", "10"},

    {WorkingVoltage, "brown", "Kahverengi", "100"},
    {WorkingVoltage, "red", "Kırmızı", "250"},
    {WorkingVoltage, "yellow", "Sarı", "400"},
    {WorkingVoltage, "blue", "Mavi", "630"},

    // ppm/K, the six-band resistor's last band.
    {TemperatureCoefficient, "black", "Siyah", "250"},
    {TemperatureCoefficient, "brown", "Kahverengi", "100"},
    {TemperatureCoefficient, "red", "Kırmızı", "50"},
    {TemperatureCoefficient, "orange", "Turuncu", "15"},
    {TemperatureCoefficient, "yellow", "Sarı", "25"},
    {TemperatureCoefficient, "green", "Yeşil", "20"},
    {TemperatureCoefficient, "blue", "Mavi", "10"},
    {TemperatureCoefficient, "violet", "Mor", "5"},
    {TemperatureCoefficient, "grey", "Gri", "1"},

    // Microhenries.
    {InductorMultiplier, "black", "Siyah", "1"},
    {InductorMultiplier, "brown", "Kahverengi", "10"},
    {InductorMultiplier, "red", "Kırmızı", "100"},
    {InductorMultiplier, "orange", "Turuncu", "1000"},
    {InductorMultiplier, "yellow", "Sarı", "10000"},
    {InductorMultiplier, "gold", "Altın", "0.1"},
    {InductorMultiplier, "silver", "Gümüş", "0.01"},

    {InductorTolerance, "gold", "Altın", "5"},
    {InductorTolerance, "silver", "Gümüş", "10"},
};

// Written by hand because C++ cannot iterate over an enum; the loops below visit the roles through
// this array.
constexpr BandRole AllRoles[]
    = {Digit, ResistorMultiplier, ResistorTolerance, CapacitorMultiplier, CapacitorTolerance,
        WorkingVoltage, TemperatureCoefficient, InductorMultiplier, InductorTolerance};
// Breaks the build when the number of roles changes without this list following, so that a new
// role cannot miss the loops below.
static_assert(std::size(AllRoles) == BandRoleCount);

// The result is used inside GoogleTest parameter names as well as in failure messages, so it has
// to keep to letters, digits and underscores and differ from role to role.
std::string roleName(BandRole role)
{
    // There is no default label, which lets compilers that check enum switches warn about a role
    // without a case.
    switch (role) {
    case Digit: return "digit";
    case ResistorMultiplier: return "resistor_multiplier";
    case ResistorTolerance: return "resistor_tolerance";
    case CapacitorMultiplier: return "capacitor_multiplier";
    case CapacitorTolerance: return "capacitor_tolerance";
    case WorkingVoltage: return "working_voltage";
    case TemperatureCoefficient: return "temperature_coefficient";
    case InductorMultiplier: return "inductor_multiplier";
    case InductorTolerance: return "inductor_tolerance";
    }
    // Reached only by a value that matches none of the cases; it also keeps control from running
    // off the end of a function that returns a string.
    return "unknown_role";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// TableEntry. A row then prints as "digit black" and not as raw bytes.
void PrintTo(const TableEntry& e, std::ostream* out)
{
    *out << roleName(e.role) << " " << e.name;
}

class TableEntryTest : public testing::TestWithParam<TableEntry> { };

TEST_P(TableEntryTest, colour_stands_for_its_value)
{
    const auto& e = GetParam();
    // An empty optional is unequal to a Decimal, so a missing colour fails here without being
    // dereferenced.
    EXPECT_EQ(lookup(e.role, e.colour), testing_helpers::dec(e.value));
}

// The role goes in front because colours recur between tables: black alone would name several
// rows, while digit_black and capacitor_tolerance_black are distinct.
INSTANTIATE_TEST_SUITE_P(EveryEntry, TableEntryTest, testing::ValuesIn(tableEntries),
    [](const auto& info) { return roleName(info.param.role) + "_" + info.param.name; });

// Complements the row-by-row test, which looks up the listed colours and so would not notice an
// extra colour or a changed order.
TEST(ColourTables, every_role_offers_exactly_its_listed_colours_in_order)
{
    for (const auto role : AllRoles) {
        std::vector<std::string_view> expected;
        // Picks out one role's rows in the order they are written. CapacitorTolerance gives Siyah,
        // Kahverengi, Kırmızı, Yeşil, Beyaz.
        for (const auto& e : tableEntries)
            if (e.role == role)
                expected.push_back(e.colour);
        EXPECT_EQ(colours::names(roleColours(role)), expected) << roleName(role);
    }
}

TEST(ColourTables, colours_are_named_and_found_by_their_names)
{
    // The order is that of the Colour enumerators, because the loop turns positions into colours:
    // position 7, "Mor", has to be Colour(7).
    const std::vector<std::string_view> vocabulary = {"Siyah", "Kahverengi", "Kırmızı", "Turuncu",
        "Sarı", "Yeşil", "Mavi", "Mor", "Gri", "Beyaz", "Altın", "Gümüş"};
    // Stops the test on a mismatch, before the loop can cast a position that has no enumerator.
    ASSERT_EQ(vocabulary.size(), ColourCount);
    for (std::size_t i = 0; i < vocabulary.size(); ++i) {
        const auto colour = static_cast<Colour>(i);
        // The two checks cover both directions, colour to name and name to colour, so a pair
        // swapped in just one of them is caught.
        EXPECT_EQ(colourName(colour), vocabulary[i]);
        EXPECT_EQ(colourNamed(vocabulary[i]), colour);
    }
    // Names are case-sensitive, and neither of the two blank drop-down texts, "" and " ", counts
    // as a colour.
    EXPECT_FALSE(colourNamed("siyah"));
    EXPECT_FALSE(colourNamed(""));
    EXPECT_FALSE(colourNamed(" "));
}

TEST(ColourTables, each_entry_of_a_drop_down_is_a_colour_and_back)
{
    for (const auto role : AllRoles) {
        // Entry 0 is the blank one and itemCount includes it, so colours sit at 1 to itemCount -
        // 1. These two checks cover the positions just outside that range.
        EXPECT_FALSE(itemColour(role, 0)) << roleName(role);
        EXPECT_FALSE(itemColour(role, itemCount(role))) << roleName(role);
        for (std::size_t entry = 1; entry < itemCount(role); ++entry) {
            const auto colour = itemColour(role, entry);
            // Has to be an ASSERT, since the next lines dereference the colour.
            ASSERT_TRUE(colour) << roleName(role) << " " << entry;
            // Closes the round trip from entry to colour and back; entryOf must count the blank
            // entry just as itemColour does.
            EXPECT_EQ(entryOf(role, *colour), entry);
            EXPECT_EQ(itemText(role, ComponentKind::Resistor, entry), colourName(*colour));
        }
    }
    EXPECT_FALSE(entryOf(CapacitorMultiplier, Colour::Violet));
    // The voltages run brown, red, yellow, blue; with the blank at 0, blue is entry 4.
    EXPECT_EQ(entryOf(WorkingVoltage, Colour::Blue), 4u);
}

struct ItemListCase {
    BandRole role;
    // Counts the blank entry too: WorkingVoltage has four colours and a size of 5.
    std::size_t size;
    // Text of entry 1, the one right after the blank.
    std::string_view first;
    // Text of entry size - 1, the final valid one.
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
        {TemperatureCoefficient, 10, "Siyah", "Gri"},
        {InductorMultiplier, 8, "Siyah", "Gümüş"},
        {InductorTolerance, 3, "Altın", "Gümüş"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(itemCount(c.role), c.size);
        // The blank entry's text depends on the component kind: one space for resistors, an empty
        // string for capacitors. The role makes no difference to it.
        EXPECT_EQ(itemText(c.role, ComponentKind::Resistor, 0), " ");
        EXPECT_EQ(itemText(c.role, ComponentKind::Capacitor, 0), "");
        EXPECT_EQ(itemText(c.role, ComponentKind::Capacitor, 1), c.first);
        EXPECT_EQ(itemText(c.role, ComponentKind::Capacitor, c.size - 1), c.last);
        // One past the end gives no text at all, which is distinct from the empty text of a
        // capacitor's blank entry.
        EXPECT_EQ(itemText(c.role, ComponentKind::Capacitor, c.size), std::nullopt);
    }
}

TEST(ColourTables, capacitor_multiplier_list_stops_at_blue_then_gold)
{
    // roleColours has no blank entry, so positions here are one lower than in the drop-down. Black
    // to blue fill 0 to 6 for the powers of ten up to 1000000, and gold follows at 7 because
    // violet, grey and white are not offered.
    const auto colours = roleColours(CapacitorMultiplier);
    EXPECT_EQ(colours[6], Colour::Blue);
    EXPECT_EQ(colours[7], Colour::Gold);
}

TEST(ColourTables, names_are_utf8_with_turkish_letters)
{
    // The expected bytes are spelt as escapes so that the check does not depend on how this source
    // is encoded: C4 B1 is ı, C5 9F is ş and C3 BC is ü. A hex escape swallows following hex
    // digits, so a letter from a to f straight after one would need a split literal.
    EXPECT_EQ(colour::Red, "K\xC4\xB1rm\xC4\xB1z\xC4\xB1");
    EXPECT_EQ(colour::Yellow, "Sar\xC4\xB1");
    EXPECT_EQ(colour::Green, "Ye\xC5\x9Fil");
    EXPECT_EQ(colour::Silver, "G\xC3\xBCm\xC3\xBC\xC5\x9F");
}

} // namespace
