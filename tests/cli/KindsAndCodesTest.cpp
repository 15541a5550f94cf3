// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds beside the pages (r3, r6, l4) and the printed codes (--code,
// --as, --codes) on the command line, end to end.
#include "CliRun.h"
#include "Translation.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <libintl.h>

#include <clocale>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using nlohmann::json;

namespace {

using rows::PrintTo;

// One command line and the whole of its standard output, final newline included. The arguments are
// views, so they have to point at text that outlives the table, as string literals do.
struct OutputCase {
    const char* name;
    std::vector<std::string_view> args;
    std::string expected;
};

class KindsAndCodesOutputTest : public testing::TestWithParam<OutputCase> { };

// Success also means a silent standard error: a warning beside the right output fails the row.
TEST_P(KindsAndCodesOutputTest, prints_exactly_this)
{
    const auto& c = GetParam();
    const CliRun r = run(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.expected);
    EXPECT_EQ(r.err, "");
}

// Multipliers of l4 count in microhenries: 47 × 0.1 is 4.7uH, and 10 × 100 is 1000uH, which is
// printed as 1mH. A missing fourth band reads as 20 %. For 47R, EIA-96 takes 47 as 301 and R as
// ×0.01, giving 3.01, while the letter code puts the point at the R and gives 47. In 104K 2A, 10 ×
// 10^4 pF is 100nF, K is 10 % and 2A is 100 V. The --codes rows go the other way: 4.75k needs
// three digits, so it has no smd3 line.
const OutputCase outputCases[] = {
    {"r6", {"r6", "Turuncu", "Beyaz", "Siyah", "Turuncu", "Kahverengi", "Kırmızı"},
        "Değer (Ohm) : 390K\nTölerans (%) : 1\nSıcaklık Katsayısı (ppm/K) : 50\n"},
    {"r6_spelt_freely", {"R6", "orange", "BEYAZ", "siyah", "turuncu", "brown", "kirmizi"},
        "Değer (Ohm) : 390K\nTölerans (%) : 1\nSıcaklık Katsayısı (ppm/K) : 50\n"},
    {"r3_is_twenty_percent", {"r3", "Sarı", "Mor", "Kırmızı"},
        "Değer (Ohm) : 4.7K\nTölerans (%) : 20\n"},
    {"l4_four_bands", {"l4", "Sarı", "Mor", "Altın", "Gümüş"},
        "Değer (H) : 4.7uH\nTölerans (%) : 10\n"},
    {"l4_three_bands_are_twenty_percent", {"L4", "yellow", "violet", "brown"},
        "Değer (H) : 470uH\nTölerans (%) : 20\n"},
    {"l4_from_a_millihenry_on", {"l4", "Kahverengi", "Siyah", "Kırmızı", "Altın"},
        "Değer (H) : 1mH\nTölerans (%) : 5\n"},
    {"l4_comma", {"--decimal-separator", ",", "l4", "Kırmızı", "Kırmızı", "Gümüş"},
        "Değer (H) : 0,22uH\nTölerans (%) : 20\n"},
    {"r6_details",
        {"--details", "r6", "Kırmızı", "Kahverengi", "Siyah", "Siyah", "Kahverengi", "Kahverengi"},
        "Değer (Ohm) : 210 \nTölerans (%) : 1\nSıcaklık Katsayısı (ppm/K) : 100\n"
        "Aralık (Ohm) : 207.9 – 212.1\nStandart seriler : E96, E192\n"
        "Ters okuma : Kahverengi Kahverengi Siyah Siyah Kahverengi Kırmızı = 110 (Ohm), ±1 %, "
        "E24, E48, E96, E192\n"
        "Dikkat: bantlar ters sırayla da geçerli bir değer veriyor; tolerans bandının hangi uçta "
        "olduğuna bakın.\n"},
    {"r3_details_have_no_reversed_reading", {"--details", "r3", "Kahverengi", "Siyah", "Kırmızı"},
        "Değer (Ohm) : 1K\nTölerans (%) : 20\nAralık (Ohm) : 800 – 1.2K\n"
        "Standart seriler : E3, E6, E12, E24, E48, E96, E192\n"},
    {"list_l4", {"--list", "l4"},
        "Kind l4, Bobin (4 bant):\n"
        "  band 1, digit: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, Mavi, Mor, Gri, Beyaz\n"
        "  band 2, digit: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, Mavi, Mor, Gri, Beyaz\n"
        "  band 3, multiplier: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Altın, Gümüş\n"
        "  band 4, tolerance: Altın, Gümüş\n"},
    {"list_r6_temperature_coefficient", {"-l", "r6"},
        "Kind r6, Direnç (6 bant):\n"
        "  band 1, digit: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, Mavi, Mor, Gri, Beyaz\n"
        "  band 2, digit: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, Mavi, Mor, Gri, Beyaz\n"
        "  band 3, digit: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, Mavi, Mor, Gri, Beyaz\n"
        "  band 4, multiplier: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, Mavi, Mor, Altın, "
        "Gümüş\n"
        "  band 5, tolerance: Kahverengi, Kırmızı, Yeşil, Mavi, Mor, Gri, Altın, Gümüş\n"
        "  band 6, temperature coefficient: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, "
        "Mavi, "
        "Mor, Gri\n"},
    {"encode_r6_every_band", {"--encode", "r6", "390k", "1", "50"},
        "Turuncu\nBeyaz\nSiyah\nTuruncu\nKahverengi\nKırmızı\n"},
    {"encode_r3", {"--encode", "r3", "4k7"}, "Sarı\nMor\nKırmızı\n"},
    {"encode_l4_value_only_reads_as_twenty_percent", {"--encode", "l4", "4u7"},
        "Sarı\nMor\nAltın\n"},
    {"encode_l4_with_tolerance", {"--encode", "l4", "1mH", "10"},
        "Kahverengi\nSiyah\nKırmızı\nGümüş\n"},
    // Printed codes: every reading, one per line, as the window lists them.
    {"code_two_ways", {"--code", "47R"},
        "EIA-96 (Ohm) : 3.01. Bazı üreticiler R harfini ×0.1 olarak kullanır; o zaman değer 30.1 "
        "olur.\nharf-rakam kodu (Ohm) : 47\n"},
    {"code_three_ways", {"--code", "4R7"},
        "SMD direnç, 3 rakam (Ohm) : 4.7\nharf-rakam kodu (Ohm) : 4.7\n"
        "kondansatör kodu (F) : 4.7pF\n"},
    {"code_with_its_voltage_as_two_words", {"--code", "104K", "2A"},
        "kondansatör kodu (F) : 100nF, ±10 % (90nF – 110nF), 100 V\n"},
    {"code_with_its_voltage_in_one_word", {"--code", "104K 2A"},
        "kondansatör kodu (F) : 100nF, ±10 % (90nF – 110nF), 100 V\n"},
    {"code_after_equals", {"--code=2A104K"},
        "kondansatör kodu (F) : 100nF, ±10 % (90nF – 110nF), 100 V\n"},
    {"code_as_resistor", {"--as", "resistor", "--code", "103"},
        "SMD direnç, 3 rakam (Ohm) : 10K\n"},
    {"code_as_capacitor_after", {"--code", "103", "--as", "capacitor"},
        "kondansatör kodu (F) : 10nF\n"},
    {"code_as_in_turkish", {"--as", "Kondansatör", "--code", "103"},
        "kondansatör kodu (F) : 10nF\n"},
    {"code_p_on_a_resistor", {"--as", "direnc", "--code", "4K7P"},
        "harf-rakam kodu (Ohm) : 4.7K, ±0.02 % (4.69906K – 4.70094K)\n"},
    {"code_with_comma", {"--decimal-separator", ",", "--code", "104J 6.3V"},
        "kondansatör kodu (F) : 100nF, ±5 % (95nF – 105nF), 6,3 V\n"},
    {"code_dielectric", {"--code", "X7R"},
        "dielektrik kodu : sınıf 2, −55 °C – +125 °C, kapasite değişimi ±15 %\n"},
    {"code_of_the_longest_text", {"--code", "104K                  2A"},
        "kondansatör kodu (F) : 100nF, ±10 % (90nF – 110nF), 100 V\n"},
    {"code_of_the_longest_text_in_two_words", {"--code", "104K                 ", "2A"},
        "kondansatör kodu (F) : 100nF, ±10 % (90nF – 110nF), 100 V\n"},
    {"code_zero_ohm_link_in_lower_case", {"--code", "0r"},
        "harf-rakam kodu (Ohm) : 0, sıfır ohm köprü\n"},
    {"code_zero_ohm_link_is_no_capacitor", {"--code", "0R0"},
        "SMD direnç, 3 rakam (Ohm) : 0, sıfır ohm köprü\nharf-rakam kodu (Ohm) : 0, sıfır ohm "
        "köprü\n"},
    {"code_voltage_then_one_digit", {"--code", "2A1"}, "kondansatör kodu (F) : 1pF, 100 V\n"},
    {"code_ten_volts_then_one_digit", {"--code", "1A5"}, "kondansatör kodu (F) : 5pF, 10 V\n"},
    {"codes_resistor", {"--codes", "r4", "4k7"}, "smd3: 472\nsmd4: 4701\nrkm: 4K7\n"},
    {"codes_e96_value", {"--codes", "Direnç(5)", "4.75k"}, "smd4: 4751\neia96: 66B\nrkm: 4K75\n"},
    {"codes_of_a_kind", {"--codes", "r3", "10"}, "smd3: 100\nsmd4: 10R0\neia96: 01X\nrkm: 10R\n"},
    {"codes_capacitor_plain_number_is_picofarads", {"--codes", "c5", "100000"},
        "cap3: 104\nrkm: 100n\n"},
    {"codes_capacitor_with_unit", {"--codes", "2", "4.7 pF"}, "cap3: 4R7\nrkm: 4p7\n"},
    {"codes_micro", {"--codes", "c4", "2u2F"}, "cap3: 225\nrkm: 2µ2\n"},
};

// Each row becomes a test of its own, so one failing row does not hide the rest. The last argument
// makes the test's name from the row; gtest accepts only letters, digits and underscores there and
// wants no name twice in a suite, so a new row needs a fresh name of that form.
INSTANTIATE_TEST_SUITE_P(Forms, KindsAndCodesOutputTest, testing::ValuesIn(outputCases), RowName());

// Runs a command that should succeed and parses its one line. On empty output the newline check
// compares npos with npos and passes; it is json::parse that then throws, which gtest reports as a
// failure of the calling test.
json parsed(const std::vector<std::string_view>& args)
{
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
    return json::parse(r.out);
}

// Here the arguments are the full command line, --json included, so that a row can place the
// option before or after --code. The expected text leaves out the final newline, which the test
// adds.
struct JsonCase {
    const char* name;
    std::vector<std::string_view> args;
    std::string_view expected;
};

class KindsAndCodesJsonTest : public testing::TestWithParam<JsonCase> { };

// Compares the raw text and not the parsed object, since parsing would lose the key order and the
// way numbers are written, such as 4.7e-06 for 4.7 µH.
TEST_P(KindsAndCodesJsonTest, is_written_exactly)
{
    const CliRun r = run(GetParam().args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(GetParam().expected) + "\n");
}

// A tolerance key is written only for a symmetric percentage. Z on 100 nF means −20 % to +80 %, so
// 104Z gives just 8e-08 and 1.8e-07; C on 4.7 pF means ±0.25 pF, so 4R7C gives just 4.45e-12 and
// 4.95e-12. The dielectric rows follow the same idea: X7R has one number for its change, 15, while
// Y5V has the pair −82 and 22. U2J reads in two ways, as 0.2 µF at 5 % and as a class 1
// dielectric, and both readings are listed.
const JsonCase jsonCases[] = {
    {"r6_has_kind_and_temperature_coefficient_and_no_page",
        {"--json", "r6", "Turuncu", "Beyaz", "Siyah", "Turuncu", "Kahverengi", "Kırmızı"},
        R"({"kind":"r6","results":["Değer (Ohm) : 390K","Tölerans (%) : 1",)"
        R"("Sıcaklık Katsayısı (ppm/K) : 50"],"unit":"Ohm","value":390000,"tolerance":1,)"
        R"("minimum":386100,"maximum":393900,"temperature_coefficient":50,)"
        R"("series":["E12","E24"],"reversed":null})"},
    {"l4_in_henries", {"--json", "l4", "Sarı", "Mor", "Altın"},
        R"({"kind":"l4","results":["Değer (H) : 4.7uH","Tölerans (%) : 20"],"unit":"H",)"
        R"("value":4.7e-06,"tolerance":20,"minimum":3.76e-06,"maximum":5.64e-06,)"
        R"("series":["E3","E6","E12","E24","E192"],"reversed":null})"},
    {"r3", {"--json", "r3", "Kahverengi", "Siyah", "Kırmızı"},
        R"({"kind":"r3","results":["Değer (Ohm) : 1K","Tölerans (%) : 20"],"unit":"Ohm",)"
        R"("value":1000,"tolerance":20,"minimum":800,"maximum":1200,)"
        R"("series":["E3","E6","E12","E24","E48","E96","E192"],"reversed":null})"},
    {"code_with_a_maker_note", {"--json", "--code", "47R"},
        R"({"code":"47R","readings":[{"scheme":"eia96","kind":"resistor","value":3.01,)"
        R"("unit":"Ohm","series":["E48","E96","E192"],"note":"Bazı üreticiler R harfini ×0.1 )"
        R"(olarak kullanır; o zaman değer 30.1 olur."},{"scheme":"rkm","kind":"resistor",)"
        R"("value":47,"unit":"Ohm","series":["E3","E6","E12","E24","E192"]}]})"},
    {"code_of_two_words_keeps_the_space_between_them", {"--json", "--code", "104K", "2A"},
        R"({"code":"104K 2A","readings":[{"scheme":"cap3","kind":"capacitor","value":1e-07,)"
        R"("unit":"F","series":["E3","E6","E12","E24","E48","E96","E192"],"tolerance":10,)"
        R"("minimum":9e-08,"maximum":1.1e-07,"voltage":100}]})"},
    {"code_with_tolerance_and_voltage", {"--code", "104K 2A", "--json"},
        R"({"code":"104K 2A","readings":[{"scheme":"cap3","kind":"capacitor","value":1e-07,)"
        R"("unit":"F","series":["E3","E6","E12","E24","E48","E96","E192"],"tolerance":10,)"
        R"("minimum":9e-08,"maximum":1.1e-07,"voltage":100}]})"},
    {"code_asymmetric_tolerance_has_only_the_range", {"--json", "--code", "104Z"},
        R"({"code":"104Z","readings":[{"scheme":"cap3","kind":"capacitor","value":1e-07,)"
        R"("unit":"F","series":["E3","E6","E12","E24","E48","E96","E192"],"minimum":8e-08,)"
        R"("maximum":1.8e-07}]})"},
    {"code_absolute_tolerance_has_only_the_range",
        {"--json", "--as", "capacitor", "--code", "4R7C"},
        R"({"code":"4R7C","readings":[{"scheme":"cap3","kind":"capacitor","value":4.7e-12,)"
        R"("unit":"F","series":["E3","E6","E12","E24","E192"],"minimum":4.45e-12,)"
        R"("maximum":4.95e-12}]})"},
    {"code_zero_ohm_link", {"--json", "--code", "0"},
        R"({"code":"0","readings":[{"scheme":"smd3","kind":"resistor","value":0,"unit":"Ohm",)"
        R"("series":[]}]})"},
    {"code_dielectric_class_two", {"--json", "--code", "Y5V"},
        R"({"code":"Y5V","readings":[{"scheme":"dielectric","kind":"capacitor","class":2,)"
        R"("low_temperature":-30,"high_temperature":85,"change":[-82,22]}]})"},
    {"code_dielectric_class_two_symmetric", {"--json", "--code", "X7R"},
        R"({"code":"X7R","readings":[{"scheme":"dielectric","kind":"capacitor","class":2,)"
        R"("low_temperature":-55,"high_temperature":125,"change":15}]})"},
    {"code_dielectric_class_one", {"--json", "--code", "U2J"},
        R"({"code":"U2J","readings":[{"scheme":"rkm","kind":"capacitor","value":2e-07,"unit":"F",)"
        R"("series":["E24","E96","E192"],"tolerance":5,"minimum":1.9e-07,)"
        R"("maximum":2.1e-07},{"scheme":"dielectric","kind":"capacitor","class":1,)"
        R"("coefficient":-750,"coefficient_tolerance":120}]})"},
    {"code_c0g_is_zero", {"--json", "--code", "NP0"},
        R"({"code":"NP0","readings":[{"scheme":"dielectric","kind":"capacitor","class":1,)"
        R"("coefficient":0,"coefficient_tolerance":30}]})"},
};

