// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueTexts.h"

#include "DecimalTestHelpers.h"

#include "Colours.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace telvino;
using testing_helpers::dec;

namespace {

using rows::PrintTo;

using Lines = std::vector<std::string>;

// Checks the Turkish texts shown for values, readings and errors. Colours go through
// readChosenBands to readingDetails, typed text goes through the parsers to parseMessage, and the
// texts for a whole page go through encodePageTexts to pageTextMessage. Expected texts are
// compared whole, so wording, spaces and punctuation are all part of what is tested. The decimal
// separator is handed in by the caller wherever numbers are written, and the tables try both dot
// and comma.
TEST(FormatValue, writes_values_as_the_value_label_does)
{
    constexpr auto R = ComponentKind::Resistor;
    constexpr auto C = ComponentKind::Capacitor;
    // The prefix changes at exactly 1000: 999 stays as it is and 1000 becomes 1K. Small
    // resistances get no prefix, so 0.01 is written out. Resistors show no unit, while capacitors
    // show theirs even at zero.
    EXPECT_EQ(formatValue(dec("4700"), R, "."), "4.7K");
    EXPECT_EQ(formatValue(dec("4700"), R, ","), "4,7K");
    EXPECT_EQ(formatValue(dec("12"), R, "."), "12");
    EXPECT_EQ(formatValue(dec("999"), R, "."), "999");
    EXPECT_EQ(formatValue(dec("1000"), R, "."), "1K");
    EXPECT_EQ(formatValue(dec("1e6"), R, "."), "1M");
    EXPECT_EQ(formatValue(dec("0.01"), R, "."), "0.01");
    EXPECT_EQ(formatValue(dec("220"), C, "."), "220pF");
    EXPECT_EQ(formatValue(dec("10000"), C, "."), "10nF");
    EXPECT_EQ(formatValue(dec("100000"), C, "."), "100nF");
    EXPECT_EQ(formatValue(dec("4.7e7"), C, "."), "47uF");
    EXPECT_EQ(formatValue(Decimal(), C, "."), "0pF");
}

// The lines are given in the order they are shown; an empty list means that the reading has no
// details at all.
struct DetailsCase {
    const char* name;
    std::int32_t page;
    std::vector<std::string_view> colours;
    std::string separator;
    Lines lines;
};

class ReadingDetailsTest : public testing::TestWithParam<DetailsCase> { };

TEST_P(ReadingDetailsTest, says_range_series_and_reversed_reading)
{
    const auto& c = GetParam();
    // Read as the window reads its drop-downs: a colour a band does not
    // offer leaves the reading incomplete, and that says nothing more.
    const PageLayout& page = *findPage(c.page);
    // Every band starts without a colour, so a band the row does not name stays empty.
    ChosenColours chosen{};
    const auto named = colours::named(c.colours);
    // The index runs over the colours of the row and is used on the page's bands too, so a row
    // must not name more colours than its page has bands.
    for (std::size_t band = 0; band < named.size(); ++band)
        chosen[band] = roleColour(page.bands[band].role, colourName(named[band]));
    // Only as many entries as the page has bands are passed on; the array may be longer than that.
    const Reading reading = readChosenBands(page, std::span(chosen).first(page.bands.size()));
    EXPECT_EQ(readingDetails(reading, c.separator), c.lines);
}

// Expected as the last line in the rows that show a reversed reading, right after the line with
// that reading.
const std::string Warning = "Dikkat: bantlar ters sırayla da geçerli bir değer veriyor; tolerans "
                            "bandının hangi uçta olduğuna bakın.";

// The two ends of a range choose their prefixes separately: 1000 with 1 % gives 990 – 1.01K.
// Brown, black, violet, brown is 100M forwards and 17 backwards, and 17 is in no series, which the
// text says. Brown, black, black, brown reads the same from both ends and gets no warning. A value
// in no series names its neighbours: 4.1 is midway between 3.9 and 4.3 in E24, and the tie goes up
// to 4.3. Zero has no neighbours, so the sentence ends early. Without a tolerance the line with
// the range is left out.
const DetailsCase detailsCases[] = {
    {"r4_4k7", 0, {"Sarı", "Mor", "Kırmızı", "Altın"}, ".",
        {"Aralık (Ohm) : 4.465K – 4.935K", "Standart seriler : E3, E6, E12, E24, E192"}},
    {"comma_separator", 0, {"Sarı", "Mor", "Kırmızı", "Altın"}, ",",
        {"Aralık (Ohm) : 4,465K – 4,935K", "Standart seriler : E3, E6, E12, E24, E192"}},
    {"one_k_reads_backwards_as_twelve", 0, {"Kahverengi", "Siyah", "Kırmızı", "Kahverengi"}, ".",
        {"Aralık (Ohm) : 990 – 1.01K", "Standart seriler : E3, E6, E12, E24, E48, E96, E192",
            "Ters okuma : Kahverengi Kırmızı Siyah Kahverengi = 12 (Ohm), ±1 %, E12, E24, E192",
            Warning}},
    {"reversed_in_no_series", 0, {"Kahverengi", "Siyah", "Mor", "Kahverengi"}, ".",
        {"Aralık (Ohm) : 99M – 101M", "Standart seriler : E3, E6, E12, E24, E48, E96, E192",
            "Ters okuma : Kahverengi Mor Siyah Kahverengi = 17 (Ohm), ±1 %, standart seri yok",
            Warning}},
    {"mirror_image_needs_no_warning", 0, {"Kahverengi", "Siyah", "Siyah", "Kahverengi"}, ".",
        {"Aralık (Ohm) : 9.9 – 10.1", "Standart seriler : E3, E6, E12, E24, E48, E96, E192"}},
    {"r5_in_no_series", 1, {"Sarı", "Mor", "Kahverengi", "Kahverengi", "Kahverengi"}, ".",
        {"Aralık (Ohm) : 4.6629K – 4.7571K",
            "Standart seri yok; en yakın E24: 4.7K, en yakın E96: 4.75K"}},
    {"r5_one_series", 1, {"Sarı", "Gri", "Kahverengi", "Kahverengi", "Altın"}, ",",
        {"Aralık (Ohm) : 4,5695K – 5,0505K", "Standart seri : E192"}},
    {"zero", 0, {"Siyah", "Siyah", "Siyah", "Altın"}, ".",
        {"Aralık (Ohm) : 0 – 0", "Standart seri yok."}},
    {"capacitor_without_tolerance", 2, {"Kahverengi", "Siyah", "Turuncu", "Kırmızı"}, ".",
        {"Standart seriler : E3, E6, E12, E24, E48, E96, E192"}},
    {"capacitor_range_in_its_units", 3, {"Sarı", "Mor", "Turuncu", "Yeşil", "Mavi"}, ".",
        {"Aralık (F) : 44.65nF – 49.35nF", "Standart seriler : E3, E6, E12, E24, E192"}},
    {"capacitor_nearest", 4, {"Sarı", "Kahverengi", "Altın", "Kahverengi", "Mavi", "Siyah"}, ".",
        {"Aralık (F) : 4.059pF – 4.141pF",
            "Standart seri yok; en yakın E24: 4.3pF, en yakın E96: 4.12pF"}},
    {"not_a_reading", 0, {"Altın", "Mor", "Kırmızı", "Altın"}, ".", {}},
};

INSTANTIATE_TEST_SUITE_P(Readings, ReadingDetailsTest, testing::ValuesIn(detailsCases), RowName());

struct ParseMessageCase {
    const char* name;
    ComponentKind kind;
    Quantity quantity;
    std::string text;
    std::string message;
};

class ParseMessageTest : public testing::TestWithParam<ParseMessageCase> { };

TEST_P(ParseMessageTest, explains_the_error_in_turkish)
{
    const auto& c = GetParam();
    // Optional because it is filled only in the switch, which has a case for each quantity.
    std::optional<ParseFailure> failure;
    switch (c.quantity) {
    // The failure is taken without asking whether parsing failed, so each row must hold a text
    // that its parser refuses.
    case Quantity::Value: failure = parseValue(c.text, c.kind).error(); break;
    case Quantity::Tolerance: failure = parseTolerance(c.text).error(); break;
    case Quantity::Voltage: failure = parseVoltage(c.text).error(); break;
    case Quantity::TemperatureCoefficient: failure = parseTemperatureDigit(c.text).error(); break;
    }
    // The kind is needed here even for tolerances and voltages, whose parsers do not take it; for
    // values it decides which unit the message offers.
    EXPECT_EQ(parseMessage(*failure, c.kind), c.message);
}

constexpr auto R = ComponentKind::Resistor;
constexpr auto C = ComponentKind::Capacitor;
constexpr auto V = Quantity::Value;
// An empty or negative input is described with the name of its quantity, as in "Tolerans boş."
// against "Değer boş.". A lone q could have been meant as a prefix or a unit, so the message lists
// both, with Ω or F according to the page. Before Ω it can only be a prefix, and just the prefixes
// are listed.
const ParseMessageCase parseMessageCases[] = {
    {"empty", R, V, " ", "Değer boş."},
    {"not_a_number", R, V, "abc", "Bu bir sayı değil: abc"},
    {"two_separators", C, V, "1.000.000", "Sayıda birden çok ondalık ayırıcı var: 1.000.000"},
    {"two_prefixes", R, V, "4k7k", "Birden çok önek var: 4k7k"},
    {"unknown_prefix", R, V, "4.7 qΩ", "Bilinmeyen önek: q (önekler: p, n, u, µ, m, k, M, G)."},
    {"unknown_unit_resistor", R, V, "4.7 q",
        "Bilinmeyen önek ya da birim: q (önekler: p, n, u, µ, m, k, M, G; birim: Ω ya da ohm)."},
    {"unknown_unit_capacitor", C, V, "4.7 nX",
        "Bilinmeyen önek ya da birim: nX (önekler: p, n, u, µ, m, k, M, G; birim: F)."},
    {"farad_on_resistor", R, V, "4.7 µF", "Bu bir direnç sayfası; F kondansatör birimidir."},
    {"ohm_on_capacitor", C, V, "4k7Ω", "Bu bir kondansatör sayfası; Ω direnç birimidir."},
    {"negative", R, V, "-1", "Değer negatif olamaz."},
    {"too_many_digits", R, V, "1234567890123456789", "En çok 18 anlamlı basamak yazılabilir."},
    {"tolerance_empty", R, Quantity::Tolerance, "", "Tolerans boş."},
    {"tolerance_unit", R, Quantity::Tolerance, "5 V",
        "Bilinmeyen birim: V; tolerans yüzde olarak yazılır."},
    {"voltage_negative", C, Quantity::Voltage, "-250", "Çalışma gerilimi negatif olamaz."},
    {"voltage_unit", C, Quantity::Voltage, "250 kV",
        "Bilinmeyen birim: kV; gerilim volt (V) olarak yazılır."},
    {"digit", C, Quantity::TemperatureCoefficient, "10",
        "Sıcaklık katsayısı 0 ile 9 arasında tek bir rakamdır: 10"},
};

INSTANTIATE_TEST_SUITE_P(Errors, ParseMessageTest, testing::ValuesIn(parseMessageCases), RowName());

// The first text is the value; those after it belong to the remaining bands in page order and may
// be left out. The separator goes to the message alone and plays no part in reading the texts.
struct EncodeMessageCase {
    const char* name;
    std::int32_t page;
    std::vector<std::string_view> texts;
    std::string separator;
    std::string message;
};

class EncodeMessageTest : public testing::TestWithParam<EncodeMessageCase> { };

TEST_P(EncodeMessageTest, explains_the_error_in_turkish)
{
    const auto& c = GetParam();
    const PageLayout& page = *findPage(c.page);
    const auto encoded = encodePageTexts(page, c.texts);
    ASSERT_FALSE(encoded);
    // The page is passed again because the message names it and speaks of its bands and limits.
    EXPECT_EQ(pageTextMessage(encoded.error(), page, c.separator), c.message);
}

// 4k71 has three significant digits, and two digits with a multiplier reach only 47 x 100 and 48 x
// 100, hence 4.7K and 4.8K. The five-band page can show 471 x 10, so it is suggested; 4,715k needs
// a fourth digit, so no other page is. The upper limit of the four-band page is 99 x 10^7, or
// 990M, just short of 1G. Tolerances written with a decimal comma are listed with semicolons
// between them, so that the two commas cannot be confused. A text that does not parse gets the
// parser's own message.
const EncodeMessageCase encodeMessageCases[] = {
    {"three_digits_on_four_bands", 0, {"4k71"}, ".",
        "Direnç(4) en çok iki anlamlı basamak gösterir; en yakın: 4.7K ve 4.8K. Direnç(5) bu "
        "değeri gösterir."},
    {"four_digits_on_five_bands", 1, {"4,715k"}, ",",
        "Direnç(5) en çok üç anlamlı basamak gösterir; en yakın: 4,71K ve 4,72K."},
    {"capacitor_digits", 2, {"4.75n"}, ".",
        "Kondansatör(4) en çok iki anlamlı basamak gösterir; en yakın: 4.7nF ve 4.8nF."},
    {"too_small", 0, {"5m"}, ".", "Direnç(4) için çok küçük; en küçük değer: 0.01."},
    {"too_large_for_four_bands", 0, {"1G"}, ".",
        "Direnç(4) için çok büyük; en büyük değer: 990M. Direnç(5) bu değeri gösterir."},
    {"too_large_capacitor", 3, {"1F"}, ".", "Kondansatör(5) için çok büyük; en büyük değer: 99uF."},
    {"tolerance_not_in_table", 0, {"4k7", "3"}, ",",
        "Tolerans bandında 3 % yok; olanlar: 0,05; 0,1; 0,25; 0,5; 1; 2; 5; 10 %."},
    {"voltage_not_in_table", 2, {"10n", "300 V"}, ".",
        "Çalışma gerilimi bandında 300 V yok; olanlar: 100, 250, 400, 630 V."},
    {"too_many_values", 0, {"4k7", "5", "1"}, ".",
        "Direnç(4) değerden sonra en çok 1 bant alır (tolerans)."},
    {"too_many_values_six_bands", 4, {"1n", "5", "100", "1", "2"}, ".",
        "Kondansatör(6) değerden sonra en çok 3 bant alır (tolerans, çalışma gerilimi, sıcaklık "
        "katsayısı)."},
    {"parse_error_of_a_band", 4, {"1n", "5", "x"}, ".", "Bu bir sayı değil: x"},
};

INSTANTIATE_TEST_SUITE_P(
    Errors, EncodeMessageTest, testing::ValuesIn(encodeMessageCases), RowName());

} // namespace
