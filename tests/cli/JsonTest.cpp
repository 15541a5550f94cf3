// SPDX-License-Identifier: GPL-3.0-or-later
// --json: one object for scripts, parsed here as a script would.
#include "Json.h"
#include "CliRun.h"

#include "ColourTables.h"
#include "PageLayouts.h"
#include "Reading.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace telvino;
using namespace telvino::cli;
using nlohmann::json;

namespace {

using rows::PrintTo;

// Runs the program and parses its output. The checks are EXPECTs because gtest's ASSERT macros
// cannot stand in a function that returns a value, so a failed run still reaches json::parse,
// which throws on malformed text and so fails the calling test.
json parsedJson(const std::vector<std::string_view>& args)
{
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.ends_with("}\n")) << r.out;
    // The first newline has to be the last character. On empty output both sides are npos and
    // agree, so it is the ends_with check above that catches that case.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
    return json::parse(r.out);
}

// Takes the names of the top level only. A set forgets order, and nlohmann::json sorts its keys by
// default, so the order in which keys are written can only be checked on the raw text, as
// JsonObjectTest does.
std::set<std::string> keysOf(const json& object)
{
    std::set<std::string> keys;
    for (const auto& item : object.items())
        keys.insert(item.key());
    return keys;
}

struct KeysCase {
    const char* name;
    std::vector<std::string_view> colours; // page first
    std::set<std::string> keys;
};

class JsonKeysTest : public testing::TestWithParam<KeysCase> { };

// Each row runs twice, with --json and without, so the results array is held to the plain output
// itself. The key set is compared whole: a key too many fails just like one missing.
TEST_P(JsonKeysTest, has_exactly_the_keys_that_apply_to_the_page)
{
    std::vector<std::string_view> args{"--json"};
    args.insert(args.end(), GetParam().colours.begin(), GetParam().colours.end());
    const json j = parsedJson(args);
    EXPECT_EQ(keysOf(j), GetParam().keys);
    const CliRun plain = run(GetParam().colours);
    EXPECT_EQ(j["results"], json(lines(plain.out))) << "the plain output's lines, in order";
    // std::stoi needs a number, so a row has to name its page by digit; an alias such as r4 would
    // make it throw.
    EXPECT_EQ(j["page"], std::stoi(std::string(GetParam().colours[0])));
}

const std::set<std::string> resistorKeys{"page", "kind", "results", "unit", "value", "tolerance",
    "minimum", "maximum", "series", "reversed"};

// The range keys come and go with the tolerance, so page 2 has none of the three. The series and
// reversed keys stand in each row, because they are written as an empty array or null when there
// is nothing to tell.
const KeysCase keysCases[] = {
    {"resistor_4_band", {"0", "Sarı", "Mor", "Kırmızı", "Altın"}, resistorKeys},
    {"resistor_5_band", {"1", "Turuncu", "Turuncu", "Siyah", "Kahverengi", "Altın"}, resistorKeys},
    {"capacitor_4_band_has_no_tolerance", {"2", "Kahverengi", "Siyah", "Turuncu", "Kırmızı"},
        {"page", "kind", "results", "unit", "value", "voltage", "series", "reversed"}},
    {"capacitor_5_band", {"3", "Sarı", "Mor", "Turuncu", "Yeşil", "Mavi"},
        {"page", "kind", "results", "unit", "value", "tolerance", "minimum", "maximum", "voltage",
            "series", "reversed"}},
    {"capacitor_6_band_has_the_temperature_digit",
        {"4", "Kahverengi", "Siyah", "Turuncu", "Beyaz", "Sarı", "Kırmızı"},
        {"page", "kind", "results", "unit", "value", "tolerance", "minimum", "maximum", "voltage",
            "temperature_digit", "series", "reversed"}},
};

INSTANTIATE_TEST_SUITE_P(Pages, JsonKeysTest, testing::ValuesIn(keysCases), RowName());