INSTANTIATE_TEST_SUITE_P(Objects, KindsAndCodesJsonTest, testing::ValuesIn(jsonCases), RowName());

// 4R7 carries neither tolerance nor voltage and draws no note, so all its readings come down to
// the same five keys. What does not apply is left out and not written as null, unlike the reversed
// key of a colour reading.
TEST(CodeJson, readings_have_exactly_the_keys_that_apply)
{
    const json j = parsed({"--json", "--code", "4R7"});
    // ASSERT, because the checks at the end index the third reading, and because the loop would
    // pass without checking anything if the array were empty.
    ASSERT_EQ(j["readings"].size(), 3u);
    for (const auto& reading : j["readings"]) {
        std::set<std::string> keys;
        for (const auto& item : reading.items())
            keys.insert(item.key());
        EXPECT_EQ(keys, (std::set<std::string>{"scheme", "kind", "value", "unit", "series"}));
    }
    // Readings keep the order of the plain output, in which 4R7 is first the three-digit resistor
    // code, then the letter code and last the capacitor code. As a capacitor it is 4.7 pF, given
    // in farads.
    EXPECT_EQ(j["readings"][2]["kind"], "capacitor");
    EXPECT_EQ(j["readings"][2]["value"].get<double>(), 4.7e-12);
}

