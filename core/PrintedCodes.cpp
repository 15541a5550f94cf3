// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintedCodes.h"

#include "CodeTables.h"
#include "StandardSeries.h"
#include "ValueParser.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace telvino {
namespace {

using enum CodeScheme;

// Translates between printed component codes and exact values, in ohms for resistors and
// picofarads for capacitors. For reading, the text is first normalised, then offered to the reader
// of every scheme that fits the requested kind; each reader adds what it recognises to one shared
// list and otherwise leaves it alone, so a text can have several readings. For writing,
// codesForValue tries the schemes of a kind in a fixed order and keeps the codes that express the
// value exactly. Both directions share the digit and letter helpers that come first.
constexpr std::string_view MicroSign = "\xC2\xB5";
constexpr std::string_view GreekMu = "\xCE\xBC";

// More digits than any scheme has are no code.
constexpr std::size_t MaxRkmDigits = 4;
constexpr std::size_t MaxRkmDigitsBeforePoint = 3;

// Compares with ASCII directly, so the bytes of a multi-byte character are simply no digits, and
// the locale has no say.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool allDigits(std::string_view text)
{
    // True for an empty text as well, so callers for whom emptiness matters test it themselves.
    return std::all_of(text.begin(), text.end(), isDigit);
}

// The digits as a whole number; at most a dozen of them ever get here.
std::uint64_t numberOf(std::string_view digits)
{
    // No digits give 0, which is how R47 gets its empty whole part. Callers have already made sure
    // that there are only digits.
    std::uint64_t number = 0;
    for (const char c : digits)
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    return number;
}

// Every exponent here is a few dozen at most, so the value always fits.
Decimal decimal(std::uint64_t digits, int exponent)
{
    return *Decimal::make(digits, exponent);
}

// The text as the schemes read it: ASCII letters, digits and the decimal
// point of a written-out voltage, µ and μ as u, and where the one run of
// spaces stood that may part a capacitor code from its voltage.
struct CodeText {
    // Each character stored uses up at least one byte of a text no longer than MaxCodeBytes, so
    // the array can't overflow.
    std::array<char, MaxCodeBytes> chars{};
    std::size_t size = 0;
    std::optional<std::size_t> space;

    // The view points into this object, which must outlive it.
    std::string_view view() const { return {chars.data(), size}; }
};

std::optional<CodeText> normalised(std::string_view text)
{
    // Trimmed first, so that spaces at either end don't count as the one run allowed inside.
    text = trimSpaces(text);
    if (text.size() > MaxCodeBytes)
        return std::nullopt;
    CodeText code;
    while (!text.empty()) {
        if (spaceLengthAt(text) > 0) {
            if (code.space)
                return std::nullopt; // a second run of spaces
            // The gap is kept as a position, not as a character: "104 2A" is stored as 1042A with
            // space at 3.
            code.space = code.size;
            while (const std::size_t length = spaceLengthAt(text))
                text.remove_prefix(length);
            continue;
        }
        char c = text.front();
        // Both signs take two bytes and become one u. Letters otherwise keep their case, because
        // the letter-and-digit code tells M from m.
        if (text.starts_with(MicroSign) || text.starts_with(GreekMu)) {
            c = 'u';
            text.remove_prefix(2);
        } else if (isDigit(c) || isLetter(c) || c == '.' || c == ',') {
            text.remove_prefix(1);
        } else {
            // One character outside the set rejects the whole text instead of being skipped.
            return std::nullopt;
        }
        code.chars[code.size++] = c;
    }
    return code;
}

// The readings found so far, each once.
class Found {
public:
    // Keeps a reference to the caller's vector, which must outlive this object.
    explicit Found(std::vector<Reading>& readings)
        : m_readings(readings)
    { }

