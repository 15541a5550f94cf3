// SPDX-License-Identifier: GPL-3.0-or-later
// Printed codes: every table entry against a literal table of its own,
// every way an ambiguous text is read, the lines the readings are listed
// with, each limit from both sides, the codes of a value, and the round trip
// value → code → value for every value each scheme can show.
#include "PrintedCodes.h"
#include "Encoder.h"
#include "ValueTexts.h"

#include "DecimalTestHelpers.h"

#include "RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace telvino;
using testing_helpers::dec;

namespace {

using rows::PrintTo;

// Tests the codes printed on resistors and capacitors in both directions. Text goes through
// readCode, and its readings are picked by scheme and component kind and compared with literal
// tables written out here; values go through codesForValue and encodeCode. The round-trip tests
// join the two: a value is encoded, the code is read by all schemes, and the readings must lead
// back to the value. Resistor values are in ohms and capacitor values in picofarads throughout, so
// 100000 on a capacitor is 100 nF.
constexpr auto R = ComponentKind::Resistor;
constexpr auto C = ComponentKind::Capacitor;

using Lines = std::vector<std::string>;

// Turns a refused text into an empty list, so that callers can loop without a check. Tests that
// need the error itself call readCode directly. Without a kind, the readings of both kinds come
// back.
std::vector<Reading> readingsOf(std::string_view text, std::optional<ComponentKind> kind = {})
{
    auto readings = readCode(text, kind);
    return readings ? *readings : std::vector<Reading>();
}

// The reading of `text` by that scheme as that kind, when there is one.
std::optional<Reading> readingBy(std::string_view text, CodeScheme scheme, ComponentKind kind)
{
    // The first match wins. 47nF has two Rkm readings as a capacitor, the plain value and the one
    // with ±1 %, and this gives the plain one because it is listed first. Tests that care about
    // duplicates have to walk readingsOf themselves.
    for (const Reading& reading : readingsOf(text))
        if (reading.scheme == scheme && reading.kind() == kind)
            return reading;
    return std::nullopt;
}

// Every reading of `text` as its scheme and its line, in order.
std::vector<std::pair<std::string_view, std::string>> listed(std::string_view text)
{
    std::vector<std::pair<std::string_view, std::string>> readings;
    // The scheme of a reading is optional and is taken here without a check, so this relies on
    // readCode setting it on what it returns.
    for (const Reading& reading : readingsOf(text))
        readings.emplace_back(schemeKey(*reading.scheme), codeReadingLine(reading, "."));
    return readings;
}

// --- The tables, entry by entry ----------------------------------------

// E96 as the published list has it, times 100: the value of index 01 to 96
// with the letter A (×1).
constexpr int E96Values[96] = {100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137,
    140, 143, 147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215,
    221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332, 340,
    348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536,
    549, 562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732, 750, 768, 787, 806, 825, 845,
    866, 887, 909, 931, 953, 976};

// Writes an EIA-96 index with its leading zero, so 7 gives 07. It holds for 0 to 99 only, since a
// larger n would push the first character past 9. The braces in the return matter: with
// parentheses, std::string would take the two characters as a count and a fill character.
std::string twoDigits(int n)
{
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

TEST(Eia96Table, every_index_is_its_place_in_E96)
{
    // The index printed on the part starts at 1 and the array at 0, hence the index - 1 below: 66A
    // is E96Values[65], 475 ohms.
    for (int index = 1; index <= 96; ++index) {
        const std::string code = twoDigits(index) + "A";
        const auto reading = readingBy(code, CodeScheme::Eia96, R);
        ASSERT_TRUE(reading) << code;
        EXPECT_EQ(reading->value, Decimal::of(static_cast<std::uint64_t>(E96Values[index - 1])))
            << code;
        // A is a letter that all makers read alike, so a note here would mean that the letter
        // table and not the index is wrong.
        EXPECT_FALSE(reading->note) << code;
    }
    // One index below the table and two above it. 00 is the one that would reach before the start
    // of the table if only the upper end were checked.
    for (const std::string_view outside : {"00A", "97A", "99A"})
        EXPECT_FALSE(readingBy(outside, CodeScheme::Eia96, R)) << outside;
}

// One multiplier letter, tested at index 01. As that index stands for 100, the value is a hundred
// times the multiplier: Z with 0.1 is ×0.001, and F with 1e7 is ×100000.
struct Eia96LetterCase {
    char letter;
    std::string_view value; // of index 01 (100)
    std::optional<std::string_view>
        makers; // the value where a few makers read the letter otherwise
};

TEST(Eia96Table, every_letter_is_its_multiplier_and_the_maker_dependent_ones_say_so)
{
    // Y and R share a multiplier, as do X and S, and B and H. The second of each pair is the one
    // that carries a maker's note, with the value that the other makers mean: 01R is 1 ohm here
    // and 10 ohms there.
    const Eia96LetterCase cases[] = {
        {'Z', "0.1", {}},
        {'Y', "1", {}},
        {'R', "1", "10"},
        {'X', "10", {}},
        {'S', "10", "1"},
        {'A', "100", {}},
        {'B', "1000", {}},
        {'H', "1000", "1e9"},
        {'C', "1e4", {}},
        {'D', "1e5", {}},
        {'E', "1e6", {}},
        {'F', "1e7", {}},
    };
    // Collects the letters of the table, so that the loop at the end can check that the rest of
    // the alphabet is refused. A letter added to the table leaves that loop by itself.
    std::string letters;
    for (const auto& c : cases) {
        letters += c.letter;
        for (const char typed : {c.letter, static_cast<char>(c.letter - 'A' + 'a')}) {
            const std::string code = std::string("01") + typed;
            const auto reading = readingBy(code, CodeScheme::Eia96, R);
            ASSERT_TRUE(reading) << code;
            EXPECT_EQ(reading->value, dec(c.value)) << code;
            // Compares presence in both directions: a missing note on R, S or H fails, and so does
            // a note on a letter that has none.
            EXPECT_EQ(reading->note.has_value(), c.makers.has_value()) << code;
            // The check above does not stop the test when only one side has a value, and reading
            // an empty optional is undefined, so both are tested again before use.
            if (reading->note && c.makers) {
                // The note holds the capital letter even when the code was typed in lower case,
                // because both spellings are compared with c.letter.
                EXPECT_EQ(reading->note->letter, c.letter) << code;
                EXPECT_EQ(reading->note->value, dec(*c.makers)) << code;
            }
        }
    }
    // Only the Eia96 scheme is asked, so another scheme may still read the text without failing
    // this loop.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (letters.find(letter) == std::string::npos) {
            EXPECT_FALSE(readingBy(std::string("01") + letter, CodeScheme::Eia96, R)) << letter;
        }
    }
}

// A capacitor's rated voltage as a digit and a letter. The digit is the power of ten and the
// letter the leading figure: J is 6.3 at 0J, 63 at 1J and 630 at 2J.
struct VoltageCase {
    std::string_view code;
    std::string_view volts;
};

const VoltageCase voltageCodes[] = {
    {"0E", "2.5"},
    {"0G", "4"},
    {"0L", "5.5"},
    {"0J", "6.3"},
    {"1A", "10"},
    {"1C", "16"},
    {"1D", "20"},
    {"1E", "25"},
    {"1V", "35"},
    {"1G", "40"},
    {"1H", "50"},
    {"1J", "63"},
    {"1K", "80"},
    {"2A", "100"},
    {"2Q", "110"},
    {"2B", "125"},
    {"2C", "160"},
    {"2Z", "180"},
    {"2D", "200"},
    {"2P", "220"},
    {"2E", "250"},
    {"2F", "315"},
    {"2V", "350"},
    {"2G", "400"},
    {"2W", "450"},
    {"2H", "500"},
    {"2J", "630"},
    {"2K", "800"},
    {"3A", "1000"},
};

TEST(VoltageCodeTable, every_code_is_its_voltage_before_or_after_with_or_without_a_space)
{
    for (const auto& c : voltageCodes) {
        const std::string code(c.code);
        // Only the letter is folded; the digit in front has no case.
        const std::string lower{c.code[0], static_cast<char>(c.code[1] - 'A' + 'a')};
        // The voltage can stand on either side of the value with or without a space, so the reader
        // has to find the border itself: 2A104K splits into 2A and 104K. The value and tolerance
        // are checked along with the voltage, since a wrong split would show up in them first.
        for (const std::string& text :
            {"104K " + code, code + " 104K", "104K" + code, code + "104K", "104K " + lower}) {
            const auto reading = readingBy(text, CodeScheme::Cap3, C);
            ASSERT_TRUE(reading) << text;
            EXPECT_EQ(reading->value, dec("100000")) << text;
            EXPECT_EQ(reading->tolerance, dec("10")) << text;
            EXPECT_EQ(reading->voltage, dec(c.volts)) << text;
        }
    }
}

