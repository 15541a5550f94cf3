// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueParser.h"

#include <span>

namespace telvino {
namespace {

using enum ParseError;

// Each entry is one whole UTF-8 sequence, compared and removed as a unit, so a multi-byte space is
// never cut in half. No entry begins or ends another, so their order does not matter.
constexpr std::string_view Spaces[] = {
    " ", "\t", "\r", "\n",
    "\xC2\xA0",     // no-break space
    "\xE2\x80\xAF", // narrow no-break space
    "\xE2\x80\x89", // thin space
};

constexpr std::string_view Minus = "\xE2\x88\x92";
constexpr std::string_view PlusMinus = "\xC2\xB1";

struct Prefix {
    std::string_view text;
    // Relative to the plain unit (farad, henry, ohm); parseValue adds basePower() to reach the
    // unit the kind works in.
    int power;
};

// R is the ohm point of "4R7"; it is scanned like a prefix on every page so
// that a capacitor page can say it is a resistor's notation.
constexpr std::string_view OhmPoint = "R";

// Case matters here: "m" is -3 and "M" is 6. No entry is the beginning of another, so the first
// match is the only possible one.
constexpr Prefix PointLetters[] = {
    {"p", -12},
    {"n", -9},
    {"u", -6},
    {"\xC2\xB5", -6}, // micro sign
    {"\xCE\xBC", -6}, // Greek mu
    {"m", -3},
    {"k", 3},
    {"K", 3},
    {"M", 6},
    {"G", 9},
    {OhmPoint, 0},
};

struct Unit {
    std::string_view text;
    ComponentKind kind;
};

// Matched at the start of what follows the prefix, so "ohms" matches "ohm" and leaves "s", which
// parseValue then refuses.
constexpr Unit ValueUnits[] = {
    {"\xE2\x84\xA6", ComponentKind::Resistor}, // ohm sign
    {"\xCE\xA9", ComponentKind::Resistor},     // Greek capital omega
    {"ohm", ComponentKind::Resistor},
    {"Ohm", ComponentKind::Resistor},
    {"OHM", ComponentKind::Resistor},
    {"F", ComponentKind::Capacitor},
    {"f", ComponentKind::Capacitor},
    {"H", ComponentKind::Inductor},
    {"h", ComponentKind::Inductor},
};

// The power of ten from the unit a prefix or unit names to the one the
// kind works in: picofarads per farad, microhenries per henry.
int basePower(ComponentKind kind)
{
    // For 100n on a capacitor page the prefix gives -9 and this adds 12, so the value is 100 ×
    // 10^3 pF.
    switch (kind) {
    case ComponentKind::Resistor: return 0;
    case ComponentKind::Capacitor: return 12;
    case ComponentKind::Inductor: return 6;
    }
    return 0;
}

// A plain range check, independent of the locale; the bytes of multi-byte characters fall outside
// it.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSeparator(char c)
{
    return c == '.' || c == ',';
}

// Ends when spaceLengthAt() returns 0, which it also does for empty text.
std::string_view skipSpaces(std::string_view text)
{
    while (const std::size_t length = spaceLengthAt(text))
        text.remove_prefix(length);
    return text;
}

std::string_view trimmed(std::string_view text)
{
    return trimSpaces(text);
}

// The result points into PointLetters and stays valid after the call; nullptr means no letter. "R"
// counts as a letter too, with power 0.
const Prefix* pointLetterAt(std::string_view text)
{
    for (const auto& letter : PointLetters)
        if (text.starts_with(letter.text))
            return &letter;
    return nullptr;
}

// The first match in list order wins, so a list where one token begins another must put the longer
// one first.
template <typename Token>
const Token* tokenAt(std::string_view text, std::span<const Token> tokens)
{
    for (const auto& token : tokens)
        if (text.starts_with(token.text))
            return &token;
    return nullptr;
}

template <typename Token>
const Token* tokenAtEnd(std::string_view text, std::span<const Token> tokens)
{
    for (const auto& token : tokens)
        if (text.ends_with(token.text))
            return &token;
    return nullptr;
}

// Separates leftovers that are a malformed number ("e3" of "1e3") from those that are only an
// unknown word.
bool hasNumberCharacters(std::string_view text)
{
    for (const char c : text)
        if (isDigit(c) || isSeparator(c))
            return true;
    return false;
}

// The digits of a numeral as they come, kept exactly: leading zeros are
// dropped, zeros after the last nonzero digit wait until another nonzero
// digit shows they are significant.
struct Numeral {
    // Holds at most MaxParsedDigits digits, so it stays below 10^18 and cannot overflow 64 bits.
    std::uint64_t digits = 0;
    std::int64_t pendingZeros = 0;
    std::int64_t fractionDigits = 0;
    int significant = 0;
    bool any = false;
    bool tooMany = false;