// Yellow 4, violet 7 and red ×100 give 4700; gold is 5 %, or 235, hence 4465 and 4935. E48 and E96
// are not listed since they step past 4.70 (E96 goes from 4.64 to 4.75), while E192 has it.
TEST(Json, resistor_4k7)
{
    const CliRun r = run({"--json", "0", "Sarı", "Mor", "Kırmızı", "Altın"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Whole numbers without a fraction, as a person would write them.
    EXPECT_NE(r.out.find("\"value\":4700,"), std::string::npos) << r.out;
    const json j = json::parse(r.out);
    EXPECT_EQ(j["unit"], "Ohm");
    // nlohmann::json compares numbers by value, so 4700.0 would pass here too; only the text
    // search above pins the form.
    EXPECT_EQ(j["value"], 4700);
    EXPECT_EQ(j["tolerance"], 5);
    EXPECT_EQ(j["minimum"], 4465);
    EXPECT_EQ(j["maximum"], 4935);
    EXPECT_EQ(j["series"], json({"E3", "E6", "E12", "E24", "E192"}));
    EXPECT_TRUE(j["reversed"].is_null()) << "Altın is no digit, so backwards is no reading";
    EXPECT_EQ(j["results"], json({"Değer (Ohm) : 4.7K", "Tölerans (%) : 5"}));
}

// Blue 6, grey 8 and gold ×0.1 give 6.8 pF. White is 10 % here, 0.68 pF either way, so the range
// is 6.12 to 7.48 pF. The doubles are compared exactly: an end that is off in its last place after
// the conversion to farads fails.
TEST(Json, capacitor_6p8_in_farads_in_the_shortest_form)
{
    const CliRun r = run({"--json", "4", "Mavi", "Gri", "Altın", "Beyaz", "Kahverengi", "Yeşil"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"value\":6.8e-12,"), std::string::npos) << r.out;
    const json j = json::parse(r.out);
    EXPECT_EQ(j["unit"], "F");
    EXPECT_EQ(j["value"].get<double>(), 6.8e-12);
    EXPECT_EQ(j["tolerance"], 10);
    EXPECT_EQ(j["minimum"].get<double>(), 6.12e-12);
    EXPECT_EQ(j["maximum"].get<double>(), 7.48e-12);
    EXPECT_EQ(j["voltage"], 100);
    EXPECT_EQ(j["temperature_digit"], 5);
    EXPECT_EQ(j["series"], json({"E6", "E12", "E24"}));
    EXPECT_TRUE(j["reversed"].is_null()) << "capacitors are never read backwards";
}

// Two black digits give 0 whatever the multiplier, and 5 % of 0 leaves both ends at 0. The series
// stays an array, though empty, so a script can loop over it without a check for null.
TEST(Json, zero_is_in_no_series)
{
    const json j = parsedJson({"--json", "0", "Siyah", "Siyah", "Kırmızı", "Altın"});
    EXPECT_EQ(j["value"], 0);
    EXPECT_EQ(j["minimum"], 0);
    EXPECT_EQ(j["maximum"], 0);
    EXPECT_EQ(j["series"], json::array());
    EXPECT_TRUE(j["reversed"].is_null());
}

// Forwards the bands are 1, 0, ×100 and 1 %, so 1000; backwards they are 1, 2, ×1 and 1 %, so 12.
// Brown serves both as a digit and as a tolerance, which is what lets either end come first.
TEST(Json, reversed_reading_of_a_resistor)
{
    const json j = parsedJson({"--json", "0", "Kahverengi", "Siyah", "Kırmızı", "Kahverengi"});
    EXPECT_EQ(j["value"], 1000);
    ASSERT_TRUE(j["reversed"].is_object()) << j.dump();
    const json& reversed = j["reversed"];
    EXPECT_EQ(keysOf(reversed), (std::set<std::string>{"colours", "value", "tolerance", "series"}));
    EXPECT_EQ(reversed["colours"], json({"Kahverengi", "Kırmızı", "Siyah", "Kahverengi"}));
    EXPECT_EQ(reversed["value"], 12);
    EXPECT_EQ(reversed["tolerance"], 1);
    EXPECT_EQ(reversed["series"], json({"E12", "E24", "E192"}));
}

// The two ends differ, so each reading's tolerance comes from its own last
// band: brown (1 %) forwards, red (2 %) backwards.
TEST(Json, reversed_reading_takes_its_tolerance_from_the_other_end)
{
    const json j = parsedJson({"--json", "0", "Kırmızı", "Siyah", "Kırmızı", "Kahverengi"});
    EXPECT_EQ(j["value"], 2000);
    EXPECT_EQ(j["tolerance"], 1);
    ASSERT_TRUE(j["reversed"].is_object()) << j.dump();
    EXPECT_EQ(j["reversed"]["colours"], json({"Kahverengi", "Kırmızı", "Siyah", "Kırmızı"}));
    EXPECT_EQ(j["reversed"]["value"], 12);
    EXPECT_EQ(j["reversed"]["tolerance"], 2);
}

TEST(Json, reversed_colours_use_the_turkish_names_whatever_was_typed)
{
    const json j = parsedJson({"--json", "r4", "brown", "BLACK", "kirmizi", "Brown"});
    EXPECT_EQ(j["reversed"]["colours"], json({"Kahverengi", "Kırmızı", "Siyah", "Kahverengi"}));
}

// 47 × 0.1 is 4.7. The value has to keep its dot because JSON knows no other decimal mark.
TEST(Json, result_texts_take_the_separator_and_numbers_do_not)
{
    const json j
        = parsedJson({"--json", "--decimal-separator", ",", "0", "Sarı", "Mor", "Altın", "Altın"});
    EXPECT_EQ(j["results"][0], "Değer (Ohm) : 4,7 ");
    EXPECT_EQ(j["value"].get<double>(), 4.7);
}

TEST(Json, bad_input_gets_the_plain_forms_errors)
{
    // The list's element type is deduced from the first row, which is why that one spells it out
    // and the brace-only rows can convert to it. The last row leaves --json standing alone.
    for (const std::vector<std::string_view>& args : {
             std::vector<std::string_view>{"9", "Sarı"},
             {"0", "Sarı", "Mor"},
             {"0", "Sarı", "Mor", "Gri", "x"},
             {},
         }) {
        std::vector<std::string_view> json{"--json"};
        json.insert(json.end(), args.begin(), args.end());
        const CliRun plain = run(args);
        const CliRun r = run(json);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, plain.err);
    }
}

// Whole objects as scripts get them, written out by hand: the numbers in
// their shortest form (exponents where shorter, "1.164e-10" and not the
// 1.1639999999999999e-10 of a writer that only round-trips), the keys in
// reading order, the reversed reading with its own tolerance and series.
struct ObjectCase {
    const char* name;
    std::vector<std::string_view> args; // after --json
    std::string_view expected;
};

class JsonObjectTest : public testing::TestWithParam<ObjectCase> { };

TEST_P(JsonObjectTest, is_written_exactly)
{
    std::vector<std::string_view> args{"--json"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // Compared as text, so key order, number form and the lack of spaces all count. The rows leave
    // out the final newline, which is added here.
    EXPECT_EQ(r.out, std::string(GetParam().expected) + "\n");
}

// In the c5 row 20 % of 97 pF is 19.4, so the range runs from 77.6 to 116.4 pF, written 7.76e-11
// and 1.164e-10. In the r5 row with exponents 100 × 10^7 is 1e+09; backwards the bands read 770 ×
// 1 at 1 %, a value in no series, hence the empty array inside a reversed reading that does exist.
const ObjectCase objectCases[] = {
    {"r4_4k7", {"0", "Sarı", "Mor", "Kırmızı", "Altın"},
        R"({"page":0,"kind":"r4","results":["Değer (Ohm) : 4.7K","Tölerans (%) : 5"],"unit":"Ohm",)"
        R"("value":4700,"tolerance":5,"minimum":4465,"maximum":4935,)"
        R"("series":["E3","E6","E12","E24","E192"],"reversed":null})"},
    {"r4_reversed_with_another_tolerance", {"0", "Kırmızı", "Siyah", "Kırmızı", "Kahverengi"},
        R"({"page":0,"kind":"r4","results":["Değer (Ohm) : 2K","Tölerans (%) : 1"],"unit":"Ohm",)"
        R"("value":2000,"tolerance":1,"minimum":1980,"maximum":2020,)"
        R"("series":["E24","E96","E192"],)"
        R"("reversed":{"colours":["Kahverengi","Kırmızı","Siyah","Kırmızı"],"value":12,)"
        R"("tolerance":2,"series":["E12","E24","E192"]}})"},
    {"r4_tenths", {"0", "Kahverengi", "Kahverengi", "Gümüş", "Gümüş"},
        R"({"page":0,"kind":"r4","results":["Değer (Ohm) : 0.11 ","Tölerans (%) : 10"],"unit":"Ohm",)"
        R"("value":0.11,"tolerance":10,"minimum":0.099,"maximum":0.121,)"
        R"("series":["E24","E48","E96","E192"],"reversed":null})"},
    {"r4_zero", {"0", "Siyah", "Siyah", "Kırmızı", "Altın"},
        R"({"page":0,"kind":"r4","results":["Değer (Ohm) : 0 ","Tölerans (%) : 5"],"unit":"Ohm",)"
        R"("value":0,"tolerance":5,"minimum":0,"maximum":0,"series":[],"reversed":null})"},
    {"r5_exponents_where_shorter", {"1", "Kahverengi", "Siyah", "Siyah", "Mor", "Mor"},
        R"({"page":1,"kind":"r5","results":["Değer (Ohm) : 1000M","Tölerans (%) : 0.1"],"unit":"Ohm",)"
        R"("value":1e+09,"tolerance":0.1,"minimum":9.99e+08,"maximum":1.001e+09,)"
        R"("series":["E3","E6","E12","E24","E48","E96","E192"],)"
        R"("reversed":{"colours":["Mor","Mor","Siyah","Siyah","Kahverengi"],"value":770,)"
        R"("tolerance":1,"series":[]}})"},
    {"r5_five_hundredths_percent", {"1", "Sarı", "Mor", "Kahverengi", "Kahverengi", "Gri"},
        R"({"page":1,"kind":"r5","results":["Değer (Ohm) : 4.71K","Tölerans (%) : 0.05"],"unit":"Ohm",)"
        R"("value":4710,"tolerance":0.05,"minimum":4707.645,"maximum":4712.355,)"
        R"("series":[],"reversed":null})"},
    {"c4_tenth_of_a_picofarad", {"2", "Siyah", "Kahverengi", "Altın", "Mavi"},
        R"({"page":2,"kind":"c4","results":["Değer (F) : 0.1pF","Çalışma Gerilimi (V) : 630"],"unit":"F",)"
        R"("value":1e-13,"voltage":630,"series":["E3","E6","E12","E24","E48","E96","E192"],)"
        R"("reversed":null})"},
    {"c5_range_end_that_doubles_drift_on", {"3", "Beyaz", "Mor", "Siyah", "Siyah", "Kahverengi"},
        R"({"page":3,"kind":"c5","results":["Değer (F) : 97pF","Çalışma Gerilimi (V) : 100",)"
        R"("Tölerans (%) : 20"],"unit":"F","value":9.7e-11,"tolerance":20,)"
        R"("minimum":7.76e-11,"maximum":1.164e-10,"voltage":100,"series":[],"reversed":null})"},
    {"c6_every_key", {"4", "Mavi", "Gri", "Altın", "Beyaz", "Kahverengi", "Yeşil"},
        R"({"page":4,"kind":"c6","results":["Değer (F) : 6.8pF","Çalışma Gerilimi (V) : 100",)"
        R"("Tölerans (%) : 10","Sıcaklık Katsayısı : 5"],"unit":"F","value":6.8e-12,)"
        R"("tolerance":10,"minimum":6.12e-12,"maximum":7.48e-12,"voltage":100,)"
        R"("temperature_digit":5,"series":["E6","E12","E24"],"reversed":null})"},
};

INSTANTIATE_TEST_SUITE_P(Readings, JsonObjectTest, testing::ValuesIn(objectCases), RowName());

// Every number a reading can give, written as JSON, is the shortest text
// that reads back as the same double, and a whole number has no fraction.
// (A writer that only round-trips gives 1.1639999999999999e-10 for the
// 1.164e-10 F a five-band capacitor's range can end at.)
TEST(JsonNumbers, every_number_a_page_can_give_is_written_in_its_shortest_form)
{
    std::set<double> numbers;
    for (const PageLayout& page : PageLayouts) {
        // One index per band into that band's colours. All start at 0, so each role needs at least
        // one colour.
        std::vector<std::size_t> choice(page.bands.size(), 0);
        for (;;) {
            std::vector<Colour> colours;
            for (std::size_t band = 0; band < page.bands.size(); ++band)
                colours.push_back(roleColours(page.bands[band].role)[choice[band]]);
            const auto reading = readBands(page, colours);
            ASSERT_TRUE(reading);
            numbers.insert(siValue(reading->value, page.kind));
            // There is no range without a tolerance, so the tolerance is only dereferenced in
            // here.
            if (const auto range = toleranceRange(*reading)) {
                numbers.insert(siValue(range->low, page.kind));
                numbers.insert(siValue(range->high, page.kind));
                numbers.insert(reading->tolerance->toDouble());
            }
            // Steps the indexes like an odometer with the first band turning fastest: a band that
            // runs out goes back to 0 and carries into the next. With bands of 2 and 3 colours the
            // order is 00, 10, 01, 11, 02, 12. When the last band carries too, band equals the
            // size and the page is done.
            std::size_t band = 0;
            for (; band < page.bands.size(); ++band) {
                if (++choice[band] < roleColours(page.bands[band].role).size())
                    break;
                choice[band] = 0;
            }
            if (band == page.bands.size())
                break;
        }
    }
    // Without this, a walk that collected next to nothing would let the loop below pass without
    // testing much.
    ASSERT_GT(numbers.size(), 1000u);
    for (const double x : numbers) {
        char buffer[64];
        // Without a format or precision std::to_chars writes the shortest text that reads back as
        // the same double. It adds no terminating null, so the string is built from the two
        // pointers.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
        std::string shortest(buffer, end);
        const std::string written = jsonNumber(x);
        EXPECT_EQ(written, shortest);
        EXPECT_EQ(json::parse(written).get<double>(), x) << written;
        // Whole numbers are written as integers (4700, never 4700.0), or
        // with an exponent where that is shorter (1.001e+09).
        if (std::trunc(x) == x) {
            EXPECT_TRUE(written.find('e') != std::string::npos
                || written.find_first_not_of("0123456789") == std::string::npos)
                << written;
        }
    }
}

} // namespace