TEST(VoltageCodeTable, no_other_digit_and_letter_is_a_voltage_code)
{
    // Walks the 104 pairs of a digit from 0 to 3 and a capital letter, and skips those in the
    // table, so a code added to the reader but not to the table fails here.
    for (char decade = '0'; decade <= '3'; ++decade) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const std::string code{decade, letter};
            bool listed = false;
            for (const auto& c : voltageCodes)
                listed = listed || c.code == code;
            // 3V is three volts written out, 0V none.
            if (listed || code == "3V")
                continue;
            // No scheme at all may read the text, not only Cap3. A second part after a space has
            // to be a voltage, and if it is none the whole text is refused instead of being read
            // as 104K alone.
            EXPECT_FALSE(readCode("104K " + code)) << code;
        }
    }
    // 3V has the shape of a voltage code but is not in the table, so it falls through to volts
    // written out. 1V and 2V are in the table and mean 35 and 350 volts, not one and two.
    EXPECT_EQ(readingBy("104K 3V", CodeScheme::Cap3, C)->voltage, dec("3"));
}

TEST(VoltageCodeTable, volts_written_out_are_read_too)
{
    // The point may be a dot, a comma or the V itself, as in 6V3. The tolerance letter J stays the
    // same in all rows, which shows that reading the volts does not take it away.
    const struct {
        std::string_view text;
        std::string_view volts;
    } cases[] = {
        {"104J100V", "100"},
        {"104J 100V", "100"},
        {"100V 104J", "100"},
        {"104J 6.3V", "6.3"},
        {"104J 6,3v", "6.3"},
        {"104J 6V3", "6.3"},
        {"104J 50V", "50"},
        // The most digits volts have, before the point and after it.
        {"104J 99999V", "99999"},
        {"104J 6.25V", "6.25"},
        {"104J 6V25", "6.25"},
    };
    for (const auto& c : cases) {
        const auto reading = readingBy(c.text, CodeScheme::Cap3, C);
        ASSERT_TRUE(reading) << c.text;
        EXPECT_EQ(reading->voltage, dec(c.volts)) << c.text;
        EXPECT_EQ(reading->tolerance, dec("5")) << c.text;
    }
    // 100000V has one digit too many before the point, and 6.255V and 6V255 one too many after it.
    // A point needs digits on both sides, a second point is refused, and so are zero volts. A bad
    // voltage refuses the whole text by this scheme; the value is not kept without it.
    for (const std::string_view refused : {"104J 0V", "104J V", "104J 6.V", "104J 1.2.3V",
             "104J 100000V", "104J 6.255V", "104J 6V255", "104J .5V", "104J ,5V"})
        EXPECT_FALSE(readingBy(refused, CodeScheme::Cap3, C)) << refused;
}

// One tolerance letter on a resistor. The percentage counts in both directions and does not depend
// on the size of the value, unlike on a capacitor.
struct ResistorToleranceCase {
    char letter;
    std::string_view percent;
};

TEST(ToleranceLetterTable, every_resistor_letter_in_either_case)
{
    const ResistorToleranceCase cases[] = {
        {'L', "0.01"},
        {'P', "0.02"},
        {'W', "0.05"},
        {'B', "0.1"},
        {'C', "0.25"},
        {'D', "0.5"},
        {'F', "1"},
        {'G', "2"},
        {'J', "5"},
        {'K', "10"},
        {'M', "20"},
    };
    std::string letters;
    for (const auto& c : cases) {
        letters += c.letter;
        // Lower case m is tried here too and means 20 %, although m and M differ when they stand
        // as the point of a value.
        for (const char typed : {c.letter, static_cast<char>(c.letter - 'A' + 'a')}) {
            // 4K7 already has its point letter, so the letter at the end can only be a tolerance:
            // 4K7K is 4700 ohms ±10 %, not a second kilo.
            const std::string code = std::string("4K7") + typed;
            const auto reading = readingBy(code, CodeScheme::Rkm, R);
            ASSERT_TRUE(reading) << code;
            EXPECT_EQ(reading->value, dec("4700")) << code;
            EXPECT_EQ(reading->tolerance, dec(c.percent)) << code;
        }
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (letters.find(letter) == std::string::npos) {
            // Z lands here: it is a tolerance on a capacitor but has no meaning on a resistor, so
            // the two letter tables must stay apart.
            EXPECT_FALSE(readingBy(std::string("4K7") + letter, CodeScheme::Rkm, R)) << letter;
        }
    }
}

// One tolerance letter on a capacitor, where the meaning can change with the size: C is ±0.25 % on
// 100 nF but ±0.25 pF on 9.9 pF. Letters without a picofarad column keep their percentages below
// 10 pF.
struct CapacitorToleranceCase {
    char letter;
    // From 10 pF up, in percent: plus and minus.
    std::string_view plus;
    std::string_view minus;
    // Below 10 pF: picofarads both ways where the letter is absolute there.
    std::optional<std::string_view> picofarads;
};

TEST(ToleranceLetterTable, every_capacitor_letter_below_and_from_ten_picofarads)
{
    const CapacitorToleranceCase cases[] = {
        {'B', "0.1", "0.1", "0.1"},
        {'C', "0.25", "0.25", "0.25"},
        {'D', "0.5", "0.5", "0.5"},
        {'F', "1", "1", {}},
        {'G', "2", "2", {}},
        {'J', "5", "5", {}},
        {'K', "10", "10", {}},
        {'M', "20", "20", {}},
        {'Z', "80", "20", {}},
        {'P', "100", "0", {}},
    };
    // A reading holds its tolerance in one of three places. Equal sides belong in tolerance,
    // unequal ones in asymmetricTolerance, and the third, absoluteTolerance, has to be empty here
    // since this check is for percentages only.
    const auto check = [](const Reading& reading, std::string_view plus, std::string_view minus) {
        if (plus == minus) {
            EXPECT_EQ(reading.tolerance, dec(plus));
            EXPECT_FALSE(reading.asymmetricTolerance);
        } else {
            // An ASSERT inside a lambda leaves only the lambda. That is enough to protect the two
            // lines after it, and the test then goes on with the next code.
            ASSERT_TRUE(reading.asymmetricTolerance);
            EXPECT_EQ(reading.asymmetricTolerance->plus, dec(plus));
            EXPECT_EQ(reading.asymmetricTolerance->minus, dec(minus));
            EXPECT_FALSE(reading.tolerance);
        }
        EXPECT_FALSE(reading.absoluteTolerance);
    };
    std::string letters;
    for (const auto& c : cases) {
        letters += c.letter;
        const std::string letter(1, c.letter);
        // 10 pF and 100 nF read in percent; 9.9 pF in picofarads where the
        // letter has them.
        for (const std::string& code : {"100" + letter, "104" + letter}) {
            // The check lambda does not know which code it was given; the trace adds the code to
            // each failure message inside this block.
            SCOPED_TRACE(code);
            // 100 followed by a letter is 10 × 10^0 = 10 pF, exactly on the limit, so it shows
            // that the limit itself belongs to the percentages. 9R9 further down is the other
            // side.
            const auto reading = readingBy(code, CodeScheme::Cap3, C);
            ASSERT_TRUE(reading);
            check(*reading, c.plus, c.minus);
        }
        SCOPED_TRACE("9R9" + letter);
        const auto small = readingBy("9R9" + letter, CodeScheme::Cap3, C);
        ASSERT_TRUE(small);
        if (c.picofarads) {
            EXPECT_EQ(small->absoluteTolerance, dec(*c.picofarads));
            // The percentage must be absent as well: a reading with both would leave two different
            // ranges for one code.
            EXPECT_FALSE(small->tolerance);
        } else {
            check(*small, c.plus, c.minus);
        }
    }
    // Any other letter is no tolerance (104V is 10 pF at 4 V, written out).
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (letters.find(letter) != std::string::npos)
            continue;
        // Goes through all readings and not only the first, and an empty list passes. A Cap3
        // reading is allowed as long as it has no tolerance of any form, which is the case for
        // 104V.
        for (const Reading& reading : readingsOf(std::string("104") + letter)) {
            if (reading.scheme == CodeScheme::Cap3) {
                EXPECT_FALSE(
                    reading.tolerance || reading.absoluteTolerance || reading.asymmetricTolerance)
                    << letter;
            }
        }
    }
}

TEST(CapacitorCodeTable, every_multiplier_digit_and_the_unused_seven)
{
    // The third digit is a power of ten from 0 to 6, while 8 and 9 stand for ×0.01 and ×0.1: 475
    // is 47 × 10^5 = 4.7e6 pF, 478 is 0.47 pF and 479 is 4.7 pF. Seven has no meaning, so its row
    // expects no reading.
    const struct {
        char digit;
        std::optional<std::string_view> picofarads; // of 47
    } cases[] = {
        {'0', "47"},
        {'1', "470"},
        {'2', "4700"},
        {'3', "47000"},
        {'4', "470000"},
        {'5', "4.7e6"},
        {'6', "4.7e7"},
        {'7', {}},
        {'8', "0.47"},
        {'9', "4.7"},
    };
    for (const auto& c : cases) {
        const std::string code = std::string("47") + c.digit;
        const auto reading = readingBy(code, CodeScheme::Cap3, C);
        EXPECT_EQ(reading.has_value(), c.picofarads.has_value()) << code;
        if (reading && c.picofarads) {
            EXPECT_EQ(reading->value, dec(*c.picofarads)) << code;
        }
    }
}

// --- Dielectric codes --------------------------------------------------