    // Example "0.0470": the zeros before 4 only raise fractionDigits, 4 and 7 make digits 47, and
    // the last zero stays pending. fractionDigits is then 4 and pendingZeros 1, so the exponent is
    // -3 and the value 47 × 10^-3.
    void add(char c, bool fraction)
    {
        any = true;
        if (fraction)
            ++fractionDigits;
        if (c == '0') {
            if (digits != 0)
                ++pendingZeros;
            return;
        }
        // Checked before digits is touched, which is what prevents the overflow. Pending zeros
        // count only now that a nonzero digit follows them: 1, seventeen zeros and another 1 make
        // 19 digits and are refused, while 1 with any number of trailing zeros is not.
        if (significant + pendingZeros + 1 > MaxParsedDigits) {
            tooMany = true;
            return;
        }
        significant += static_cast<int>(pendingZeros) + 1;
        // The zeros move into digits and pendingZeros returns to 0, so exponent() does not count
        // them a second time.
        for (; pendingZeros > 0; --pendingZeros)
            digits *= 10;
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    }

    std::int64_t exponent() const { return pendingZeros - fractionDigits; }
};

// Returns the index of the first character not taken. Callers pass the same Numeral for both sides
// of the point, so the digits join into one number.
std::size_t scanDigits(std::string_view text, std::size_t i, Numeral& numeral, bool fraction)
{
    for (; i < text.size() && isDigit(text[i]); ++i)
        numeral.add(text[i], fraction);
    return i;
}

// A second point right after a number that already has one: "4.7.1",
// "4.7k7", "4k7.1", "4k7k7".
bool secondPointAt(std::string_view text)
{
    if (text.empty())
        return false;
    if (isSeparator(text[0]))
        return true;
    // A letter is a second point only when a digit follows it. In "4.7k" it is the prefix, and the
    // second k of "4k7k" is left for the TwoPrefixes check.
    const Prefix* letter = pointLetterAt(text);
    return letter && letter->text.size() < text.size() && isDigit(text[letter->text.size()]);
}

// Copies the part, so the failure does not depend on the caller's text staying alive.
ParseFailure failure(ParseError error, Quantity quantity, std::string_view part)
{
    return ParseFailure{error, quantity, std::string(part)};
}

// The checks every number ends with, once its notation is understood.
Expected<Decimal, ParseFailure> finish(const Numeral& numeral, std::int64_t power, bool negative,
    Quantity quantity, std::string_view input)
{
    // Only the sign is looked at, so "-0" is Negative as well. The digit check must come before
    // Decimal::make, because digits is incomplete once tooMany is set.
    if (negative)
        return failure(Negative, quantity, input);
    if (numeral.tooMany)
        return failure(TooManyDigits, quantity, input);
    const auto value = Decimal::make(numeral.digits, numeral.exponent() + power);
    if (!value)
        return failure(OutOfRange, quantity, input);
    return *value;
}

// Sign at the front: true when negative. "+" is dropped; `plusMinus`
// allows "±" too, as tolerances are written.
bool takeSign(std::string_view& text, bool plusMinus)
{
    // Takes one sign at most: "+-5" keeps its "-" and ends as NotANumber, since no digit stands
    // where the number should begin.
    if (text.starts_with('-') || text.starts_with(Minus)) {
        text.remove_prefix(text.starts_with('-') ? 1 : Minus.size());
        return true;
    }
    if (text.starts_with('+'))
        text.remove_prefix(1);
    else if (plusMinus && text.starts_with(PlusMinus))
        text.remove_prefix(PlusMinus.size());
    return false;
}

// A plain number (no prefix, no letter point) with an optional unit, for
// tolerances and voltages.
Expected<Decimal, ParseFailure> parsePlain(std::string_view text, Quantity quantity,
    std::span<const std::string_view> units, bool plusMinus)
{
    const std::string_view input = trimmed(text);
    if (input.empty())
        return failure(Empty, quantity, input);
    std::string_view s = input;
    const bool negative = takeSign(s, plusMinus);
    // Allows a space after the sign, as in "± 5"; parseValue has no such step and refuses "+ 5".
    s = skipSpaces(s);

    Numeral numeral;
    std::size_t i = scanDigits(s, 0, numeral, false);
    if (i < s.size() && isSeparator(s[i]))
        i = scanDigits(s, i + 1, numeral, true);
    // ".5" and "5." pass, since one side has digits; a lone "." does not.
    if (!numeral.any)
        return failure(NotANumber, quantity, input);
    if (i < s.size() && isSeparator(s[i]))
        return failure(TwoSeparators, quantity, input);

    const std::string_view suffix = skipSpaces(s.substr(i));
    std::string_view rest = suffix;
    // Takes one unit at most, the first that matches. "5%%" therefore leaves "%" and fails with
    // the whole suffix "%%" as the part.
    for (const auto unit : units) {
        if (rest.starts_with(unit)) {
            rest = skipSpaces(rest.substr(unit.size()));
            break;
        }
    }
    if (!rest.empty()) {
        if (hasNumberCharacters(rest))
            return failure(NotANumber, quantity, input);
        return failure(UnknownUnit, quantity, suffix);
    }
    return finish(numeral, 0, negative, quantity, input);
}

} // namespace

std::size_t spaceLengthAt(std::string_view text)
{
    for (const auto space : Spaces)
        if (text.starts_with(space))
            return space.size();
    return 0;
}

std::string_view trimSpaces(std::string_view text)
{
    text = skipSpaces(text);
    // Passes repeat until one removes nothing, because different spaces can alternate at the end.
    // The result is a view into the caller's text.
    for (bool again = true; again;) {
        again = false;
        for (const auto space : Spaces) {
            if (text.ends_with(space)) {
                text.remove_suffix(space.size());
                again = true;
            }
        }
    }
    return text;
}

// Compares the whole string, without trimming. R needs its own check because it is a point letter
// and not in ValueUnits.
std::optional<ComponentKind> unitKind(std::string_view unit)
{
    if (unit == OhmPoint)
        return ComponentKind::Resistor;
    for (const Unit& known : ValueUnits)
        if (known.text == unit)
            return known.kind;
    return std::nullopt;
}

// Reads the sign, then the number, then what follows it, and leaves the sign, digit count and
// range checks to finish(). Notation errors are therefore reported before Negative or
// TooManyDigits.
Expected<Decimal, ParseFailure> parseValue(std::string_view text, ComponentKind kind)
{
    constexpr Quantity Q = Quantity::Value;
    const std::string_view input = trimmed(text);
    if (input.empty())
        return failure(Empty, Q, input);
    std::string_view s = input;
    const bool negative = takeSign(s, false);

    Numeral numeral;
    std::size_t i = scanDigits(s, 0, numeral, false);
    const Prefix* prefix = nullptr;
    if (i < s.size() && isSeparator(s[i])) {
        i = scanDigits(s, i + 1, numeral, true);
        if (!numeral.any)
            return failure(NotANumber, Q, input);
        if (secondPointAt(s.substr(i)))
            return failure(TwoSeparators, Q, input);
    } else if (const Prefix* letter = pointLetterAt(s.substr(i)); letter
               && i + letter->text.size() < s.size() && isDigit(s[i + letter->text.size()])) {
        // Letter notation: the prefix stands where the point would.
        prefix = letter;
        // Digits after the letter count as fraction digits: 4k7 gives 47 with exponent -1, and the
        // 3 of k makes it 4700. "R47" works without digits before the letter.
        i = scanDigits(s, i + letter->text.size(), numeral, true);
        if (secondPointAt(s.substr(i)))
            return failure(TwoSeparators, Q, input);
    } else if (!numeral.any) {
        return failure(NotANumber, Q, input);
    }

    // What follows the number: [prefix] [unit], spaces allowed around both.
    const std::string_view suffix = skipSpaces(s.substr(i));
    std::string_view rest = suffix;
    // Skipped in letter notation, which has used its prefix already; the last "k" of "4k7k" then
    // stays in rest.
    if (!prefix) {
        if ((prefix = pointLetterAt(rest)))
            rest = skipSpaces(rest.substr(prefix->text.size()));
    }
    const Unit* unit = tokenAt<Unit>(rest, ValueUnits);
    if (unit)
        rest = skipSpaces(rest.substr(unit->text.size()));

    if (!rest.empty()) {
        if (hasNumberCharacters(rest))
            return failure(NotANumber, Q, input);
        if (unit)
            return failure(UnknownUnit, Q, suffix); // "ohms", "Fx"
        // A letter here is always a second one: had there been no prefix yet, the step above would
        // have taken it.
        if (pointLetterAt(rest))
            return failure(TwoPrefixes, Q, input);
        // Cuts the known unit off the end to name the rest: "4.7xF" reports "x". The cut is made
        // on suffix, so an accepted prefix is included and "4.7kxF" reports "kx".
        if (const Unit* last = tokenAtEnd<Unit>(rest, ValueUnits)) {
            std::string_view unknown = suffix.substr(0, suffix.size() - last->text.size());
            unknown = trimmed(unknown);
            return failure(UnknownPrefix, Q, unknown);
        }
        return failure(UnknownUnit, Q, suffix);
    }

    if (unit && unit->kind != kind)
        return failure(OtherKindUnit, Q, unit->text);
    if (prefix && prefix->text == OhmPoint && kind != ComponentKind::Resistor)
        return failure(OtherKindUnit, Q, OhmPoint);

    std::int64_t power = prefix ? prefix->power : 0;
    // A bare number is already in the kind's working unit, so 470 stays 470 pF. With a prefix or
    // unit it counts from the plain unit: 2.2µ is 22 × 10^-1 with power -6 + 12, or 2 200 000 pF.
    if (prefix || unit)
        power += basePower(kind);
    return finish(numeral, power, negative, Q, input);
}

Expected<Decimal, ParseFailure> parseTolerance(std::string_view text)
{
    static constexpr std::string_view Units[] = {"%"};
    return parsePlain(text, Quantity::Tolerance, Units, true);
}

Expected<Decimal, ParseFailure> parseVoltage(std::string_view text)
{
    static constexpr std::string_view Units[] = {"V", "v"};
    return parsePlain(text, Quantity::Voltage, Units, false);
}

Expected<Decimal, ParseFailure> parseTemperatureCoefficient(std::string_view text)
{
    // "ppm" must come last: parsePlain stops at the first match, and "ppm" would leave "/K" as an
    // unknown unit. The literal is split because C is a hexadecimal digit and would be read as
    // part of the \xB0 escape.
    static constexpr std::string_view Units[] = {"ppm/K",
        "ppm/\xC2\xB0"
        "C",
        "ppm"};
    return parsePlain(text, Quantity::TemperatureCoefficient, Units, true);
}

Expected<std::int32_t, ParseFailure> parseTemperatureDigit(std::string_view text)
{
    const std::string_view input = trimmed(text);
    if (input.empty())
        return failure(Empty, Quantity::TemperatureCoefficient, input);
    // The size is in bytes, so one ASCII digit is all that passes; "05", "+5" and non-ASCII digits
    // are refused.
    if (input.size() != 1 || !isDigit(input[0]))
        return failure(NotADigit, Quantity::TemperatureCoefficient, input);
    return std::int32_t{input[0] - '0'};
}

} // namespace telvino
