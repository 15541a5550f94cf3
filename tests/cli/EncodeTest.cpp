// SPDX-License-Identifier: GPL-3.0-or-later
// --encode: from a value (and the page's other bands) to colours, which
// read back as the page's colours give the value again.
#include "CliRun.h"
#include "Utf8.h"

#include "ColourTables.h"
#include "PageLayouts.h"

#include "RowName.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace telvino;
using namespace telvino::cli;

namespace {

using rows::PrintTo;

// A command line for encoding that must succeed. Its args leave out --encode, which the test puts
// in front, so a row starts with the page, then the value, then the values of the other bands in
// band order.
struct EncodeCase {
    const char* name;
    std::vector<std::string_view> args; // after --encode
    std::string expected;
};

class EncodeTest : public testing::TestWithParam<EncodeCase> { };

TEST_P(EncodeTest, prints_one_colour_per_band_in_band_order)
{
    std::vector<std::string_view> args{"--encode"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // One colour per line and nothing else, so the lines can be handed back as colour arguments,
    // which is what the round trip below does.
    EXPECT_EQ(r.out, GetParam().expected);
    EXPECT_EQ(r.err, "");
}

// The value is split into digits and a multiplier: 4k7 is 47 times 100, so Sarı, Mor, Kırmızı, and
// 6.8p is 68 times 0.1, so Mavi, Gri, Altın. Without further values only these bands are printed.
// On a capacitor page a bare number counts in picofarads, so 470 is 47 times 10.
const EncodeCase encodeCases[] = {
    {"value_bands_alone", {"0", "4k7"}, "Sarı\nMor\nKırmızı\n"},
    {"with_the_tolerance", {"0", "4k7", "5"}, "Sarı\nMor\nKırmızı\nAltın\n"},
    {"six_band_capacitor", {"4", "6.8p", "10", "100", "5"},
        "Mavi\nGri\nAltın\nBeyaz\nKahverengi\nYeşil\n"},
    {"comma_prefix_and_unit", {"0", "4,7 kΩ"}, "Sarı\nMor\nKırmızı\n"},
    {"farads_with_prefix", {"2", "100nF"}, "Kahverengi\nSiyah\nSarı\n"},
    {"bare_number_is_picofarads", {"3", "470"}, "Sarı\nMor\nKahverengi\n"},
    {"plain_ohms_with_r", {"0", "47R", "1"}, "Sarı\nMor\nSiyah\nKahverengi\n"},
    {"three_digits", {"1", "4k71", "0.25"}, "Sarı\nMor\nKahverengi\nKahverengi\nMavi\n"},
    {"tolerance_with_sign_and_percent", {"3", "47n", "±5%", "630 V"},
        "Sarı\nMor\nTuruncu\nYeşil\nMavi\n"},
    {"voltage_of_the_four_band_capacitor", {"c4", "10n", "250V"},
        "Kahverengi\nSiyah\nTuruncu\nKırmızı\n"},
    {"zero", {"0", "0"}, "Siyah\nSiyah\nSiyah\n"},
    {"fraction_of_an_ohm", {"0", "0.11"}, "Kahverengi\nKahverengi\nGümüş\n"},
    {"largest_resistor", {"1", "9990M"}, "Beyaz\nBeyaz\nBeyaz\nMor\n"},
    {"options_after_the_values", {"0", "4k7", "5", "--decimal-separator", ","},
        "Sarı\nMor\nKırmızı\nAltın\n"},
};

INSTANTIATE_TEST_SUITE_P(Values, EncodeTest, testing::ValuesIn(encodeCases), RowName());

// Like EncodeCase, but refused. Messages count the added --encode as argument 1 and the page as
// argument 2, so the value in these rows is argument 3, unless options come before it.
struct EncodeErrorCase {
    const char* name;
    std::vector<std::string_view> args; // after --encode
    std::vector<std::string_view> mentions;
};

class EncodeErrorTest : public testing::TestWithParam<EncodeErrorCase> { };

TEST_P(EncodeErrorTest, refuses_with_status_2_one_message_and_no_output)
{
    std::vector<std::string_view> args{"--encode"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("telvino-cli: ")) << r.err;
    EXPECT_TRUE(isValidUtf8(r.err));
    // Checks up to the first line break, which is a control character itself and would otherwise
    // fail the check.
    EXPECT_FALSE(hasControlCharacters(r.err.substr(0, r.err.find('\n')))) << r.err;
    for (const auto part : GetParam().mentions)
        EXPECT_NE(r.err.find(part), std::string::npos)
            << "missing \"" << part << "\" in: " << r.err;
}

// The limits follow from the bands: with two digits the largest value on page 0 is 99 times 10M,
// or 990M, and the smallest above zero is 1 times 0.01. 4k71 needs three digits, so its neighbours
// 4.7K and 4.8K are offered. With a decimal comma the lists are parted by semicolons, because
// "0,05, 0,1" would be hard to read.
const EncodeErrorCase encodeErrorCases[] = {
    {"no_page", {}, {"no page given"}},
    {"unknown_page", {"7", "4k7"}, {"unknown page \"7\""}},
    {"no_value", {"0"}, {"--encode needs a value after the page"}},
    {"not_a_number", {"0", "abc"}, {"argument 3 (\"abc\"): not a number: \"abc\""}},
    {"two_prefixes", {"0", "4k7k"}, {"argument 3", "more than one prefix"}},
    {"empty_value", {"0", ""}, {"the value is empty."}},
    {"negative", {"0", "-47"}, {"the value cannot be negative."}},
    {"capacitor_unit_on_a_resistor_page", {"0", "4.7 µF"},
        {"this is a resistor page; \"F\" is a capacitor unit."}},
    {"resistor_unit_on_a_capacitor_page", {"2", "4R7"},
        {"this is a capacitor page; \"R\" is a resistor unit."}},
    {"too_many_digits_for_the_page", {"0", "4k71"},
        {"argument 3 (\"4k71\"): Direnç(4) shows at most two significant digits; nearest: 4.7K "
         "and 4.8K. Direnç(5) shows this value."}},
    {"nearest_values_use_the_separator", {"--decimal-separator", ",", "0", "4k71"},
        {"nearest: 4,7K and 4,8K."}},
    {"too_small", {"0", "0.001"}, {"too small for Direnç(4); the smallest value is 0.01."}},
    {"too_large", {"0", "1G"}, {"too large for Direnç(4); the largest value is 990M."}},
    {"unknown_tolerance", {"0", "4k7", "3"},
        {"argument 4 (\"3\"): the tolerance band has no 3 %; it has: 0.05, 0.1, 0.25, 0.5, 1, 2, "
         "5, 10 %."}},
    {"unknown_voltage", {"2", "10n", "300"},
        {"the working voltage band has no 300 V; it has: 100, 250, 400, 630 V."}},
    {"value_lists_with_a_decimal_comma", {"--decimal-separator", ",", "0", "4k7", "3"},
        {"it has: 0,05; 0,1; 0,25; 0,5; 1; 2; 5; 10 %."}},
    {"temperature_coefficient_not_a_digit", {"4", "6.8p", "10", "100", "12"},
        {"argument 6 (\"12\"): the temperature coefficient is a single digit from 0 to 9"}},
    {"tolerance_not_a_number", {"0", "4k7", "five"}, {"argument 4 (\"five\"): not a number"}},
    {"some_but_not_all_other_bands", {"4", "6.8p", "10"},
        {"page 4 (Kondansatör(6)) takes after the value either nothing or 3 values",
            "(tolerance, working voltage, temperature coefficient); 1 given"}},
    {"too_many_other_bands", {"0", "4k7", "5", "5"}, {"either nothing or 1 values", "2 given"}},
    {"control_characters_are_escaped", {"0", "4k7\x1B[2J"}, {"\\x1B[2J"}},
};

INSTANTIATE_TEST_SUITE_P(
    BadValues, EncodeErrorTest, testing::ValuesIn(encodeErrorCases), RowName());

std::string pageArgument(const PageLayout& page)
{
    return std::string(1, static_cast<char>('0' + page.index));
}

// The text after a result caption: "Değer (Ohm) : 4.7K" gives "4.7K",
// "Değer (Ohm) : 10 " gives "10" (the plain-ohms suffix is a space).
std::string resultNumber(const std::string& line)
{
    // Takes what follows the first " : ", so the line must be a result line that contains one.
    // Prefix and unit stay, as in "10nF", because --encode reads them.
    std::string text = line.substr(line.find(" : ") + 3);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// For every page, every colour of every band: the results are read back as
// the values for --encode, whose colours decode to the same results. The
// value bands go through every combination their tables give; the other
// bands each through their whole table along the way.
TEST(EncodeRoundTrip, the_results_encoded_decode_to_the_same_results_on_every_page)
{
    for (const PageLayout& page : PageLayouts) {
        const std::string pageArg = pageArgument(page);
        // Bands 0 to digits, inclusive, make up the value: the digit bands and then the
        // multiplier. On page 0 digits is 2, so bands 0, 1 and 2 are the value and band 3 is the
        // tolerance. That is why the loops below test band <= digits.
        const std::size_t digits = static_cast<std::size_t>(page.significantDigits);
        // One index per band into its colour table. Only the entries of the value bands ever move.
        std::vector<std::size_t> choice(page.bands.size(), 0);
        std::size_t checked = 0;
        for (;;) {
            std::vector<std::string_view> decodeArgs{pageArg};
            for (std::size_t band = 0; band < page.bands.size(); ++band) {
                // With checked in the index, a band past the value moves on by one colour in each
                // round and starts over at the end of its table. On page 3 the tolerance, band 3
                // with five colours, takes the indexes 3, 4, 0, 1, 2.
                const auto offered = roleColours(page.bands[band].role);
                // Bands past the value turn with the combination count.
                const std::size_t index
                    = band <= digits ? choice[band] : (checked + band) % offered.size();
                decodeArgs.push_back(colourName(offered[index]));
            }
            const CliRun decoded = run(decodeArgs);
            // Must stop the test on failure, because results[0] is read below and a refused run
            // prints no results.
            ASSERT_EQ(decoded.status, 0) << decoded.err;
            const auto results = lines(decoded.out);

            // Value first; the other bands in band order, which on the
            // capacitor pages is not the order the results are written in.
            std::vector<std::string> values{resultNumber(results[0])};
            for (std::size_t band = digits + 1; band < page.bands.size(); ++band) {
                for (std::size_t i = 0; i < page.results.size(); ++i) {
                    // A Digit band this far along can only be the temperature coefficient, since
                    // the loop starts after the value's own digits. On page 3 the tolerance is
                    // found in the third result and the voltage in the second, which gives 47nF,
                    // 5, 630 as --encode expects them.
                    const Result want = page.bands[band].role == BandRole::WorkingVoltage
                        ? Result::Voltage
                        : page.bands[band].role == BandRole::Digit ? Result::TemperatureCoefficient
                                                                   : Result::Tolerance;
                    if (page.results[i].result == want)
                        values.push_back(resultNumber(results[i]));
                }
            }
            // Filled only once values is complete: the arguments are views of its strings, and a
            // later push_back could move them.
            std::vector<std::string_view> encodeArgs{"--encode", pageArg};
            encodeArgs.insert(encodeArgs.end(), values.begin(), values.end());
            const CliRun encoded = run(encodeArgs);
            ASSERT_EQ(encoded.status, 0) << decoded.out << encoded.err;

            const auto colours = lines(encoded.out);
            ASSERT_EQ(colours.size(), page.bands.size()) << encoded.out;
            std::vector<std::string_view> again{pageArg};
            again.insert(again.end(), colours.begin(), colours.end());
            const CliRun redecoded = run(again);
            ASSERT_EQ(redecoded.status, 0) << redecoded.err;
            // Results are compared, not colours, because different colours can mean the same
            // value: 01 times 1000 and 10 times 100 are both 1000 ohms, and --encode answers with
            // a single set.
            ASSERT_EQ(redecoded.out, decoded.out) << encoded.out;
            ++checked;

            // Next combination of the value bands.
            std::size_t band = 0;
            // Counts like an odometer with band 0 turning fastest: on page 0 the indexes 9, 0, 0
            // are followed by 0, 1, 0. A band that still has a colour left ends the step; one that
            // has run out returns to 0 and carries into the next.
            for (; band <= digits; ++band) {
                if (++choice[band] < roleColours(page.bands[band].role).size())
                    break;
                choice[band] = 0;
            }
            // The carry ran past the multiplier, so all value bands are back at 0 and every
            // combination has been tried.
            if (band > digits)
                break;
        }
        EXPECT_GT(checked, 0u);
    }
}

// The value bands alone feed back too: with the other bands added, the
// colours of the value give its result text.
TEST(EncodeRoundTrip, value_bands_alone_are_the_first_bands_of_the_full_encoding)
{
    const CliRun alone = run({"--encode", "4", "6.8p"});
    const CliRun full = run({"--encode", "4", "6.8p", "10", "100", "5"});
    ASSERT_EQ(alone.status, 0);
    ASSERT_EQ(full.status, 0);
    // The shorter output must be a prefix of the longer one, so adding the other values never
    // changes the colours of the value.
    EXPECT_TRUE(full.out.starts_with(alone.out)) << alone.out << full.out;
    // Two digits and the multiplier. Without this check an empty output would pass as a prefix
    // too.
    EXPECT_EQ(lines(alone.out).size(), 3u);
}

} // namespace