DielectricClass2 classTwo(std::string_view code)
{
    // This helper returns a value, so it cannot use ASSERT, which needs a void function. It
    // reports with EXPECT and then returns a default range, so that the comparison in the caller
    // still has something to work on.
    const auto reading = readingBy(code, CodeScheme::Dielectric, C);
    EXPECT_TRUE(reading && reading->dielectric) << code;
    if (!reading || !reading->dielectric)
        return {};
    // get_if takes a pointer to the variant and gives null when the other class is stored, where
    // std::get would throw.
    const auto* range = std::get_if<DielectricClass2>(&*reading->dielectric);
    EXPECT_TRUE(range) << code;
    return range ? *range : DielectricClass2{};
}

// The counterpart of classTwo for the other alternative of the variant. A class 2 code such as X7R
// is reported as a failure here, even though it is a readable dielectric code.
DielectricClass1 classOne(std::string_view code)
{
    const auto reading = readingBy(code, CodeScheme::Dielectric, C);
    EXPECT_TRUE(reading && reading->dielectric) << code;
    if (!reading || !reading->dielectric)
        return {};
    const auto* stable = std::get_if<DielectricClass1>(&*reading->dielectric);
    EXPECT_TRUE(stable) << code;
    return stable ? *stable : DielectricClass1{};
}

TEST(DielectricTable, class_two_lowest_temperature_letters)
{
    const struct {
        char letter;
        int celsius;
    } cases[] = {{'X', -55}, {'Y', -30}, {'Z', 10}};
    // The other two characters stay at 7 and R, so a wrong result points to the first letter
    // alone. The next tests vary one place at a time in the same way.
    for (const auto& c : cases)
        EXPECT_EQ(classTwo(std::string(1, c.letter) + "7R").lowTemperature, c.celsius) << c.letter;
}

TEST(DielectricTable, class_two_highest_temperature_digits)
{
    const struct {
        char digit;
        int celsius;
    } cases[] = {{'2', 45}, {'4', 65}, {'5', 85}, {'6', 105}, {'7', 125}, {'8', 150}, {'9', 200}};
    for (const auto& c : cases)
        EXPECT_EQ(classTwo(std::string("X") + c.digit + "R").highTemperature, c.celsius) << c.digit;
    // These three digits are not in the table, and the text as a whole has to be refused: no other
    // scheme may pick up what the dielectric scheme leaves.
    for (const std::string_view none : {"X0R", "X1R", "X3R"})
        EXPECT_FALSE(readCode(none)) << none;
}

TEST(DielectricTable, class_two_change_letters)
{
    // Both columns are magnitudes without a sign, so V with 22 and 82 means +22/−82 %. From T on
    // the two sides differ, and a reader that swaps them would still pass the rows above.
    const struct {
        char letter;
        std::string_view plus;
        std::string_view minus;
    } cases[] = {
        {'A', "1.0", "1.0"},
        {'B', "1.5", "1.5"},
        {'C', "2.2", "2.2"},
        {'D', "3.3", "3.3"},
        {'E', "4.7", "4.7"},
        {'F', "7.5", "7.5"},
        {'P', "10", "10"},
        {'R', "15", "15"},
        {'S', "22", "22"},
        {'T', "22", "33"},
        {'U', "22", "56"},
        {'V', "22", "82"},
    };
    std::string letters;
    for (const auto& c : cases) {
        letters += c.letter;
        const auto range = classTwo(std::string("X7") + c.letter);
        EXPECT_EQ(range.changePlus, dec(c.plus)) << c.letter;
        EXPECT_EQ(range.changeMinus, dec(c.minus)) << c.letter;
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (letters.find(letter) == std::string::npos) {
            EXPECT_FALSE(readingBy(std::string("X7") + letter, CodeScheme::Dielectric, C))
                << letter;
        }
    }
}

TEST(DielectricTable, class_one_figure_letters_at_the_multiplier_plus_one)
{
    const struct {
        char letter;
        double figure;
    } cases[] = {{'C', 0.0}, {'B', 0.3}, {'L', 0.8}, {'A', 0.9}, {'M', 1.0}, {'P', 1.5}, {'R', 2.2},
        {'S', 3.3}, {'T', 4.7}, {'V', 5.6}, {'U', 7.5}};
    // The digit 5 is the multiplier +1, so the coefficient has to equal the figure of the letter:
    // U5G gives 7.5. The comparison of doubles is exact.
    for (const auto& c : cases)
        EXPECT_EQ(classOne(std::string(1, c.letter) + "5G").coefficient, c.figure) << c.letter;
}

TEST(DielectricTable, class_one_multiplier_digits_with_the_figure_one)
{
    // M has the figure 1, so the coefficient is the multiplier itself. Digits 0 to 4 are the
    // negative powers of ten and 5 to 9 the positive ones: M2G is −100 and M7G is +100.
    const struct {
        char digit;
        double coefficient;
    } cases[] = {{'0', -1}, {'1', -10}, {'2', -100}, {'3', -1000}, {'4', -10000}, {'5', 1},
        {'6', 10}, {'7', 100}, {'8', 1000}, {'9', 10000}};
    for (const auto& c : cases)
        EXPECT_EQ(classOne(std::string("M") + c.digit + "G").coefficient, c.coefficient) << c.digit;
}

TEST(DielectricTable, class_one_tolerance_letters)
{
    const struct {
        char letter;
        std::string_view ppm;
    } cases[] = {{'G', "30"}, {'H', "60"}, {'J', "120"}, {'K', "250"}, {'L', "500"}, {'M', "1000"},
        {'N', "2500"}};
    for (const auto& c : cases)
        EXPECT_EQ(classOne(std::string("C0") + c.letter).tolerance, dec(c.ppm)) << c.letter;
    // P is a figure letter in the first place of a class 1 code but no tolerance letter in the
    // last.
    EXPECT_FALSE(readingBy("C0P", CodeScheme::Dielectric, C));
}

TEST(DielectricTable, the_well_known_names)
{
    EXPECT_EQ(classOne("C0G"), (DielectricClass1{0.0, dec("30")}));
    // The digit 0 means ×−1, and 0.0 × −1 is −0.0 in floating point. That equals 0.0 in the line
    // above, so only the sign bit shows whether a minus would be printed in front of the zero.
    EXPECT_FALSE(std::signbit(classOne("C0G").coefficient)) << "zero, not minus zero";
    // Zero and the letter O are taken for each other, and NP0 is a second name for C0G, so each
    // spelling has to give the same meaning and not merely be readable.
    for (const std::string_view name : {"NP0", "NPO", "np0", "COG", "cog"})
        EXPECT_EQ(classOne(name), classOne("C0G")) << name;
    // Figure times multiplier: U is 7.5 and 2 is ×−100, which gives −750 ppm/K, with J for ±120.
    EXPECT_EQ(classOne("U2J"), (DielectricClass1{-750.0, dec("120")}));
    EXPECT_EQ(classOne("P2H"), (DielectricClass1{-150.0, dec("60")}));
    // In doubles 2.2 × −100 comes out slightly off −220, so this row is sensitive to how the
    // coefficient is computed.
    EXPECT_EQ(classOne("R2H"), (DielectricClass1{-220.0, dec("60")}));
    EXPECT_EQ(classTwo("Y5V"), (DielectricClass2{-30, 85, dec("22"), dec("82")}));
    EXPECT_EQ(classTwo("Z5U"), (DielectricClass2{10, 85, dec("22"), dec("56")}));
    EXPECT_EQ(classTwo("x7r"), (DielectricClass2{-55, 125, dec("15"), dec("15")}));
}

// --- Every reading of a text -------------------------------------------

struct ReadingsCase {
    const char* name;
    std::string_view text;
    // The scheme of each reading and its line, in order.
    std::vector<std::pair<std::string_view, std::string_view>> readings;
};

class CodeReadingsTest : public testing::TestWithParam<ReadingsCase> { };

TEST_P(CodeReadingsTest, lists_every_reading_with_its_scheme)
{
    const auto& c = GetParam();
    // The line is kept as a std::string because codeReadingLine builds it for each reading; the
    // expected rows can be views since they point at literals.
    std::vector<std::pair<std::string_view, std::string>> got;
    for (const Reading& reading : readingsOf(c.text))
        got.emplace_back(schemeKey(*reading.scheme), codeReadingLine(reading, "."));
    // Stops the test when the counts differ, because the loop below indexes both lists by the same
    // i. The order counts too: the same readings in another order fail.
    ASSERT_EQ(got.size(), c.readings.size()) << c.text;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, c.readings[i].first) << c.text << " #" << i;
        EXPECT_EQ(got[i].second, c.readings[i].second) << c.text << " #" << i;
    }
}

// Exactly as long as a code may be: a capacitor code, its voltage and the
// spaces between them.
constexpr std::string_view LongestCode = "104K                  2A";
// The spaces are part of the measure. If MaxCodeBytes changes, the build stops here until the
// literal has the new length; otherwise the rows about the longest text would no longer sit on the
// limit.
static_assert(LongestCode.size() == MaxCodeBytes);