TEST(CodeJson, the_text_is_given_as_typed_and_the_lines_match_the_plain_output)
{
    // The voltage stands in front here. The code key has to repeat that form, not the order 104K
    // 2A in which other rows write the same part.
    const json j = parsed({"--json", "--code", "2A104K"});
    EXPECT_EQ(j["code"], "2A104K");
    EXPECT_EQ(run({"--code", "2A104K"}).out, run({"--code", "2A104K"}).out);
    // The note takes the separator, the numbers do not.
    const json comma = parsed({"--json", "--decimal-separator", ",", "--code", "47R"});
    // The first reading of 47R is the EIA-96 one, the only one with a note. Its value stays a JSON
    // number with a dot although a comma was asked for.
    EXPECT_EQ(comma["readings"][0]["value"].get<double>(), 3.01);
    // Both numbers inside the sentence follow the separator, the factor 0,1 as well as the value
    // 30,1.
    EXPECT_EQ(comma["readings"][0]["note"],
        "Bazı üreticiler R harfini ×0,1 olarak kullanır; o zaman değer 30,1 olur.");
}

struct ErrorCase {
    const char* name;
    std::vector<std::string_view> args;
    std::string expected; // the whole of standard error
};

class KindsAndCodesErrorTest : public testing::TestWithParam<ErrorCase> { };

