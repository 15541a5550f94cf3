// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColourTables.h"
#include "Decimal.h"
#include "Expected.h"
#include "Reading.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telvino {

// Printed codes, both ways: every reading a text printed on a part can
// have, and the codes that mean a value. The tables are in CodeTables.h.
//
// What each scheme reads (spaces around the text are dropped; letters in
// either case unless said otherwise):
//   smd3        three digits, two significant and the number of zeros, in
//               ohms: 472 is 4.7 kΩ; R as the decimal point in one of the
//               first two places: 4R7, R47; 0, 00 and 000 are zero-ohm links.
//   smd4        the same with three significant digits: 4701, 10R0, R010;
//               0000 is a zero-ohm link.
//   eia96       two digits 01 to 96 (the value's place in E96) and a
//               multiplier letter: 01C is 10 kΩ; H, R and S carry a note,
//               since a few makers give them other multipliers.
//   rkm         the letter-and-digit code: one to four digits with a letter
//               for the decimal point, at most three before it, then an
//               optional tolerance letter. Resistors L R K M G (4K7, R47,
//               1L5, 47K3J; M only as a capital, since m is milli),
//               capacitors p n u µ m F (4n7, p68, 2µ2; an F after another
//               letter is the unit or the ±1 % letter, and both are read).
//   cap3        three digits in picofarads (104 is 100 nF, 479 is 4.7 pF),
//               one or two digits alone (47), or R as the point below 10 pF
//               (3R9); an optional tolerance letter; a voltage code (2A) or
//               volts (100V) before or after, with or without a space:
//               104K 2A, 2A104K, 104J100V.
//   dielectric  class 2: X7R, Y5V, Z5U ...; class 1: C0G (also COG, NP0,
//               NPO), U2J ...
// Leading zeros are no code: 047 and 01 read as nothing. A space is only
// where a capacitor code's voltage stands.

// The scheme's short name, in JSON and the list of codes: "smd3", "smd4",
// "eia96", "rkm", "cap3", "dielectric".
std::string_view schemeKey(CodeScheme scheme);

enum class CodeError {
    Empty,      // nothing but spaces
    Unreadable, // no scheme (of the kind asked for) reads the text
};

struct CodeFailure {
    CodeError error;
    // The kind the readings were narrowed to, for the message.
    std::optional<ComponentKind> kind;
    // The text as typed.
    std::string text;
};

// The longest text a scheme reads, without the spaces around it; longer
// texts are no code, and are refused before anything looks at them.
inline constexpr std::size_t MaxCodeBytes = 24;

// Every reading of the printed code `text`, resistor schemes first (smd3,
// smd4, eia96, rkm), then capacitor ones (cap3, rkm, dielectric); `kind`
// keeps only those of that component kind (nullopt: both). Each reading
// names its scheme; values are in ohms or picofarads.
Expected<std::vector<Reading>, CodeFailure> readCode(
    std::string_view text, std::optional<ComponentKind> kind = std::nullopt);

// The code of `scheme` that means `value` (ohms or picofarads), as it is
// printed: nullopt when the scheme cannot show the value (too many digits,
// out of range, not an E96 value for eia96, or a scheme of the other kind).
std::optional<std::string> encodeCode(CodeScheme scheme, Decimal value, ComponentKind kind);

struct PrintedCode {
    CodeScheme scheme;
    std::string text;
};

// Every code that means the value on this kind of part, in the order of
// readCode: for resistors smd3, smd4, eia96, rkm; for capacitors cap3, rkm;
// none for inductors, which have no printed code here.
std::vector<PrintedCode> codesForValue(Decimal value, ComponentKind kind);

} // namespace telvino