// How some rows come about: 47R is index 47, 301, times 0.01 = 3.01, while the letter code reads R
// as the point and gets 47. 4R7C is ±0.25 % on a resistor, 4.7 ± 0.01175, but ±0.25 pF on a
// capacitor, 4.45 to 4.95 pF. 52A is index 52 with A, 340 ohms, or 5 pF with the voltage code 2A.
// In 47nF the F is either the unit or the ±1 % letter, so one scheme gives two readings.
const ReadingsCase readingsCases[] = {
    // Ambiguous: a chip resistor and a capacitor, EIA-96 and the letter code.
    {"chip_resistor_or_capacitor", "103",
        {{"smd3", "SMD direnç, 3 rakam (Ohm) : 10K"}, {"cap3", "kondansatör kodu (F) : 10nF"}}},
    {"eia96_or_letter_code", "47R",
        {{"eia96",
             "EIA-96 (Ohm) : 3.01. Bazı üreticiler R harfini ×0.1 olarak kullanır; o zaman değer "
             "30.1 olur."},
            {"rkm", "harf-rakam kodu (Ohm) : 47"}}},
    {"three_ways", "4R7",
        {{"smd3", "SMD direnç, 3 rakam (Ohm) : 4.7"}, {"rkm", "harf-rakam kodu (Ohm) : 4.7"},
            {"cap3", "kondansatör kodu (F) : 4.7pF"}}},
    {"letter_code_kilohms_or_capacitor_with_tolerance", "104K",
        {{"rkm", "harf-rakam kodu (Ohm) : 104K"},
            {"cap3", "kondansatör kodu (F) : 100nF, ±10 % (90nF – 110nF)"}}},
    {"voltage_after_a_space", "104K 2A",
        {{"cap3", "kondansatör kodu (F) : 100nF, ±10 % (90nF – 110nF), 100 V"}}},
    {"voltage_before", "2A104K",
        {{"cap3", "kondansatör kodu (F) : 100nF, ±10 % (90nF – 110nF), 100 V"}}},
    {"volts_written_out_after", "104J100V",
        {{"cap3", "kondansatör kodu (F) : 100nF, ±5 % (95nF – 105nF), 100 V"}}},
    // P: ±0.02 % on a resistor, +100/−0 % on a capacitor.
    {"p_on_a_resistor", "4K7P",
        {{"rkm", "harf-rakam kodu (Ohm) : 4.7K, ±0.02 % (4.69906K – 4.70094K)"}}},
    {"p_on_a_capacitor", "4n7P",
        {{"rkm", "harf-rakam kodu (F) : 4.7nF, +100/−0 % (4.7nF – 9.4nF)"}}},
    {"p_after_three_digits_or_pico", "104P",
        {{"cap3", "kondansatör kodu (F) : 100nF, +100/−0 % (100nF – 200nF)"},
            {"rkm", "harf-rakam kodu (F) : 104pF"}}},
    {"k_as_kilo_or_as_tolerance", "47K",
        {{"rkm", "harf-rakam kodu (Ohm) : 47K"},
            {"cap3", "kondansatör kodu (F) : 47pF, ±10 % (42.3pF – 51.7pF)"}}},
    {"z_tolerance", "104Z", {{"cap3", "kondansatör kodu (F) : 100nF, +80/−20 % (80nF – 180nF)"}}},
    {"absolute_tolerance_below_ten_picofarads_and_percent_on_a_resistor", "4R7C",
        {{"rkm", "harf-rakam kodu (Ohm) : 4.7, ±0.25 % (4.68825 – 4.71175)"},
            {"cap3", "kondansatör kodu (F) : 4.7pF, ±0.25pF (4.45pF – 4.95pF)"}}},
    {"f_after_a_prefix_is_the_unit_or_one_percent", "47nF",
        {{"rkm", "harf-rakam kodu (F) : 47nF"},
            {"rkm", "harf-rakam kodu (F) : 47nF, ±1 % (46.53nF – 47.47nF)"}}},
    {"unit_then_tolerance", "47nFJ",
        {{"rkm", "harf-rakam kodu (F) : 47nF, ±5 % (44.65nF – 49.35nF)"}}},
    {"four_digits", "4701", {{"smd4", "SMD direnç, 4 rakam (Ohm) : 4.7K"}}},
    {"four_digits_with_r", "10R0",
        {{"smd4", "SMD direnç, 4 rakam (Ohm) : 10"}, {"rkm", "harf-rakam kodu (Ohm) : 10"}}},
    {"four_digits_below_an_ohm", "R010",
        {{"smd4", "SMD direnç, 4 rakam (Ohm) : 0.01"}, {"rkm", "harf-rakam kodu (Ohm) : 0.01"}}},
    {"zero_ohm_link", "0", {{"smd3", "SMD direnç, 3 rakam (Ohm) : 0, sıfır ohm köprü"}}},
    {"zero_ohm_link_three_zeros", "000",
        {{"smd3", "SMD direnç, 3 rakam (Ohm) : 0, sıfır ohm köprü"}}},
    {"zero_ohm_link_four_zeros", "0000",
        {{"smd4", "SMD direnç, 4 rakam (Ohm) : 0, sıfır ohm köprü"}}},
    {"eia96_with_a_plain_letter", "01C", {{"eia96", "EIA-96 (Ohm) : 10K"}}},
    {"eia96_or_capacitor", "66B",
        {{"eia96", "EIA-96 (Ohm) : 4.75K"},
            {"cap3", "kondansatör kodu (F) : 66pF, ±0.1 % (65.934pF – 66.066pF)"}}},
    {"eia96_tenths", "68X", {{"eia96", "EIA-96 (Ohm) : 49.9"}}},
    {"eia96_h", "01H",
        {{"eia96",
            "EIA-96 (Ohm) : 1K. Bazı üreticiler H harfini ×10000000 olarak kullanır; o zaman "
            "değer 1000M olur."}}},
    {"milliohms", "1L5", {{"rkm", "harf-rakam kodu (Ohm) : 0.0015"}}},
    {"letter_code_with_tolerance", "47K3J",
        {{"rkm", "harf-rakam kodu (Ohm) : 47.3K, ±5 % (44.935K – 49.665K)"}}},
    {"below_a_picofarad", "p68", {{"rkm", "harf-rakam kodu (F) : 0.68pF"}}},
    {"micro_sign", "2µ2", {{"rkm", "harf-rakam kodu (F) : 2.2uF"}}},
    {"greek_mu", "2μ2", {{"rkm", "harf-rakam kodu (F) : 2.2uF"}}},
    {"farads", "1F5", {{"rkm", "harf-rakam kodu (F) : 1.5F"}}},
    {"lower_case_m_is_milli_on_a_capacitor", "4m7", {{"rkm", "harf-rakam kodu (F) : 4.7mF"}}},
    {"upper_case_m_is_mega_on_a_resistor", "4M7", {{"rkm", "harf-rakam kodu (Ohm) : 4.7M"}}},
    {"two_digits_are_picofarads", "47", {{"cap3", "kondansatör kodu (F) : 47pF"}}},
    {"spaces_around", " \t104\u00A0",
        {{"smd3", "SMD direnç, 3 rakam (Ohm) : 100K"}, {"cap3", "kondansatör kodu (F) : 100nF"}}},
    {"dielectric_class_two", "X7R",
        {{"dielectric", "dielektrik kodu : sınıf 2, −55 °C – +125 °C, kapasite değişimi ±15 %"}}},
    {"dielectric_class_two_asymmetric", "Y5V",
        {{"dielectric",
            "dielektrik kodu : sınıf 2, −30 °C – +85 °C, kapasite değişimi +22/−82 %"}}},
    {"dielectric_class_one", "C0G",
        {{"dielectric", "dielektrik kodu : sınıf 1, sıcaklık katsayısı 0 ±30 ppm/K"}}},
    {"dielectric_or_letter_code", "U2J",
        {{"rkm", "harf-rakam kodu (F) : 200nF, ±5 % (190nF – 210nF)"},
            {"dielectric", "dielektrik kodu : sınıf 1, sıcaklık katsayısı −750 ±120 ppm/K"}}},
    // Zero is a link in each of its forms and either case, and never a
    // capacitor.
    {"zero_ohm_link_two_zeros", "00", {{"smd3", "SMD direnç, 3 rakam (Ohm) : 0, sıfır ohm köprü"}}},
    {"zero_ohm_link_with_r", "0R0",
        {{"smd3", "SMD direnç, 3 rakam (Ohm) : 0, sıfır ohm köprü"},
            {"rkm", "harf-rakam kodu (Ohm) : 0, sıfır ohm köprü"}}},
    {"zero_ohm_link_with_lower_case_r", "0r0",
        {{"smd3", "SMD direnç, 3 rakam (Ohm) : 0, sıfır ohm köprü"},
            {"rkm", "harf-rakam kodu (Ohm) : 0, sıfır ohm köprü"}}},
    {"zero_ohm_link_r_first", "R00",
        {{"smd3", "SMD direnç, 3 rakam (Ohm) : 0, sıfır ohm köprü"},
            {"rkm", "harf-rakam kodu (Ohm) : 0, sıfır ohm köprü"}}},
    {"zero_ohm_link_short", "0R", {{"rkm", "harf-rakam kodu (Ohm) : 0, sıfır ohm köprü"}}},
    {"zero_ohm_link_short_lower_case", "0r",
        {{"rkm", "harf-rakam kodu (Ohm) : 0, sıfır ohm köprü"}}},
    {"zero_ohm_link_short_r_first", "R0", {{"rkm", "harf-rakam kodu (Ohm) : 0, sıfır ohm köprü"}}},
    // Lower case where the letter allows it, and capitals on a capacitor.
    {"lower_case_r_three_ways", "4r7",
        {{"smd3", "SMD direnç, 3 rakam (Ohm) : 4.7"}, {"rkm", "harf-rakam kodu (Ohm) : 4.7"},
            {"cap3", "kondansatör kodu (F) : 4.7pF"}}},
    {"lower_case_resistor_letter", "4k7", {{"rkm", "harf-rakam kodu (Ohm) : 4.7K"}}},
    {"lower_case_milliohms", "1l5", {{"rkm", "harf-rakam kodu (Ohm) : 0.0015"}}},
    {"lower_case_giga", "4g7", {{"rkm", "harf-rakam kodu (Ohm) : 4700M"}}},
    {"lower_case_letter_code_or_capacitor_tolerance", "104k",
        {{"rkm", "harf-rakam kodu (Ohm) : 104K"},
            {"cap3", "kondansatör kodu (F) : 100nF, ±10 % (90nF – 110nF)"}}},
    {"lower_case_f_after_a_prefix_is_the_unit_or_one_percent", "47nf",
        {{"rkm", "harf-rakam kodu (F) : 47nF"},
            {"rkm", "harf-rakam kodu (F) : 47nF, ±1 % (46.53nF – 47.47nF)"}}},
    {"lower_case_farads", "1f5", {{"rkm", "harf-rakam kodu (F) : 1.5F"}}},
    {"capital_nano", "4N7", {{"rkm", "harf-rakam kodu (F) : 4.7nF"}}},
    {"capital_pico_first", "P68", {{"rkm", "harf-rakam kodu (F) : 0.68pF"}}},
    {"capital_micro", "2U2", {{"rkm", "harf-rakam kodu (F) : 2.2uF"}}},
    // An F after the farad letter is no second unit, only the tolerance.
    {"f_after_farads_is_only_one_percent", "1F5F",
        {{"rkm", "harf-rakam kodu (F) : 1.5F, ±1 % (1.485F – 1.515F)"}}},
    // Short forms: no digit after the letter, one digit alone.
    {"letter_code_without_digits_after_the_letter", "1K",
        {{"rkm", "harf-rakam kodu (Ohm) : 1K"},
            {"cap3", "kondansatör kodu (F) : 1pF, ±10 % (0.9pF – 1.1pF)"}}},
    {"letter_first_and_one_digit", "R1",
        {{"rkm", "harf-rakam kodu (Ohm) : 0.1"}, {"cap3", "kondansatör kodu (F) : 0.1pF"}}},
    {"one_digit_is_picofarads", "4", {{"cap3", "kondansatör kodu (F) : 4pF"}}},
    // The last text each limit takes: the longest text, four characters of
    // a chip code (4R700 is the letter code alone), three with R on a
    // capacitor (1R00 is none), three digits before the letter and four in
    // all, and a voltage code beside a single digit.
    {"longest_text", LongestCode,
        {{"cap3", "kondansatör kodu (F) : 100nF, ±10 % (90nF – 110nF), 100 V"}}},
    {"five_characters_with_r_are_no_chip_code", "4R700", {{"rkm", "harf-rakam kodu (Ohm) : 4.7"}}},
    {"four_characters_with_r_are_no_capacitor_code", "1R00",
        {{"smd4", "SMD direnç, 4 rakam (Ohm) : 1"}, {"rkm", "harf-rakam kodu (Ohm) : 1"}}},
    {"three_digits_before_the_letter", "470R", {{"rkm", "harf-rakam kodu (Ohm) : 470"}}},
    {"four_digits_around_the_letter", "4K753", {{"rkm", "harf-rakam kodu (Ohm) : 4.753K"}}},
    {"voltage_code_then_one_digit", "2A1", {{"cap3", "kondansatör kodu (F) : 1pF, 100 V"}}},
    {"ten_volt_code_then_one_digit", "1A5", {{"cap3", "kondansatör kodu (F) : 5pF, 10 V"}}},
    {"one_digit_then_voltage_code_or_eia96", "52A",
        {{"eia96", "EIA-96 (Ohm) : 340"}, {"cap3", "kondansatör kodu (F) : 5pF, 100 V"}}},
    // 1 pF ±10 % at 80 V, with the voltage code 1K after the value or before
    // it: one reading.
    {"the_same_reading_found_twice_is_listed_once", "1K1K",
        {{"rkm", "harf-rakam kodu (Ohm) : 1.1K, ±10 % (990 – 1.21K)"},
            {"cap3", "kondansatör kodu (F) : 1pF, ±10 % (0.9pF – 1.1pF), 80 V"}}},
};