    void add(const Reading& reading)
    {
        // The scheme is part of the comparison, so one value reached through two schemes stays as
        // two readings.
        for (const Reading& known : m_readings)
            if (known.scheme == reading.scheme && sameMeaning(known, reading))
                return;
        m_readings.push_back(reading);
    }

private:
    std::vector<Reading>& m_readings;
};

Reading codeReading(CodeScheme scheme, ComponentKind kind, Decimal value)
{
    Reading reading;
    reading.scheme = scheme;
    reading.component = kind;
    reading.value = value;
    return reading;
}

// Digits with one R as the decimal point, anywhere but last: 4R7, R47, 10R0.
std::optional<Decimal> pointNumber(std::string_view text)
{
    const auto point = text.find_first_of("Rr");
    // Rejects a text without an R, one that ends in its first R, and one with a second R.
    if (point == std::string_view::npos || point + 1 == text.size()
        || text.find_first_of("Rr", point + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view before = text.substr(0, point);
    const std::string_view after = text.substr(point + 1);
    if (!allDigits(before) || !allDigits(after))
        return std::nullopt;
    // 4R7 becomes 4 × 10 + 7 = 47 with exponent -1, which is 4.7; R47 becomes 47 with exponent -2,
    // which is 0.47.
    return decimal(numberOf(before) * powerOfTen(static_cast<int>(after.size())) + numberOf(after),
        -static_cast<int>(after.size()));
}

// --- Chip resistors ----------------------------------------------------

void readSmd(std::string_view s, Found& found)
{
    const std::size_t n = s.size();
    if (n == 0 || n > 4)
        return;
    const CodeScheme scheme = n == 4 ? Smd4 : Smd3;
    // Tested before the length and the leading zero, since 0 and 00 are shorter than other codes
    // and every such text starts with 0. One to three zeros count as Smd3, four as Smd4.
    if (s.find_first_not_of('0') == std::string_view::npos) {
        found.add(codeReading(scheme, ComponentKind::Resistor, Decimal())); // a zero-ohm link
        return;
    }
    if (n < 3)
        return;
    if (allDigits(s)) {
        if (s[0] == '0')
            return;
        // The last digit is the power of ten: 472 is 47 × 10^2 = 4700 ohms, and 4702 is 470 × 10^2
        // = 47000.
        found.add(codeReading(scheme, ComponentKind::Resistor,
            decimal(numberOf(s.substr(0, n - 1)), s[n - 1] - '0')));
        return;
    }
    // R as the point; R00 and 0R0 are zero-ohm links too.
    if (const auto value = pointNumber(s))
        found.add(codeReading(scheme, ComponentKind::Resistor, *value));
}

void readEia96(std::string_view s, Found& found)
{
    if (s.size() != 3 || !isDigit(s[0]) || !isDigit(s[1]))
        return;
    // The two digits count the E96 values from 1: 01 is the first, 100, and 96 the last, 976. So
    // 00 and 97 to 99 are refused, and the index is lowered by one for the array.
    const auto index = static_cast<std::size_t>(numberOf(s.substr(0, 2)));
    const auto e96 = seriesMantissas(Series::E96);
    if (index < 1 || index > e96.size())
        return;
    const char letter = upper(s[2]);
    const auto entry = std::find_if(Eia96Letters.begin(), Eia96Letters.end(),
        [&](const Eia96Letter& e) { return e.letter == letter; });
    if (entry == Eia96Letters.end())
        return;
    const std::uint64_t mantissa = e96[index - 1]; // 100 to 976: the value at ×1
    Reading reading
        = codeReading(Eia96, ComponentKind::Resistor, decimal(mantissa, entry->exponent));
    // Where a letter has a second multiplier, the reading keeps the main value and the note
    // carries the other multiplier with the value it would give.
    if (entry->makerExponent)
        reading.note = MakerNote{
            letter, decimal(1, *entry->makerExponent), decimal(mantissa, *entry->makerExponent)};
    found.add(reading);
}

// --- The letter-and-digit code -------------------------------------------

struct RkmNumber {
    Decimal value;
    char letter;           // the point letter, as typed
    // A view into the text that was parsed, valid only as long as that text.
    std::string_view rest; // what follows the digits after it
};

// Splits a text into digits, one point letter, more digits and a rest that the caller judges. The
// letter both marks the decimal point and scales the value; `accepts` decides how strictly its
// case is compared.
template <typename PointLetters>
std::optional<RkmNumber> rkmNumber(
    std::string_view s, const PointLetters& letters, bool (*accepts)(char typed, char letter))
{
    std::size_t i = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    const std::size_t before = i;
    // Also refuses a text of digits alone, since there is no letter left to look at.
    if (i == s.size() || before > MaxRkmDigitsBeforePoint)
        return std::nullopt;
    const char typed = s[i];
    const auto letter = std::find_if(letters.begin(), letters.end(),
        [&](const PointLetter& l) { return accepts(typed, l.letter); });
    if (letter == letters.end())
        return std::nullopt;
    const std::size_t point = i++;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    const std::size_t after = i - point - 1;
    // A letter without any digit beside it is no number.
    if (before + after == 0 || before + after > MaxRkmDigits)
        return std::nullopt;
    const std::uint64_t digits = numberOf(s.substr(0, before)) * powerOfTen(static_cast<int>(after))
        + numberOf(s.substr(point + 1, after));
    // For 4K7J, with K as 10^3, the digits are 47 and one follows the letter, so the exponent is 3
    // - 1 = 2 and the value 4700; J is left as the rest.
    return RkmNumber{
        decimal(digits, letter->exponent - static_cast<int>(after)), typed, s.substr(i)};
}

// M is mega on a resistor and m milli on a capacitor, so those two keep
// their case; every other letter is taken in either.
bool resistorLetter(char typed, char letter)
{
    // A typed m equals no letter here: M demands a capital, and any other letter is compared with
    // the capital M that m turns into.
    return letter == 'M' ? typed == 'M' : upper(typed) == letter;
}

bool capacitorLetter(char typed, char letter)
{
    if (letter == 'm')
        return typed == 'm';
    return upper(typed) == upper(letter);
}

template <typename Letters>
auto toleranceLetter(const Letters& letters, char typed)
{
    const char letter = upper(typed);
    const auto it = std::find_if(
        letters.begin(), letters.end(), [&](const auto& entry) { return entry.letter == letter; });
    // Points into the table itself, so the table passed in must outlive the result; nullptr means
    // that it has no such letter.
    return it == letters.end() ? nullptr : &*it;
}

void readRkmResistor(std::string_view s, Found& found)
{
    const auto number = rkmNumber(s, ResistorPointLetters, resistorLetter);
    // One character may follow the number, and it has to be a tolerance letter. An unknown one
    // rejects the whole code below instead of being ignored.
    if (!number || number->rest.size() > 1)
        return;
    // 0R and 0R0 are zero-ohm links; 0K is nothing anyone prints.
    if (number->value.isZero() && upper(number->letter) != 'R')
        return;
    Reading reading = codeReading(Rkm, ComponentKind::Resistor, number->value);
    if (!number->rest.empty()) {
        const auto* tolerance = toleranceLetter(ResistorToleranceLetters, number->rest[0]);
        if (!tolerance)
            return;
        reading.tolerance = tolerance->percent;
    }
    found.add(reading);
}

// The tolerance a capacitor's letter gives its value.
bool applyCapacitorTolerance(Reading& reading, char typed)
{
    // Needs reading.value to be set already, as the meaning of a letter can depend on it. For an
    // unknown letter the reading is left as it was.
    const auto* letter = toleranceLetter(CapacitorToleranceLetters, typed);
    if (!letter)
        return false;
    // Tested first, so below 10 pF a letter that has an absolute tolerance is not read as a
    // percentage. The bound is strict: 10 pF itself takes the percentage.
    if (letter->belowTenPicofarads && reading.value < Decimal::of(10))
        reading.absoluteTolerance = letter->belowTenPicofarads;
    else if (letter->plus == letter->minus)
        reading.tolerance = letter->plus;
    else
        reading.asymmetricTolerance = AsymmetricTolerance{letter->plus, letter->minus};
    return true;
}

void readRkmCapacitor(std::string_view s, Found& found)
{
    const auto number = rkmNumber(s, CapacitorPointLetters, capacitorLetter);
    if (!number || number->value.isZero())
        return;
    // After a prefix letter an F is the unit (47nF) or the ±1 % letter
    // (47nF printed on a film capacitor): both are read.
    const auto read = [&](std::string_view rest) {
        // Each attempt starts from a fresh reading, so a tolerance set by one can't leak into the
        // other.
        Reading reading = codeReading(Rkm, ComponentKind::Capacitor, number->value);
        if (rest.size() > 1 || (rest.size() == 1 && !applyCapacitorTolerance(reading, rest[0])))
            return;
        found.add(reading);
    };
    const std::string_view rest = number->rest;
    // For 47nF the first attempt drops the F as the unit and finds no tolerance; the second reads
    // it as the tolerance letter. For 47nFK the first finds K, and the second fails because two
    // characters are left. When F is itself the point letter, no further F is taken as the unit.
    if (upper(number->letter) != 'F' && !rest.empty() && upper(rest[0]) == 'F')
        read(rest.substr(1));
    read(rest);
}

// --- Capacitor codes -------------------------------------------------

// A capacitor code's value and tolerance letter, without its voltage.
std::optional<Reading> capacitorValue(std::string_view v)
{
    if (v.empty())
        return std::nullopt;
    std::optional<char> letter;
    // A last character that is no digit is taken as the tolerance letter, so what remains should
    // be the value alone. The R of 3R9 is not last and stays.
    if (!isDigit(v.back())) {
        letter = v.back();
        v.remove_suffix(1);
    }
    std::optional<Decimal> value;
    if (allDigits(v) && !v.empty() && v[0] != '0') {
        // One or two digits are picofarads as they stand: 47 is 47 pF. With three, the last
        // selects a multiplier: 104 is 10 × 10^4 = 100000 pF.
        if (v.size() <= 2) {
            value = decimal(numberOf(v), 0);
        } else if (v.size() == 3) {
            const auto multiplier
                = std::find_if(CapacitorCodeMultipliers.begin(), CapacitorCodeMultipliers.end(),
                    [&](const MultiplierDigit& m) { return m.digit == v[2]; });
            // A third digit that the table doesn't have leaves the value empty, and the code is
            // refused below.
            if (multiplier != CapacitorCodeMultipliers.end())
                value = decimal(numberOf(v.substr(0, 2)), multiplier->exponent);
        }
    } else if (v.size() <= 3 && v.find_first_of("Rr") <= 1) {
        // R as the point below 10 pF, two digits at most: 3R9, R47, 0R5.
        value = pointNumber(v);
    }
    if (!value || value->isZero())
        return std::nullopt;
    Reading reading = codeReading(Cap3, ComponentKind::Capacitor, *value);
    if (letter && !applyCapacitorTolerance(reading, *letter))
        return std::nullopt;
    return reading;
}

// Volts written out: 100, 6.3, 6,3 or 6V3 before the V.
std::optional<Decimal> writtenVolts(std::string_view t)
{
    const auto v = t.find_first_of("Vv");
    if (v == std::string_view::npos || v == 0
        || t.find_first_of("Vv", v + 1) != std::string_view::npos)
        return std::nullopt;
    // In 6V3 the V is the decimal point: whole 6 and fraction 3 give 63 × 10^-1 = 6.3. When
    // nothing follows the V, as in 6.3V, the fraction is looked for behind a point or comma
    // instead.
    std::string_view whole = t.substr(0, v);
    std::string_view fraction = t.substr(v + 1);
    if (fraction.empty()) {
        const auto point = whole.find_first_of(".,");
        if (point != std::string_view::npos) {
            fraction = whole.substr(point + 1);
            whole = whole.substr(0, point);
            if (fraction.empty())
                return std::nullopt;
        }
    }
    // A point left in the whole part, as in 6.3V3, fails the digit test. The length limits keep
    // the combined number at seven digits or fewer.
    if (whole.empty() || !allDigits(whole) || !allDigits(fraction) || whole.size() > 5
        || fraction.size() > 2)
        return std::nullopt;
    const auto volts = decimal(
        numberOf(whole) * powerOfTen(static_cast<int>(fraction.size())) + numberOf(fraction),
        -static_cast<int>(fraction.size()));
    if (volts.isZero())
        return std::nullopt;
    return volts;
}

// An EIA voltage code (2A), or volts written out (100V). The code wins
// where the two would meet: 2V is 350 V.
std::optional<Decimal> voltageOf(std::string_view t)
{
    // A two-character text that is not in the table still goes on to be tried as written volts.
    if (t.size() == 2 && isDigit(t[0])) {
        for (const VoltageCode& code : VoltageCodes)
            if (code.code[0] == t[0] && code.code[1] == upper(t[1]))
                return code.volts;
    }
    return writtenVolts(t);
}

void readCap3(const CodeText& code, Found& found)
{
    const std::string_view s = code.view();
    const auto read = [&](std::string_view valuePart, std::optional<Decimal> volts) {
        if (auto reading = capacitorValue(valuePart)) {
            reading->voltage = volts;
            found.add(*reading);
        }
    };
    // A gap fixes where the parts divide, but either may be the voltage, so both orders are tried.
    // Without a voltage on one side nothing is read.
    if (code.space) {
        const std::string_view left = s.substr(0, *code.space);
        const std::string_view right = s.substr(*code.space);
        if (const auto volts = voltageOf(right))
            read(left, volts);
        if (const auto volts = voltageOf(left))
            read(right, volts);
        return;
    }
    read(s, std::nullopt);
    // Without a gap every division into two non-empty parts is tried in both orders: 2A104 is read
    // at split 2, with 2A as the voltage and 104 as the value. Divisions that lead to the same
    // reading are merged by Found.
    for (std::size_t split = 1; split < s.size(); ++split) {
        if (const auto volts = voltageOf(s.substr(0, split)))
            read(s.substr(split), volts);
        if (const auto volts = voltageOf(s.substr(split)))
            read(s.substr(0, split), volts);
    }
}

// --- Dielectric codes ------------------------------------------------

template <typename Table, typename Key>
auto entryFor(const Table& table, Key key)
{
    const auto it = std::find_if(table.begin(), table.end(), [&](const auto& entry) {
        // Chosen at compile time by whether the table's entries have a `letter` or a `digit`
        // member, so one search serves both sorts of table.
        if constexpr (requires { entry.letter; })
            return entry.letter == key;
        else
            return entry.digit == key;
    });
    return it == table.end() ? nullptr : &*it;
}

void readDielectric(std::string_view s, Found& found)
{
    if (s.size() != 3)
        return;
    char first = upper(s[0]);
    char middle = upper(s[1]);
    char last = upper(s[2]);
    // Rewritten as C0G up front, so that NP0 and NPO need no table entries of their own.
    if (first == 'N' && middle == 'P' && (last == '0' || last == 'O')) { // NP0 is C0G
        first = 'C';
        middle = '0';
        last = 'G';
    }
    // The value stays zero, because these codes describe behaviour over temperature and not a
    // capacitance.
    Reading reading = codeReading(CodeScheme::Dielectric, ComponentKind::Capacitor, Decimal());
    // The first character decides the class. Once it is a low-temperature letter, a misfit in the
    // other two ends the attempt instead of falling through to class 1.
    if (const auto* low = entryFor(LowTemperatures, first)) {
        const auto* high = entryFor(HighTemperatures, middle);
        const auto* change = entryFor(CapacitanceChanges, last);
        if (!high || !change)
            return;
        reading.dielectric
            = DielectricClass2{low->celsius, high->celsius, change->plus, change->minus};
        found.add(reading);
        return;
    }
    const auto* figure = entryFor(CoefficientFigures, first);
    // Takes the letter O for the digit 0 here, so COG is read like C0G.
    const auto* multiplier = entryFor(CoefficientMultipliers, middle == 'O' ? '0' : middle);
    const auto* tolerance = entryFor(CoefficientTolerances, last);
    if (!figure || !multiplier || !tolerance)
        return;
    const double size = (*scaled(figure->figure, multiplier->exponent)).toDouble();
    // C0G is 0, not −0.
    const double coefficient = multiplier->negative && size != 0.0 ? -size : size;
    reading.dielectric = DielectricClass1{coefficient, tolerance->ppm};
    found.add(reading);
}

// --- Value to code -----------------------------------------------------

std::string digitsText(std::uint64_t number, std::size_t width)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    std::string text(buffer, end);
    // Pads on the left and never shortens: 5 at width 2 gives 05, while a longer number keeps all
    // its digits.
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

// `value` × 10^after as a whole number, when it is one.
std::optional<std::uint64_t> wholeNumber(Decimal value, int after)
{
    // Added in 64 bits, so that the sum can't overflow an int.
    const std::int64_t exponent = std::int64_t{value.exponent()} + after;
    // At most 19 digits can result, and any such number fits in 64 unsigned bits.
    if (exponent < 0 || exponent > 18 || value.significantDigits() + exponent > 19)
        return std::nullopt;
    return value.digits() * powerOfTen(static_cast<int>(exponent));
}

// `digits` digits and a multiplier digit from 10^(digits-1) on; below it
// R as the point, still `digits` digits in all (smd3, smd4, cap3).
std::optional<std::string> digitsCode(
    Decimal value, std::size_t digits, int largestExponent, bool smallestWithR)
{
    const int width = static_cast<int>(digits);
    if (value >= Decimal::of(powerOfTen(width - 1))) {
        const int significant = value.significantDigits();
        if (significant > width)
            return std::nullopt;
        // The digits are padded to the full width and the exponent lowered to match: 100 as 1 ×
        // 10^2 at width 2 becomes 10 × 10^1, so 101. It can't turn negative, because the value is
        // at least 10^(width-1) and the padded digits are below 10^width.
        const int exponent = value.exponent() - (width - significant);
        if (exponent > largestExponent)
            return std::nullopt;
        return digitsText(value.digits() * powerOfTen(width - significant), digits)
            + static_cast<char>('0' + exponent);
    }
    if (!smallestWithR)
        return std::nullopt;
    // The digits before the point are those of the whole part.
    int before = 0;
    // Counts the whole digits, none for a value below 1. At width 2, 4.7 has one, leaving one
    // decimal: 47 becomes 4R7. For 0.47 both digits are decimals, giving R47.
    for (std::uint64_t limit = 1; before < width && value >= Decimal::of(limit); limit *= 10)
        ++before;
    const int after = width - before;
    const auto number = wholeNumber(value, after);
    if (!number || *number >= powerOfTen(width))
        return std::nullopt;
    // The padding keeps zeros right after the point: 0.05 gives the number 5, the text 05 and then
    // R05.
    std::string text = digitsText(*number, digits);
    text.insert(static_cast<std::size_t>(before), 1, 'R');
    return text;
}

std::optional<std::string> encodeEia96(Decimal value)
{
    const int significant = value.significantDigits();
    if (value.isZero() || significant > 3)
        return std::nullopt;
    // Brings the digits to three places, as the series has them: 10000 as 1 × 10^4 becomes 100 ×
    // 10^2.
    const std::uint64_t mantissa = value.digits() * powerOfTen(3 - significant);
    const int exponent = value.exponent() - (3 - significant);
    const auto e96 = seriesMantissas(Series::E96);
    const auto at = std::find(e96.begin(), e96.end(), mantissa);
    if (at == e96.end())
        return std::nullopt;
    // The letter every maker reads alike for that multiplier.
    for (const Eia96Letter& letter : Eia96Letters)
        if (letter.exponent == exponent && !letter.makerExponent)
            return digitsText(static_cast<std::uint64_t>(at - e96.begin()) + 1, 2) + letter.letter;
    return std::nullopt;
}

// The letter leaves one to three digits before it: 4K7, 47K, 470K, 4M7.
// Below the smallest letter's unit the letter comes first (p68), and so
// does R for resistors from 0.1 Ω up to 1 Ω (R47), where milliohms would
// be an odd way to write it. At least two digits: 1K0, R10.
std::optional<std::string> encodeRkm(Decimal value, ComponentKind kind)
{
    // Runs in step with `powers`: the letter at a position stands for the power of ten at the same
    // position.
    std::string_view letters;  // smallest first
    std::array<int, 5> powers; // of each letter
    switch (kind) {
    case ComponentKind::Resistor:
        letters = "LRKMG";
        powers = {-3, 0, 3, 6, 9};
        break;
    case ComponentKind::Capacitor:
        letters = "pnumF";
        powers = {0, 3, 6, 9, 12};
        break;
    case ComponentKind::Inductor: return std::nullopt;
    }
    std::size_t chosen = 0;
    if (value.isZero()) {
        if (kind != ComponentKind::Resistor)
            return std::nullopt;
        chosen = 1; // 0R0, the zero-ohm link
    } else {
        // The last letter whose unit doesn't exceed the value wins, which is why the letters must
        // ascend. A value below all of them keeps the smallest.
        for (std::size_t i = 0; i < letters.size(); ++i)
            if (value >= decimal(1, powers[i]))
                chosen = i;
        // 0.47 ohms would otherwise be written in thousandths as 470L; R makes it R47.
        if (kind == ComponentKind::Resistor && value < Decimal::of(1) && value >= decimal(1, -1))
            chosen = 1;
    }
    // The value in the letter's unit, and the digits after the letter.
    const auto inUnits = scaled(value, -powers[chosen]);
    // Reached when even the largest letter would need four digits before it.
    if (!inUnits || *inUnits >= Decimal::of(1000))
        return std::nullopt;
    // 4700 in units of K is 4.7 with exponent -1, so one digit follows the letter. A whole number
    // has none.
    const int fraction = std::max(0, -inUnits->exponent());
    if (fraction > static_cast<int>(MaxRkmDigits))
        return std::nullopt;
    const std::uint64_t all = *wholeNumber(*inUnits, fraction); // below 10^7
    const std::uint64_t integerPart = all / powerOfTen(fraction);
    // A zero before the letter is dropped, so 0.68 pF becomes p68. It is kept when the value
    // itself is zero, for 0R0.
    std::string before
        = integerPart == 0 && !value.isZero() ? std::string() : digitsText(integerPart, 1);
    std::string after = fraction == 0
        ? std::string()
        : digitsText(all % powerOfTen(fraction), static_cast<std::size_t>(fraction));
    if (before.size() + after.size() < 2)
        after += '0';
    if (before.size() + after.size() > MaxRkmDigits)
        return std::nullopt;
    // The table holds a plain u, so that each letter takes one byte and can be indexed; the sign
    // is put in when writing, and normalised() turns it back when reading.
    const std::string_view letter
        = letters[chosen] == 'u' ? MicroSign : letters.substr(chosen, 1); // 2µ2, as printed
    std::string text = std::move(before);
    text += letter;
    text += after;
    return text;
}

} // namespace

std::string_view schemeKey(CodeScheme scheme)
{
    switch (scheme) {
    case Smd3: return "smd3";
    case Smd4: return "smd4";
    case Eia96: return "eia96";
    case Rkm: return "rkm";
    case Cap3: return "cap3";
    case CodeScheme::Dielectric: return "dielectric";
    }
    return {};
}

Expected<std::vector<Reading>, CodeFailure> readCode(
    std::string_view text, std::optional<ComponentKind> kind)
{
    // Copies the text into the failure, so the report doesn't depend on the caller's buffer.
    const auto failure = [&](CodeError error) {
        return CodeFailure{error, kind, std::string(text)};
    };
    if (trimSpaces(text).empty())
        return failure(CodeError::Empty);
    std::vector<Reading> readings;
    if (const auto code = normalised(text)) {
        readings.reserve(4); // a text is read three ways at most but for rare ones
        Found found(readings);
        const std::string_view s = code->view();
        // Only a capacitor code with its voltage may have a gap, so the other readers are passed
        // over when there is one.
        const bool oneWord = !code->space;
        // Without a given kind both groups run: 104 is then read as 100000 ohms and as 100000 pF.
        // An inductor matches neither group and ends as Unreadable.
        if ((!kind || *kind == ComponentKind::Resistor) && oneWord) {
            readSmd(s, found);
            readEia96(s, found);
            readRkmResistor(s, found);
        }
        if (!kind || *kind == ComponentKind::Capacitor) {
            readCap3(*code, found);
            if (oneWord) {
                readRkmCapacitor(s, found);
                readDielectric(s, found);
            }
        }
    }
    if (readings.empty())
        return failure(CodeError::Unreadable);
    return readings;
}

std::optional<std::string> encodeCode(CodeScheme scheme, Decimal value, ComponentKind kind)
{
    const bool resistor = kind == ComponentKind::Resistor;
    const bool capacitor = kind == ComponentKind::Capacitor;
    switch (scheme) {
    case Smd3:
        if (!resistor)
            return std::nullopt;
        // Zero is handled here because digitsCode would put an R in front of its digits. The 2
        // counts the significant digits, so the code has three characters, and 9 is the largest
        // multiplier that one digit can show.
        return value.isZero() ? std::optional<std::string>("000") : digitsCode(value, 2, 9, true);
    case Smd4:
        if (!resistor)
            return std::nullopt;
        return value.isZero() ? std::optional<std::string>("0000") : digitsCode(value, 3, 9, true);
    case Eia96: return resistor ? encodeEia96(value) : std::nullopt;
    case Rkm: return encodeRkm(value, kind);
    case Cap3:
        if (!capacitor || value.isZero())
            return std::nullopt;
        // Multiplier digits stop at 6 here, so larger values have no code in this scheme.
        return digitsCode(value, 2, 6, true);
    case CodeScheme::Dielectric: break;
    }
    return std::nullopt;
}

std::vector<PrintedCode> codesForValue(Decimal value, ComponentKind kind)
{
    static constexpr CodeScheme ResistorSchemes[] = {Smd3, Smd4, Eia96, Rkm};
    static constexpr CodeScheme CapacitorSchemes[] = {Cap3, Rkm};
    // Stays empty for an inductor, and the result is then an empty list.
    std::span<const CodeScheme> schemes;
    if (kind == ComponentKind::Resistor)
        schemes = ResistorSchemes;
    else if (kind == ComponentKind::Capacitor)
        schemes = CapacitorSchemes;
    std::vector<PrintedCode> codes;
    // A scheme that can't write the value exactly is left out, and the remaining codes keep the
    // order of the scheme list.
    for (const CodeScheme scheme : schemes)
        if (auto text = encodeCode(scheme, value, kind))
            codes.push_back({scheme, std::move(*text)});
    return codes;
}

} // namespace telvino