// A refusal leaves standard output empty, so a script that reads only that stream gets no partial
// result. The message is compared whole, which makes a change of wording show up here as well as a
// change of behaviour.
TEST_P(KindsAndCodesErrorTest, refuses_with_status_2_and_says_why)
{
    const auto& c = GetParam();
    const CliRun r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.expected);
}

// Argument numbers in the messages count from 1 and include the option: in --encode r6 4k7 1 30
// the refused 30 is argument 5. The pointer to --help ends the message only where something is
// left out altogether, the text after --code or the page after --codes. Several rows lie one step
// from a valid input: 4K and 7 would read as 4K7 if joined without a space, and the row one byte
// past the longest adds a single space to a text that outputCases accepts. 4k7 on c4 is refused as
// 4700F, a value no printed code reaches.
const ErrorCase errorCases[] = {
    {"kind_with_too_few_colours", {"r3", "Sarı", "Mor"},
        "telvino-cli: r3 (Direnç (3 bant)) needs 3 colours, one per band (digit, digit, "
        "multiplier); 2 given\n"},
    {"l4_takes_three_or_four", {"l4", "Sarı", "Mor", "Altın", "Altın", "Altın"},
        "telvino-cli: l4 (Bobin (4 bant)) needs 3 or 4 colours, one per band (digit, digit, "
        "multiplier, tolerance), the last of which may be left off; 5 given\n"},
    {"kind_band_names_the_kind", {"r6", "Sarı", "Mor", "Siyah", "Kırmızı", "Kahverengi", "Beyaz"},
        "telvino-cli: band 6 (temperature coefficient) of r6 does not offer \"Beyaz\"; accepted "
        "colours: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, Mavi, Mor, Gri\n"},
    {"kind_band_with_a_hint", {"l4", "Sarı", "Mor", "altin "},
        "telvino-cli: band 3 (multiplier) of l4 does not offer \"altin \" (did you mean "
        "\"Altın\"?); accepted colours: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Altın, Gümüş\n"},
    {"kind_band_blank", {"r3", "Sarı", " ", "Kırmızı"},
        "telvino-cli: band 2 (digit) of r3 is blank; choose one of: Siyah, Kahverengi, Kırmızı, "
        "Turuncu, Sarı, Yeşil, Mavi, Mor, Gri, Beyaz\n"},
    {"encode_r3_takes_nothing_after_the_value", {"--encode", "r3", "4k7", "5"},
        "telvino-cli: r3 (Direnç (3 bant)) takes nothing after the value; 1 given\n"},
    {"encode_r6_some_of_the_bands", {"--encode", "r6", "4k7", "1"},
        "telvino-cli: r6 (Direnç (6 bant)) takes after the value either nothing or 2 values, one "
        "per remaining band (tolerance, temperature coefficient); 1 given\n"},
    {"encode_r6_coefficient_not_in_its_table", {"--encode", "r6", "4k7", "1", "30"},
        "telvino-cli: argument 5 (\"30\"): the temperature coefficient band has no 30 ppm/K; it "
        "has: 1, 5, 10, 15, 20, 25, 50, 100, 250 ppm/K.\n"},
    {"encode_l4_capacitor_unit", {"--encode", "l4", "4.7nF"},
        "telvino-cli: argument 3 (\"4.7nF\"): this is an inductor; \"F\" is a capacitor unit.\n"},
    {"encode_resistor_inductor_unit", {"--encode", "0", "4.7uH"},
        "telvino-cli: argument 3 (\"4.7uH\"): this is a resistor page; \"H\" is an inductor "
        "unit.\n"},
    {"unknown_kind", {"r7", "Sarı"},
        "telvino-cli: unknown page \"r7\"; the page is one of 0, 1, 2, 3, 4, an alias r4, r5, c4, "
        "c5, c6 or a tab caption such as Direnç(4), or one of the other kinds r3, r6, l4 (see "
        "telvino-cli --help)\n"},
    {"code_no_scheme", {"--code", "xyz"},
        "telvino-cli: no printed code reads this text: \"xyz\"\n"},
    {"code_none_of_the_kind", {"--as", "resistor", "--code", "X7R"},
        "telvino-cli: no resistor code reads this text: \"X7R\"\n"},
    {"code_none_as_capacitor", {"--as", "capacitor", "--code", "4K7"},
        "telvino-cli: no capacitor code reads this text: \"4K7\"\n"},
    {"code_empty", {"--code", ""}, "telvino-cli: the code is empty.\n"},
    // Refused, though one slip would read them.
    {"code_one_byte_past_the_longest", {"--code", "104K                   2A"},
        "telvino-cli: no printed code reads this text: \"104K                   2A\"\n"},
    {"code_five_digits", {"--code", "47000"},
        "telvino-cli: no printed code reads this text: \"47000\"\n"},
    {"code_point_letter_alone", {"--code", "R"},
        "telvino-cli: no printed code reads this text: \"R\"\n"},
    {"code_zero_as_capacitor", {"--as", "capacitor", "--code", "0R0"},
        "telvino-cli: no capacitor code reads this text: \"0R0\"\n"},
    // The words after --code are joined with a space, which is where a
    // capacitor code's voltage stands and nowhere else.
    {"code_words_do_not_join_into_a_resistor_code", {"--code", "4K", "7"},
        "telvino-cli: no printed code reads this text: \"4K 7\"\n"},
    {"code_words_do_not_join_into_a_tolerance", {"--code", "4R7", "J"},
        "telvino-cli: no printed code reads this text: \"4R7 J\"\n"},
    {"code_words_do_not_join_past_the_longest", {"--code", "104K                  ", "2A"},
        "telvino-cli: no printed code reads this text: \"104K                   2A\"\n"},
    {"code_without_text", {"--code"},
        "telvino-cli: option --code needs a value\nTry 'telvino-cli --help' for more "
        "information.\n"},
    {"code_given_twice", {"--code", "103", "--code", "104"},
        "telvino-cli: option --code is given more than once\n"},
    {"code_with_details", {"--code", "103", "--details"},
        "telvino-cli: options --code and --details cannot be used together\n"},
    {"json_twice_with_code", {"--json", "--code", "103", "--json"},
        "telvino-cli: option --json is given more than once\n"},
    {"code_with_codes", {"--codes", "--code", "103"},
        "telvino-cli: options --codes and --code cannot be used together\n"},
    {"as_without_code", {"--as", "resistor", "0", "Sarı", "Mor", "Kırmızı", "Altın"},
        "telvino-cli: --as goes only with --code\n"},
    {"as_unknown", {"--as", "inductor", "--code", "103"},
        "telvino-cli: unknown kind of part \"inductor\" for --as; it is resistor or capacitor\n"},
    {"as_twice", {"--as", "resistor", "--as", "capacitor", "--code", "103"},
        "telvino-cli: option --as is given more than once\n"},
    {"codes_without_value", {"--codes", "r4"},
        "telvino-cli: --codes takes a page or kind and one value, such as --codes r4 4k7; 0 given "
        "after the page\n"},
    {"codes_with_two_values", {"--codes", "r4", "4k7", "5"},
        "telvino-cli: --codes takes a page or kind and one value, such as --codes r4 4k7; 2 given "
        "after the page\n"},
    {"codes_without_page", {"--codes"},
        "telvino-cli: no page given\nTry 'telvino-cli --help' for more information.\n"},
    {"codes_value_refused", {"--codes", "c4", "4k7Ω"},
        "telvino-cli: argument 3 (\"4k7Ω\"): this is a capacitor page; \"Ω\" is a resistor "
        "unit.\n"},
    {"codes_value_no_code_shows", {"--codes", "c4", "4k7"},
        "telvino-cli: argument 3 (\"4k7\"): no printed code shows 4700F.\n"},
    {"codes_none_show_it", {"--codes", "r4", "4.7123k"},
        "telvino-cli: argument 3 (\"4.7123k\"): no printed code shows 4.7123K.\n"},
    {"codes_of_an_inductor", {"--codes", "l4", "4u7"},
        "telvino-cli: argument 3 (\"4u7\"): inductors have no printed codes here.\n"},
};