INSTANTIATE_TEST_SUITE_P(Texts, CodeReadingsTest, testing::ValuesIn(readingsCases), RowName());

// --- Either case ---------------------------------------------------------

// A letter reads the same in either case wherever its table allows it (M
// and m are two letters); each row takes a place of the reader that folds
// case by itself.
struct CaseCase {
    const char* name;
    std::string_view text;
    std::string_view otherCase;
};

class CodeCaseTest : public testing::TestWithParam<CaseCase> { };

TEST_P(CodeCaseTest, reads_the_same_in_either_case)
{
    const auto& c = GetParam();
    const auto readings = listed(c.text);
    // Without this, two texts that are both refused would compare as equal empty lists and the row
    // would pass without having tested anything.
    ASSERT_FALSE(readings.empty()) << c.text;
    // Compares schemes, order and whole lines, so a tolerance, a voltage or a maker's note that is
    // lost in one case shows up as well as a changed value.
    EXPECT_EQ(listed(c.otherCase), readings) << c.otherCase;
}

const CaseCase caseCases[] = {
    {"r_as_the_point_of_a_chip_code_letter_code_and_capacitor", "4R7", "4r7"},
    {"r_first", "R47", "r47"},
    {"r_of_a_zero_ohm_link", "0R", "0r"},
    {"eia96_letter", "01C", "01c"},
    {"eia96_letter_with_a_note", "47R", "47r"},
    {"resistor_point_letter", "4K7", "4k7"},
    {"milliohm_letter", "1L5", "1l5"},
    {"giga_letter", "4G7", "4g7"},
    {"resistor_tolerance_letter", "4K7J", "4k7j"},
    {"capacitor_point_letter", "4n7", "4N7"},
    {"pico_letter_first", "p68", "P68"},
    {"micro_letter", "2u2", "2U2"},
    {"farad_letter", "1F5", "1f5"},
    {"farad_unit_after_a_prefix", "47nF", "47nf"},
    {"farad_letter_then_the_one_percent_letter", "1F5F", "1f5f"},
    {"capacitor_tolerance_letter", "104J", "104j"},
    {"voltage_code_letter", "104K 2A", "104k 2a"},
    {"volts_letter", "104J 100V", "104j 100v"},
    {"volts_letter_as_the_point", "104J 6V3", "104J 6v3"},
    {"dielectric_class_two", "X7R", "x7r"},
    {"dielectric_class_one", "U2J", "u2j"},
    {"np0", "NP0", "np0"},
    {"npo", "NPO", "npo"},
    {"o_for_zero", "COG", "cog"},
};

INSTANTIATE_TEST_SUITE_P(Texts, CodeCaseTest, testing::ValuesIn(caseCases), RowName());

TEST(CodeReadings, spaces_around_a_code_do_not_count_towards_its_length)
{
    // The padding on each side alone is as long as a code may be, so the text reads only if the
    // ends are trimmed before the length is checked. Both a space and a tab are tried.
    const std::string padded
        = std::string(MaxCodeBytes, ' ') + "472" + std::string(MaxCodeBytes, '\t');
    ASSERT_TRUE(readCode(padded));
    // 472 is 4.7K as a chip resistor and 4.7 nF as a capacitor.
    EXPECT_EQ(readCode(padded)->size(), 2u);
}

TEST(CodeReadingLine, writes_numbers_with_the_separator)
{
    const auto reading = readingBy("47R", CodeScheme::Eia96, R);
    ASSERT_TRUE(reading);
    // The separator has to reach three numbers: the value, the multiplier in the maker's note and
    // the other makers' value.
    EXPECT_EQ(codeReadingLine(*reading, ","),
        "EIA-96 (Ohm) : 3,01. Bazı üreticiler R harfini ×0,1 olarak kullanır; o zaman değer 30,1 "
        "olur.");
    // The note on its own has to be the same sentence that ends the full line above.
    EXPECT_EQ(makerNoteText(*reading, ","),
        "Bazı üreticiler R harfini ×0,1 olarak kullanır; o zaman değer 30,1 olur.");
    // The text has a dot and the line is asked for with a comma, so the output follows the
    // argument and not the way the code was typed.
    const auto cap = readingBy("104J 6.3V", CodeScheme::Cap3, C);
    ASSERT_TRUE(cap);
    EXPECT_EQ(
        codeReadingLine(*cap, ","), "kondansatör kodu (F) : 100nF, ±5 % (95nF – 105nF), 6,3 V");
}

