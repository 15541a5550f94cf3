// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandardSeries.h"

#include "DecimalTestHelpers.h"

#include "RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace telvino;
using testing_helpers::dec;

namespace {

using rows::PrintTo;

// Checks the tables of standard values against a published list, and the two questions asked of
// them: which series hold a value, and which value of a series is nearest. The tables store
// whole-number mantissas, which become values from 1 up to 10 with the help of seriesDigits.
// Membership does not depend on the decade, while the nearest value may lie in the next one. This
// helper turns a SeriesSet into names so that it can be compared with a written list.
std::vector<std::string> names(SeriesSet set)
{
    std::vector<std::string> result;
    // The names follow the order of AllSeries, and vectors compare in order, so expected lists
    // must be written from E3 up to E192.
    for (const Series series : AllSeries)
        if (set.contains(series))
            result.emplace_back(seriesName(series));
    return result;
}

TEST(StandardSeries, tables_match_the_published_list)
{
    std::ifstream file(TELVINO_SERIES_FILE);
    ASSERT_TRUE(file) << TELVINO_SERIES_FILE;
    std::map<std::string, std::vector<std::string>> published;
    for (std::string line; std::getline(file, line);) {
        // The test for an empty line comes first, as line[0] has no character to look at there.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        // The map entry is made by the first value, so a name with no values after it adds no
        // series and the count below shows it missing.
        for (std::string value; words >> value;)
            published[name].push_back(value);
    }
    // Equal counts, together with the contains check for each series, also rule out a series in
    // the file that the tables do not know.
    ASSERT_EQ(published.size(), AllSeries.size());

    for (const Series series : AllSeries) {
        const std::string name(seriesName(series));
        SCOPED_TRACE(name);
        ASSERT_TRUE(published.contains(name));
        std::vector<Decimal> expected;
        for (const auto& value : published[name]) {
            // The one added to the digits stands for the decimal point: 4.7 has two digits and
            // three characters.
            expected.push_back(dec(value));
            // Written with the series' number of significant digits.
            EXPECT_EQ(value.size(), static_cast<std::size_t>(seriesDigits(series)) + 1) << value;
        }
        std::vector<Decimal> ours;
        // A mantissa of 47 with two digits gets the exponent 1 - 2 = -1 and becomes 4.7; 475 with
        // three digits gets -2 and becomes 4.75.
        for (const auto mantissa : seriesMantissas(series))
            ours.push_back(*Decimal::make(mantissa, 1 - seriesDigits(series)));
        // Order and repeats count here, so the table must list its values in the order of the
        // file.
        EXPECT_EQ(ours, expected);
    }
}

// The list of series is complete: a series found but not listed fails the row as much as one
// missing, and an empty list means that no series holds the value.
struct MembershipCase {
    const char* name;
    Decimal value;
    std::vector<std::string> series;
};

class SeriesOfTest : public testing::TestWithParam<MembershipCase> { };

TEST_P(SeriesOfTest, lists_every_series_holding_the_value)
{
    const auto& c = GetParam();
    EXPECT_EQ(names(seriesOf(c.value)), c.series);
}

const std::vector<std::string> E24Family{"E3", "E6", "E12", "E24"};

const MembershipCase membershipCases[] = {
    {"4k7", dec("4700"), {"E3", "E6", "E12", "E24", "E192"}},
    {"4.75_three_digits", dec("4.75"), {"E96", "E192"}},
    {"4.7_any_decade_small", dec("0.047"), {"E3", "E6", "E12", "E24", "E192"}},
    {"one_in_every_series", dec("1"), {"E3", "E6", "E12", "E24", "E48", "E96", "E192"}},
    {"ten_is_the_next_decades_one", dec("10"), {"E3", "E6", "E12", "E24", "E48", "E96", "E192"}},
    {"zero_in_none", Decimal(), {}},
    {"E12_only_from_E12", dec("12000"), {"E12", "E24", "E192"}},
    {"E24_only", dec("4.3"), {"E24"}},
    // The values a rounding of 10^(i/24) would get wrong.
    {"E24_2.7", dec("2.7"), {"E12", "E24"}},
    {"E24_3.0", dec("3"), {"E24"}},
    {"E24_3.3", dec("3.3"), {"E6", "E12", "E24"}},
    {"E24_3.6", dec("3.6"), {"E24"}},
    {"E24_3.9", dec("3.9"), {"E12", "E24"}},
    {"E24_8.2", dec("8.2"), {"E12", "E24"}},
    {"formula_2.6_is_in_none", dec("2.6"), {}},
    {"formula_8.3_is_in_none", dec("8.3"), {}},
    {"E192_9.20", dec("9.2"), {"E192"}},
    {"formula_9.19_is_in_none", dec("9.19"), {}},
    {"more_digits_than_any_series", dec("4.701"), {}},
    {"E48_value", dec("1.21"), {"E48", "E96", "E192"}},
};

INSTANTIATE_TEST_SUITE_P(
    Values, SeriesOfTest, testing::ValuesIn(membershipCases), [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so
        // 4.75_three_digits becomes 4_75_three_digits. Names must still differ after that.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

struct NearestCase {
    const char* name;
    Series series;
    Decimal value;
    Decimal expected;
};

class NearestTest : public testing::TestWithParam<NearestCase> { };

TEST_P(NearestTest, finds_the_nearest_value_across_decades)
{
    const auto& c = GetParam();
    // An empty result never equals a Decimal, so this also fails when no nearest value is found.
    EXPECT_EQ(nearestInSeries(c.series, c.value), c.expected);
}

// Nearest means the smallest difference, not the smallest ratio. 1.0499 lies below the midpoint
// 1.05 and goes to 1, though it is above the square root of 1.1, about 1.0488, where a ratio would
// tip to 1.1. 5.9e-30 is a tie as well, halfway between 5.6 and 6.2, and goes up.
const NearestCase nearestCases[] = {
    {"up_across_the_decade", Series::E24, dec("9.9"), dec("10")},
    {"down_stays_in_the_decade", Series::E24, dec("9.3"), dec("9.1")},
    {"just_below_one_goes_up", Series::E24, dec("0.98"), dec("1")},
    {"member_is_its_own_nearest", Series::E24, dec("4700"), dec("4700")},
    {"4k71_in_E24", Series::E24, dec("4710"), dec("4700")},
    {"4k71_in_E96", Series::E96, dec("4710"), dec("4750")},
    {"tie_goes_to_the_larger", Series::E24, dec("1.05"), dec("1.1")},
    {"just_below_the_tie", Series::E24, dec("1.0499"), dec("1")},
    {"E96_across_the_decade", Series::E96, dec("99.0"), dec("100")},
    {"E96_top_of_decade", Series::E96, dec("9.7"), dec("9.76")},
    {"many_digits", Series::E24, dec("4.849999999999999"), dec("4.7")},
    {"tiny", Series::E24, dec("5.9e-30"), dec("6.2e-30")},
};

INSTANTIATE_TEST_SUITE_P(Values, NearestTest, testing::ValuesIn(nearestCases), RowName());

// In every decade a Decimal holds, the lowest and highest included, where
// the neighbours of a value would be out of range.
TEST(StandardSeries, every_value_of_a_series_is_its_own_nearest_in_every_decade)
{
    // MaxExponent - 2 is there for the three-digit series: their mantissa 100 is 1 with two more
    // decades, so it fits at that exponent but no longer at the two after it.
    const std::int64_t exponents[] = {Decimal::MinExponent, Decimal::MinExponent + 1, -13, -1, 0, 1,
        9, Decimal::MaxExponent - 2, Decimal::MaxExponent - 1, Decimal::MaxExponent};
    for (const Series series : AllSeries) {
        for (const auto mantissa : seriesMantissas(series)) {
            for (const std::int64_t exponent : exponents) {
                const auto value = Decimal::make(mantissa, exponent);
                if (!value)
                    continue; // 10 at the largest exponent is 1 past it
                EXPECT_EQ(nearestInSeries(series, *value), value)
                    << seriesName(series) << " " << value->toString();
            }
        }
    }
}

TEST(StandardSeries, zero_has_no_nearest_value)
{
    // Zero lies in no decade, so there is nothing to look up and the result is empty.
    EXPECT_FALSE(nearestInSeries(Series::E24, Decimal()));
}

} // namespace