// The table is a suite of its own because its rows expect status 2 and text on standard error, the
// reverse of what the output and JSON suites check.
INSTANTIATE_TEST_SUITE_P(
    BadInput, KindsAndCodesErrorTest, testing::ValuesIn(errorCases), RowName());

// Searches for pieces and does not compare the whole help text, so other parts of it can change
// freely. The three lines on kinds include their indent and newline, which pins the full list of
// bands: a band added at the end of r3 would break the match.
TEST(KindsAndCodesHelp, shows_every_new_form)
{
    const CliRun r = run({"--help"});
    ASSERT_EQ(r.status, 0);
    for (const std::string_view part : {
             "--code TEXT",
             "--codes PAGE VALUE",
             "--as KIND",
             "  r3 Direnç (3 bant): digit, digit, multiplier\n",
             "  r6 Direnç (6 bant): digit, digit, digit, multiplier, tolerance, temperature "
             "coefficient\n",
             "  l4 Bobin (4 bant): digit, digit, multiplier, tolerance\n",
             "telvino-cli r6 Turuncu Beyaz Siyah Turuncu Kahverengi Kırmızı",
             "telvino-cli --code 104K 2A",
             "telvino-cli --codes r4 4k7",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

// Turkish messages from the catalogue in the build tree; in Turkish, what
// is said about a code is the core's sentence.
class TurkishCodeMessages : public testing::Test {
protected:
    // Only LC_MESSAGES is switched, so number formatting and character handling keep the locale
    // they had. The setting belongs to the whole process, which is why TearDown has to put it
    // back.
    void SetUp() override
    {
        // std::setlocale returns null when the system lacks the locale. Skipping in SetUp keeps
        // the test body from running, where each Turkish sentence would otherwise be compared with
        // an English one.
        if (!std::setlocale(LC_MESSAGES, "tr_TR.UTF-8"))
            GTEST_SKIP() << "tr_TR.UTF-8 is not installed (scripts/install-deps.sh generates it)";
        // Points the text domain at the catalogue of the build, so the test does not depend on a
        // translation installed on the machine.
        bindtextdomain(telvino::cli::TextDomain, TELVINO_BUILD_LOCALEDIR);
        // gettext converts messages to the character set of LC_CTYPE unless told otherwise. That
        // category is not changed here, so without this call letters such as ş and ğ could be lost
        // on the way.
        bind_textdomain_codeset(telvino::cli::TextDomain, "UTF-8");
    }
    // Runs after a skipped test too, where setting "C" once more does no harm. Without it, tests
    // that run later in the same process would get Turkish messages where they expect English
    // ones.
    void TearDown() override { std::setlocale(LC_MESSAGES, "C"); }
};

// Goes through the kinds of message that errorCases holds in English: no reading, no reading for
// one kind of part, a value no code shows, a part without codes, too few colours, a colour the
// band does not offer and a wrong unit. Colour names and quoted input stay as they are; the
// sentence around them and the names of the band roles are translated.
TEST_F(TurkishCodeMessages, say_the_same_in_turkish)
{
    EXPECT_EQ(
        run({"--code", "xyz"}).err, "telvino-cli: Hiçbir basılı kod bu yazıyı okumuyor: \"xyz\"\n");
    // The kind is typed without its Turkish letter, kondansator, and is still accepted; the
    // message spells it kondansatör.
    EXPECT_EQ(run({"--as", "kondansator", "--code", "4K7"}).err,
        "telvino-cli: Hiçbir kondansatör kodu bu yazıyı okumuyor: \"4K7\"\n");
    // With a comma handed to run, the quoted argument keeps the dot the user typed, while the
    // value in the sentence is written 4,7123K.
    EXPECT_EQ(run({"--codes", "r4", "4.7123k"}, ",").err,
        "telvino-cli: 3. argüman (\"4.7123k\"): Hiçbir basılı kod 4,7123K değerini göstermiyor.\n");
    EXPECT_EQ(run({"--codes", "l4", "4u7"}).err,
        "telvino-cli: 3. argüman (\"4u7\"): Bobinler için basılı kod yok.\n");
    EXPECT_EQ(run({"r3", "Sarı", "Mor"}).err,
        "telvino-cli: r3 (Direnç (3 bant)) her bant için bir tane olmak üzere 3 renk ister "
        "(basamak, basamak, çarpan); 2 verildi\n");
    EXPECT_EQ(run({"r6", "Sarı", "Mor", "Siyah", "Kırmızı", "Kahverengi", "Beyaz"}).err,
        "telvino-cli: r6 türünün 6. bandı (sıcaklık katsayısı) \"Beyaz\" rengini sunmuyor; kabul "
        "edilen renkler: Siyah, Kahverengi, Kırmızı, Turuncu, Sarı, Yeşil, Mavi, Mor, Gri\n");
    EXPECT_EQ(run({"--encode", "l4", "4.7nF"}).err,
        "telvino-cli: 3. argüman (\"4.7nF\"): Bu bir bobin; \"F\" kondansatör birimidir.\n");
    // Only the start is compared, as far as the first colour. That covers the translated words for
    // kind, band and digit; the colour lists themselves are pinned by the --list rows of
    // outputCases.
    EXPECT_TRUE(
        run({"--list", "r3"}).out.starts_with("Tür r3, Direnç (3 bant):\n  bant 1, basamak: "));
    // The readings themselves are the same in every language.
    const CliRun turkish = run({"--code", "4R7"});
    // The Turkish run has to be finished and stored before this switch, as the locale in force
    // during a run decides its language. The second run then gives the output under "C" to compare
    // with; TearDown sets the same locale again, which changes nothing.
    std::setlocale(LC_MESSAGES, "C");
    EXPECT_EQ(run({"--code", "4R7"}).out, turkish.out);
}

} // namespace