TEST(CodeFilter, keeps_the_readings_of_the_kind_asked_for_in_their_order)
{
    // The three readings split into two and one. The checks on the schemes below show that the
    // filter keeps the order of the full list, where Smd3 comes before Rkm.
    const auto all = readingsOf("4R7");
    const auto resistors = readingsOf("4R7", R);
    const auto capacitors = readingsOf("4R7", C);
    ASSERT_EQ(all.size(), 3u);
    ASSERT_EQ(resistors.size(), 2u);
    ASSERT_EQ(capacitors.size(), 1u);
    EXPECT_EQ(resistors[0].scheme, CodeScheme::Smd3);
    EXPECT_EQ(resistors[1].scheme, CodeScheme::Rkm);
    EXPECT_EQ(capacitors[0].scheme, CodeScheme::Cap3);
    // P is read by the kind the filter keeps.
    EXPECT_EQ(readingsOf("104P", R).size(), 0u);
    // K is the point letter of a resistor only, so 4K7P leaves nothing when capacitors are asked
    // for, although P itself is also a capacitor tolerance.
    EXPECT_EQ(readingsOf("4K7P", C).size(), 0u);
}

struct FailureCase {
    const char* name;
    // An owning string and not a view, because some rows are put together at run time and one
    // holds a zero byte, which a view made from a plain literal would end at.
    std::string text;
    std::optional<ComponentKind> kind;
    CodeError error;
    std::string_view message;
};

class CodeFailureTest : public testing::TestWithParam<FailureCase> { };

TEST_P(CodeFailureTest, says_in_one_sentence_that_nothing_reads_it)
{
    const auto& c = GetParam();
    const auto readings = readCode(c.text, c.kind);
    // The message runs only when the text was read against expectation, and shows the first of the
    // readings that should not exist.
    ASSERT_FALSE(readings) << codeReadingLine(readings->front(), ".");
    EXPECT_EQ(readings.error().error, c.error);
    // The error hands back the kind that was asked for, and the message depends on it: with none
    // it speaks of printed codes in general, otherwise of resistor or capacitor codes.
    EXPECT_EQ(readings.error().kind, c.kind);
    // The text comes back as it was given, with its spaces: the row of blanks expects the blanks
    // and not an empty string.
    EXPECT_EQ(readings.error().text, c.text);
    EXPECT_EQ(codeMessage(readings.error()), c.message);
}

