// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColourTables.h"
#include "Decimal.h"
#include "Expected.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace telvino {

// Reads values as a person types or pastes them, exactly: the digits are
// taken as written and never pass through binary floating point, so
// "0.1k" is 100 and not 100.00000000000001.
//
// A component value (parseValue):
//   number      digits with at most one decimal point, "." or ",", either
//               side may be empty but not both: 4.7  4,7  ,47  470  470.
//               No digit grouping: "1.000" is one, "1.000.000" an error.
//   prefix      p n u µ μ m k K M G, optionally after spaces: 4.7k  4,7 K
//               (µ is U+00B5, μ U+03BC; k and K are both kilo, m is milli
//               and M mega). On resistor pages R stands where a prefix
//               would and means plain ohms: 47R, 4.7R.
//   unit        resistor pages: Ω (U+2126 or U+03A9), ohm, Ohm, OHM;
//               capacitor pages: F, or f; inductors: H, or h. Optional,
//               after the prefix, with or without spaces: 4,7 kΩ  100nF
//               2.2 µF  2.2 µ F  4.7 µH.
//   letter for  a prefix letter, or R on resistor pages, in place of the
//   the point   decimal point: 4k7 4K7 1M2 2G2 4R7 R47 47R, 4p7 4n7 2u2
//               2µ2 1m5 n47; a unit may follow: 4k7Ω, 4n7F.
//   spaces      around the whole text and between number, prefix and unit:
//               ASCII space, tab, CR, LF, and the no-break, narrow no-break
//               and thin spaces that pasted text often has (U+00A0,
//               U+202F, U+2009). Spaces inside the number are not allowed.
//   sign        a leading "+" is accepted and ignored; "-" or U+2212 before
//               an otherwise valid value is Negative.
//   result      ohms on resistor pages. On capacitor pages picofarads: a
//               bare number is picofarads (470 is 470 pF), a prefix or the
//               unit makes it farads (100n is 100 000 pF, 1F is 10^12 pF).
//               Inductors the same in microhenries: 47 is 47 µH, 4m7 is
//               4700 µH. Whether a page can show the value is the encoder's
//               question.
// Choices for the odd cases: "4k7k" and "4.7kR" have two prefixes;
// "4.7k7" and "4k7.1" two decimal points; "R", "k", "." have no number;
// "1e3" is not a number (no exponent notation); full-width and other
// non-ASCII digits are not digits; "4R7" on a capacitor page and "4.7 µF"
// on a resistor page are the other kind's unit; more than 18 significant
// digits (leading and trailing zeros do not count) are refused.
//
// Tolerance (parseTolerance): a number of percent, optionally after "±" or
// "+", optionally followed by "%": 5  0,5  0.05 %  ±5%.
// Working voltage (parseVoltage): a number of volts, optionally followed by
// "V" or "v": 250  250 V  250V.
// Temperature coefficient (parseTemperatureDigit): one digit 0 to 9; in
// ppm/K (parseTemperatureCoefficient): a number of ppm/K, optionally after
// "±" or "+", optionally followed by "ppm/K", "ppm/°C" or "ppm": 50  50 ppm/K.

enum class ParseError {
    Empty,         // nothing but spaces
    NotANumber,    // no digits, or digits where the notation has no place for them
    TwoSeparators, // a second decimal point or point letter
    TwoPrefixes,   // a second prefix, or R after a prefix
    UnknownPrefix, // something that is no prefix before a unit
    UnknownUnit,   // something after the number and its prefix that is no unit
    OtherKindUnit, // a unit of the other component kind
    Negative,
    TooManyDigits, // more than MaxParsedDigits significant digits
    OutOfRange,    // an exponent beyond what a Decimal holds (thousands of zeros)
    NotADigit,     // a temperature coefficient that is not one digit
};

// What was being read, for the message.
enum class Quantity { Value, Tolerance, Voltage, TemperatureCoefficient };

struct ParseFailure {
    ParseError error;
    Quantity quantity;
    // The text in question, without surrounding spaces: the unknown prefix
    // or unit, the other kind's unit, or else the whole input.
    std::string part;
};

inline constexpr int MaxParsedDigits = 18;

// Ohms on resistor pages, picofarads on capacitor pages.
Expected<Decimal, ParseFailure> parseValue(std::string_view text, ComponentKind kind);
// Percent.
Expected<Decimal, ParseFailure> parseTolerance(std::string_view text);
// Volts.
Expected<Decimal, ParseFailure> parseVoltage(std::string_view text);
Expected<std::int32_t, ParseFailure> parseTemperatureDigit(std::string_view text);
// ppm/K.
Expected<Decimal, ParseFailure> parseTemperatureCoefficient(std::string_view text);

// The kind whose unit or point letter `unit` is: Ω and ohm resistors, R
// too; F capacitors; H inductors. For saying whose unit was typed.
std::optional<ComponentKind> unitKind(std::string_view unit);

// `text` without the spaces around it, as every parser here reads it (the
// ASCII ones and the no-break, narrow no-break and thin spaces of pasted
// text).
std::string_view trimSpaces(std::string_view text);

// The length of the space `text` starts with; 0 when it starts with none.
std::size_t spaceLengthAt(std::string_view text);

} // namespace telvino