// The kind matters in several rows: 477 is refused only as a capacitor, since as a chip resistor
// it is 47 × 10^7, and 4m7 only as a resistor, since on a capacitor it is 4.7 mF. In the row with
// the zero byte the octal escape ends after three digits, so the 3 is a character of its own, and
// the length 4 keeps everything after the zero. The row one byte past the longest adds one space
// to LongestCode and is otherwise readable.
const FailureCase failureCases[] = {
    {"empty", "", {}, CodeError::Empty, "Kod boş."},
    {"only_spaces", " \u00A0 ", {}, CodeError::Empty, "Kod boş."},
    {"no_scheme", "xyz", {}, CodeError::Unreadable, "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"leading_zero", "047", {}, CodeError::Unreadable, "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"leading_zero_two_digits", "01", {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"decimal_comma", "4,7", {}, CodeError::Unreadable, "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"two_points", "4K7K7", {}, CodeError::Unreadable, "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"five_digits", "4K7531", {}, CodeError::Unreadable, "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"four_digits_before_the_letter", "1000R", {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"two_codes", "X7R Y5V", {}, CodeError::Unreadable, "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"space_inside_a_resistor_code", "4K 7", {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"two_spaces", "104K 2A 1", {}, CodeError::Unreadable, "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"voltage_alone", "2A", {}, CodeError::Unreadable, "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"unused_multiplier_seven_on_a_capacitor", "477", C, CodeError::Unreadable,
        "Hiçbir kondansatör kodu bu yazıyı okumuyor."},
    {"capacitor_code_as_resistor", "104K 2A", R, CodeError::Unreadable,
        "Hiçbir direnç kodu bu yazıyı okumuyor."},
    {"dielectric_as_resistor", "X7R", R, CodeError::Unreadable,
        "Hiçbir direnç kodu bu yazıyı okumuyor."},
    {"lower_case_m_on_a_resistor", "4m7", R, CodeError::Unreadable,
        "Hiçbir direnç kodu bu yazıyı okumuyor."},
    {"zero_capacitor", "0p", C, CodeError::Unreadable,
        "Hiçbir kondansatör kodu bu yazıyı okumuyor."},
    {"too_long", std::string(MaxCodeBytes + 1, '1'), {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"not_ascii", "4K7\u00E7", {}, CodeError::Unreadable, "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"cut_utf8", "4\xC2", {}, CodeError::Unreadable, "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"nul", std::string("10\0003", 4), {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
    // Each of these breaks one rule alone: without it the text would read.
    {"one_byte_past_the_longest",
        std::string(LongestCode.substr(0, 4)) + " " + std::string(LongestCode.substr(4)), {},
        CodeError::Unreadable, "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"five_digit_chip_code", "47000", {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"five_zeros", "00000", {}, CodeError::Unreadable, "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"point_letter_alone", "R", {}, CodeError::Unreadable, "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"point_letter_alone_with_tolerance", "RJ", {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"zero_kilohms", "0K", {}, CodeError::Unreadable, "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"zero_picofarads_with_r", "0R0", C, CodeError::Unreadable,
        "Hiçbir kondansatör kodu bu yazıyı okumuyor."},
    {"r_and_three_digits_on_a_capacitor", "1R00", C, CodeError::Unreadable,
        "Hiçbir kondansatör kodu bu yazıyı okumuyor."},
    {"two_runs_of_spaces_before_the_voltage", "10 4K 2A", {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"two_runs_of_spaces_inside_the_voltage", "104K 2 A", {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"two_tolerance_letters_on_a_resistor", "4K7JK", {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"two_tolerance_letters_on_a_capacitor", "4n7JK", {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"unit_then_two_tolerance_letters", "47nFJK", {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"space_inside_a_capacitor_letter_code", "4n 7", {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"voltage_code_and_a_digit", "104K 2A5", {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"dielectric_code_and_a_letter", "X7RA", {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
    {"eia96_index_of_a_digit_and_a_letter", "1AA", {}, CodeError::Unreadable,
        "Hiçbir basılı kod bu yazıyı okumuyor."},
};

INSTANTIATE_TEST_SUITE_P(Texts, CodeFailureTest, testing::ValuesIn(failureCases), RowName());

TEST(CodeFailure, shows_the_text_where_asked_to)
{
    const auto failure = readCode("xyz").error();
    // With a function for showing the text, the message ends in a colon and the shown text instead
    // of a full stop. The function decides on the quotes, so callers can mark the text in their
    // own way.
    EXPECT_EQ(codeMessage(failure, [](std::string_view t) { return "«" + std::string(t) + "»"; }),
        "Hiçbir basılı kod bu yazıyı okumuyor: «xyz»");
}

// --- Value to codes ------------------------------------------------------

struct CodesCase {
    const char* name;
    // Kept as text and turned into a Decimal by dec, so that values such as 0.47 stay exact
    // instead of passing through a double.
    std::string_view value; // ohms or picofarads
    ComponentKind kind;
    std::vector<std::pair<std::string_view, std::string_view>> codes;
};

class CodesForValueTest : public testing::TestWithParam<CodesCase> { };

TEST_P(CodesForValueTest, gives_each_scheme_that_shows_the_value)
{
    const auto& c = GetParam();
    std::vector<std::pair<std::string_view, std::string>> got;
    for (const PrintedCode& code : codesForValue(dec(c.value), c.kind))
        got.emplace_back(schemeKey(code.scheme), code.text);
    // An empty result is a proper answer here: 47531 ohms has five significant digits, and no
    // scheme shows it. The assertion also guards the indexing below.
    ASSERT_EQ(got.size(), c.codes.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, c.codes[i].first) << i;
        EXPECT_EQ(got[i].second, c.codes[i].second) << i;
    }
}

// A scheme is left out when it cannot show the value exactly: 4750 needs three digits, so Smd3 is
// missing, and 4700 is no E96 value, so Eia96 is. Where two EIA-96 letters share a multiplier the
// one without a maker's note is written: 10 ohms is 01X and not 01S. Micro is written with µ,
// though u is read as well. At the top of the range 4.7e9 is 478, 47 × 10^8, and 4707, 470 × 10^7.
const CodesCase codesCases[] = {
    {"e24_kilohms", "4700", R, {{"smd3", "472"}, {"smd4", "4701"}, {"rkm", "4K7"}}},
    {"e96_kilohms", "4750", R, {{"smd4", "4751"}, {"eia96", "66B"}, {"rkm", "4K75"}}},
    {"ten_ohms", "10", R, {{"smd3", "100"}, {"smd4", "10R0"}, {"eia96", "01X"}, {"rkm", "10R"}}},
    {"below_an_ohm", "0.47", R, {{"smd3", "R47"}, {"smd4", "R470"}, {"rkm", "R47"}}},
    {"a_tenth_of_an_ohm", "0.1", R,
        {{"smd3", "R10"}, {"smd4", "R100"}, {"eia96", "01Z"}, {"rkm", "R10"}}},
    {"hundredth_of_an_ohm", "0.01", R, {{"smd3", "R01"}, {"smd4", "R010"}, {"rkm", "10L"}}},
    {"zero", "0", R, {{"smd3", "000"}, {"smd4", "0000"}, {"rkm", "0R0"}}},
    {"one_megohm", "1e6", R, {{"smd3", "105"}, {"smd4", "1004"}, {"eia96", "01E"}, {"rkm", "1M0"}}},
    {"milliohms", "0.0015", R, {{"rkm", "1L5"}}},
    {"below_a_milliohm", "0.00047", R, {{"rkm", "L47"}}},
    {"four_digits_only_by_letter", "4753", R, {{"rkm", "4K753"}}},
    {"giga", "4.7e9", R, {{"smd3", "478"}, {"smd4", "4707"}, {"rkm", "4G7"}}},
    {"too_many_digits", "47531", R, {}},
    {"hundred_nanofarads", "100000", C, {{"cap3", "104"}, {"rkm", "100n"}}},
    {"ten_picofarads", "10", C, {{"cap3", "100"}, {"rkm", "10p"}}},
    {"below_ten_picofarads", "4.7", C, {{"cap3", "4R7"}, {"rkm", "4p7"}}},
    {"below_a_picofarad", "0.68", C, {{"cap3", "R68"}, {"rkm", "p68"}}},
    {"microfarads", "2.2e6", C, {{"cap3", "225"}, {"rkm", "2µ2"}}},
    {"millifarads", "1.5e9", C, {{"rkm", "1m5"}}},
    {"farads", "1e12", C, {{"rkm", "1F0"}}},
    {"no_zero_capacitor", "0", C, {}},
    {"inductors_have_none", "4.7", ComponentKind::Inductor, {}},
};

INSTANTIATE_TEST_SUITE_P(Values, CodesForValueTest, testing::ValuesIn(codesCases), RowName());

// --- The round trip ------------------------------------------------------

// n × 10^exponent for every n in [first, last].
void insertRange(std::set<Decimal>& values, std::uint64_t first, std::uint64_t last, int exponent)
{
    // Both ends are included. The set drops values reached twice, so ranges may overlap. The
    // result of make is taken without a check, so the arguments have to stay within what a Decimal
    // can hold.
    for (std::uint64_t n = first; n <= last; ++n)
        values.insert(*Decimal::make(n, exponent));
}

// Whether the value of `reading` has a code of the reading's scheme that
// reads as that value again: no text reads as what its scheme cannot show,
// such as a capacitor of 0 pF.
bool readsBack(const Reading& reading)
{
    // Only the value is encoded. A reading with a tolerance or a voltage is therefore compared by
    // its value alone: 100 nF ±10 % becomes 104 and counts as read back.
    const auto code = encodeCode(*reading.scheme, reading.value, reading.kind());
    if (!code)
        return false;
    const auto again = readingBy(*code, *reading.scheme, reading.kind());
    return again && again->value == reading.value;
}

bool sameReadings(const std::vector<Reading>& a, const std::vector<Reading>& b)
{
    // With both end iterators given, std::equal also returns false when the lengths differ. The
    // lists are compared place by place, so the order has to match.
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const Reading& x, const Reading& y) {
            return x.scheme == y.scheme && sameMeaning(x, y);
        });
}

// The text with its ASCII letters in capitals, or in lower case.
std::string inCase(std::string_view text, bool capitals)
{
    std::string changed(text);
    // Capital and small ASCII letters differ in the one bit 0x20, so flipping it changes the case.
    // The range test keeps digits away from the flip, as well as the two bytes of µ, which both
    // lie above the ASCII letters.
    for (char& c : changed)
        if (capitals ? c >= 'a' && c <= 'z' : c >= 'A' && c <= 'Z')
            c = static_cast<char>(c ^ 0x20);
    return changed;
}

// The shorter ways the code is printed: 0 and 00 for 000, 47 for 470 on a
// capacitor, and the letter code without the zeros after its letter (1K for
// 1K0, 0R for 0R0, R1 for R10).
std::vector<std::string> shortForms(CodeScheme scheme, std::string_view code)
{
    switch (scheme) {
    case CodeScheme::Smd3:
        if (code == "000")
            return {"0", "00"};
        break;
    case CodeScheme::Cap3:
        // Applies to three plain digits with the multiplier 0, so 470 gives 47. The test for
        // digits leaves out codes such as 1R0, where the last zero is a decimal and not a
        // multiplier.
        if (code.size() == 3 && code.find_first_not_of("0123456789") == std::string_view::npos
            && code[2] == '0')
            return {std::string(code.substr(0, 2))};
        break;
    case CodeScheme::Rkm: {
        // The last byte that is no digit ends the letter (µ is two bytes).
        const std::size_t letterEnd = code.find_last_not_of("0123456789") + 1;
        std::string_view shorter = code;
        // Stops at the letter, so that zeros in front of it are kept: R10 becomes R1 and 1K0
        // becomes 1K, while 10R has nothing after its letter and gets no short form.
        while (shorter.size() > letterEnd && shorter.back() == '0')
            shorter.remove_suffix(1);
        if (shorter.size() < code.size())
            return {std::string(shorter)};
        break;
    }
    default: break;
    }
    return {};
}

// What keeps the code of `value` from making the round trip, or nothing.
// The code is read with every scheme of both kinds: by its own scheme it
// is the value, once, with nothing its letters do not say (no tolerance,
// no voltage); each other reading is a value that reads back by its own
// scheme; in capitals and in lower case (unless it has an M or m, whose
// case is their meaning) it reads just the same, and each short form reads
// as the value by the same scheme.
std::optional<std::string> roundTripFault(CodeScheme scheme, ComponentKind kind, Decimal value)
{
    // A value without a code is a fault in itself, because the callers pass only values that the
    // scheme is expected to show.
    const auto code = encodeCode(scheme, value, kind);
    if (!code)
        return "(none)";
    const std::vector<Reading> readings = readingsOf(*code);
    int own = 0;
    // A code may belong to other schemes as well: 104 is 100K on a chip resistor and 100 nF on a
    // capacitor, and the second reading has to encode and read back too. Dielectric readings are
    // left out of that check because they have no value to encode.
    for (const Reading& reading : readings) {
        if (reading.scheme == scheme && reading.kind() == kind) {
            ++own;
            if (reading.value != value || reading.tolerance || reading.absoluteTolerance
                || reading.asymmetricTolerance || reading.voltage)
                return *code + " reads as " + codeReadingLine(reading, ".");
        } else if (reading.scheme != CodeScheme::Dielectric && !readsBack(reading)) {
            return *code + " also reads as " + codeReadingLine(reading, ".");
        }
    }
    // None means that the scheme does not recognise its own code; two or more mean that the code
    // is ambiguous within its own scheme.
    if (own != 1)
        return *code + " reads " + std::to_string(own) + " times by its scheme";
    // 4M7 is 4.7 megohms but 4m7 is 4.7 millifarads, so codes with either letter are skipped. For
    // the others the whole list of readings has to stay the same, not only the one by this scheme.
    if (code->find_first_of("Mm") == std::string::npos)
        for (const bool capitals : {false, true})
            if (const std::string other = inCase(*code, capitals);
                !sameReadings(readingsOf(other), readings))
                return other + " does not read as " + *code + " does";
    // Only the reading by the same scheme is compared, since a short form may gain others: 1K is
    // also 1 pF ±10 %, which 1K0 is not.
    for (const std::string& shorter : shortForms(scheme, *code)) {
        const auto reading = readingBy(shorter, scheme, kind);
        if (!reading || reading->value != value)
            return shorter + " does not read as " + *code + " does";
    }
    return std::nullopt;
}

// Each value the scheme shows is encoded, and the code read back every way
// gives the same value by the same scheme and nothing it should not.
void checkRoundTrip(CodeScheme scheme, ComponentKind kind, const std::set<Decimal>& values)
{
    int failures = 0;
    // The count goes up only when there is a fault, because of the order of the two conditions.
    // Only the first ten are reported one by one, as a broken rule could otherwise print thousands
    // of lines; the check after the loop gives the total.
    for (const Decimal value : values)
        if (const auto fault = roundTripFault(scheme, kind, value); fault && ++failures <= 10)
            ADD_FAILURE() << schemeKey(scheme) << " " << value.toString() << " → " << *fault;
    EXPECT_EQ(failures, 0) << schemeKey(scheme);
}

TEST(CodeRoundTrip, smd3_every_two_digit_value_from_a_hundredth_of_an_ohm_and_zero)
{
    std::set<Decimal> values{Decimal()};
    // From 0.01 to 0.99, the values written with R in front. The loop below adds 1.0 to 9.9 at
    // exponent −1 and goes on to 99 × 10^9, the highest multiplier that one digit can show.
    insertRange(values, 1, 99, -2);
    for (int exponent = -1; exponent <= 9; ++exponent)
        insertRange(values, 10, 99, exponent);
    checkRoundTrip(CodeScheme::Smd3, R, values);
    // Each value breaks one limit: 0.005 and 0.047 need a third decimal, 4.75 has three digits,
    // and 1e11 would be 10 × 10^10, whose exponent does not fit in one digit.
    for (const std::string_view outside : {"0.005", "4.75", "1e11", "0.047"})
        EXPECT_FALSE(encodeCode(CodeScheme::Smd3, dec(outside), R)) << outside;
}

TEST(CodeRoundTrip, smd4_every_three_digit_value_from_a_milliohm_and_zero)
{
    std::set<Decimal> values{Decimal()};
    // One more digit than Smd3 at both ends: 0.001 to 0.999 with R in front, then 1.00 at exponent
    // −2 up to 999 × 10^9.
    insertRange(values, 1, 999, -3);
    for (int exponent = -2; exponent <= 9; ++exponent)
        insertRange(values, 100, 999, exponent);
    checkRoundTrip(CodeScheme::Smd4, R, values);
    // The same limits as for three characters, moved by one digit: 1e12 would be 100 × 10^10, and
    // 0.0047 needs a fourth decimal.
    for (const std::string_view outside : {"0.0005", "4.753", "1e12", "0.0047"})
        EXPECT_FALSE(encodeCode(CodeScheme::Smd4, dec(outside), R)) << outside;
}

TEST(CodeRoundTrip, eia96_every_e96_value_at_every_multiplier)
{
    std::set<Decimal> values;
    // Nine multipliers from ×0.001 to ×100000. The twelve letters of the table come down to nine
    // because R, S and H repeat the multipliers of Y, X and B.
    for (int exponent = -3; exponent <= 5; ++exponent)
        for (const int mantissa : E96Values)
            values.insert(*Decimal::make(static_cast<std::uint64_t>(mantissa), exponent));
    // The mantissas run from 100 to 976 and so stay within one decade; no value can turn up at two
    // exponents. A smaller count would mean a repeated entry in E96Values.
    ASSERT_EQ(values.size(), 96u * 9u);
    checkRoundTrip(CodeScheme::Eia96, R, values);
    // 4700 and 101 fall between E96 values, while 0.0976 and 1e8 have E96 digits but need a
    // multiplier just below or just above the nine.
    for (const std::string_view outside : {"4700", "0.0976", "1e8", "101"})
        EXPECT_FALSE(encodeCode(CodeScheme::Eia96, dec(outside), R)) << outside;
}

// Every value of one to four significant digits from a milliohm to below
// a thousand gigaohms, and from a picofarad to below a thousand farads.
std::set<Decimal> fourDigitValues(int lowest, int highest)
{
    std::set<Decimal> values;
    // Starts three exponents below the lowest value because four digits reach up again: with −3
    // the first exponent is −6, where 1000 × 10^−6 is the 0.001 wanted. Numbers ending in zero are
    // skipped, since a tenth of the number at the next exponent gives the same value.
    for (int exponent = lowest - 3; exponent < highest; ++exponent)
        for (std::uint64_t n = 1; n <= 9999; ++n)
            if (n % 10 != 0) {
                const Decimal value = *Decimal::make(n, exponent);
                // Both limits are powers of ten, the lower one included and the upper one not: −3
                // and 12 give 0.001 up to just below 1e12.
                if (value >= Decimal::of(1, lowest) && value < Decimal::of(1, highest))
                    values.insert(value);
            }
    return values;
}

TEST(CodeRoundTrip, rkm_resistors_every_value_of_up_to_four_digits)
{
    std::set<Decimal> values = fourDigitValues(-3, 12);
    // The function above counts from 1 and cannot produce zero, which a resistor has as the link
    // 0R0. The capacitor test leaves it out, and checks that zero has no code.
    values.insert(Decimal());
    // Below a milliohm the letter comes first and up to four digits follow: 0.00047 is L47 and
    // 0.0000001 is L0001. 0.00000001 and 0.00001234 in the refused list would need five.
    for (const std::string_view small : {"0.0001", "0.00047", "0.000001", "0.0000001"})
        values.insert(dec(small));
    checkRoundTrip(CodeScheme::Rkm, R, values);
    for (const std::string_view outside : {"1e12", "47531", "0.00000001", "0.00001234"})
        EXPECT_FALSE(encodeCode(CodeScheme::Rkm, dec(outside), R)) << outside;
}

TEST(CodeRoundTrip, rkm_capacitors_every_value_of_up_to_four_digits)
{
    // In picofarads, so 0 and 15 mean from 1 pF to just below 1000 F. The values under 1 pF are
    // added by hand and start with p: 0.0001 is p0001, the last that fits in four digits.
    std::set<Decimal> values = fourDigitValues(0, 15);
    for (const std::string_view small : {"0.68", "0.1", "0.0047", "0.0001"})
        values.insert(dec(small));
    checkRoundTrip(CodeScheme::Rkm, C, values);
    for (const std::string_view outside : {"0", "1e15", "47531", "0.00001"})
        EXPECT_FALSE(encodeCode(CodeScheme::Rkm, dec(outside), C)) << outside;
}

TEST(CodeRoundTrip, cap3_every_two_digit_value_from_a_hundredth_of_a_picofarad)
{
    std::set<Decimal> values;
    insertRange(values, 1, 99, -2);
    // Ends at 99 × 10^6, because the multiplier digit 7 is unused and 8 and 9 mean fractions; 1e8
    // in the refused list would need the 7.
    for (int exponent = -1; exponent <= 6; ++exponent)
        insertRange(values, 10, 99, exponent);
    checkRoundTrip(CodeScheme::Cap3, C, values);
    for (const std::string_view outside : {"0", "4.75", "1e8", "0.005"})
        EXPECT_FALSE(encodeCode(CodeScheme::Cap3, dec(outside), C)) << outside;
}

TEST(CodeRoundTrip, schemes_of_the_other_kind_show_nothing)
{
    // The values are ones the schemes can show for their own kind, 4700 as 472 and 4750 as 66B, so
    // the refusal comes from the kind and not from the number. Dielectric is refused even for
    // capacitors, because its codes hold no value.
    EXPECT_FALSE(encodeCode(CodeScheme::Smd3, dec("4700"), C));
    EXPECT_FALSE(encodeCode(CodeScheme::Eia96, dec("4750"), C));
    EXPECT_FALSE(encodeCode(CodeScheme::Cap3, dec("4700"), R));
    EXPECT_FALSE(encodeCode(CodeScheme::Dielectric, dec("4700"), C));
    EXPECT_FALSE(encodeCode(CodeScheme::Rkm, dec("4.7"), ComponentKind::Inductor));
}

TEST(PagesShowing, a_reading_can_be_set_up_on_the_pages_of_its_kind_that_show_it)
{
    // Resistors come out on pages 0 and 1 and capacitors on 2 to 4. 4.75K, read from 66B below, is
    // on page 1 only.
    EXPECT_EQ(pagesShowing(readingBy("472", CodeScheme::Smd3, R)->value, R),
        (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(pagesShowing(readingBy("4701", CodeScheme::Smd4, R)->value, R),
        (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(pagesShowing(readingBy("66B", CodeScheme::Eia96, R)->value, R),
        (std::vector<std::int32_t>{1}));
    // Only the value is passed on; the ±10 % of the K plays no part in choosing the pages.
    EXPECT_EQ(pagesShowing(readingBy("104K", CodeScheme::Cap3, C)->value, C),
        (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(pagesShowing(dec("0.01"), R), (std::vector<std::int32_t>{0, 1}));
    // Having a code is not enough to be on a page: 0.001 ohm is part of the Smd4 and Rkm round
    // trips, yet no page shows it.
    EXPECT_EQ(pagesShowing(dec("0.001"), R), (std::vector<std::int32_t>{}));
    EXPECT_EQ(pagesShowing(dec("1e9"), C), (std::vector<std::int32_t>{}));
    EXPECT_EQ(pagesShowing(dec("4.7"), ComponentKind::Inductor), (std::vector<std::int32_t>{}));
}

TEST(CodeTolerance, every_form_gives_its_range)
{
    // Separates two ways of getting nothing: a code that cannot be read is reported at once, while
    // a readable code without a tolerance simply gives an empty range. The last check of this test
    // relies on that.
    const auto range = [](std::string_view code, CodeScheme scheme, ComponentKind kind) {
        const auto reading = readingBy(code, scheme, kind);
        EXPECT_TRUE(reading) << code;
        return reading ? toleranceRange(*reading) : std::nullopt;
    };
    // 100000 pF with +80/−20 %: the low end is 100000 − 20000 and the high end 100000 + 80000.
    // Swapped sides would give 20000 and 120000.
    const auto z = range("104Z", CodeScheme::Cap3, C);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->low, dec("80000"));
    EXPECT_EQ(z->high, dec("180000"));
    // With −0 % the low end is the value itself, and the range must still exist although one side
    // is zero.
    const auto p = range("104P", CodeScheme::Cap3, C);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->low, dec("100000"));
    EXPECT_EQ(p->high, dec("200000"));
    // 1R0 is below 10 pF, so D is ±0.5 pF and not ±0.5 %, which would give 0.995 to 1.005.
    const auto absolute = range("1R0D", CodeScheme::Cap3, C);
    ASSERT_TRUE(absolute);
    EXPECT_EQ(absolute->low, dec("0.5"));
    EXPECT_EQ(absolute->high, dec("1.5"));
    // ±0.5 pF on 0.3 pF would go below zero; the range stops there.
    const auto clipped = range("R3D", CodeScheme::Cap3, C);
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->low, Decimal());
    EXPECT_EQ(clipped->high, dec("0.8"));
    EXPECT_FALSE(range("472", CodeScheme::Smd3, R)) << "a chip code has no tolerance";
}

} // namespace
