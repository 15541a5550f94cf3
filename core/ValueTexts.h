// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColourTables.h"
#include "Decimal.h"
#include "Encoder.h"
#include "PageLayouts.h"
#include "PrintedCodes.h"
#include "Reading.h"
#include "ValueParser.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace telvino {

// Every Turkish text about bands, values, readings and what went wrong
// with them, as the window's labels, tooltips and dialog and the command
// line say them. Each word and sentence is written here once.

// The word for what a band stands for, at the start of a sentence and
// inside one: {"Çarpan", "çarpan"}. The digits are each a "basamak".
struct Word {
    std::string_view opening;
    std::string_view inside;
};
Word meaningWord(BandMeaning meaning);

// What band `band` of its page stands for, as its drop-down is described:
// "1. basamak", "2. basamak", "3. basamak", "çarpan", "tolerans",
// "çalışma gerilimi" or "sıcaklık katsayısı".
std::string bandDescription(const PageLayout& page, std::size_t band);

// What a colour stands for in a band of `role`, numbers written with
// `separator`: "Kırmızı: ×100", "Altın: ±5 %", "Mavi: 630 V", "Mor: 7",
// "Kırmızı: 50 ppm/K".
// Empty when the role's table does not offer the colour.
std::string colourMeaning(BandRole role, Colour colour, std::string_view separator);

// The value as the result labels show it: divided once at most, each bound
// inclusive, into the unit of its suffix: " " (plain ohms), "K", "M";
// "pF", "nF", "uF" (and past what any page shows "mF", "F"); "uH", "mH".
struct ScaledValue {
    Decimal value;
    std::string_view suffix;
};
ScaledValue scaleToUnit(Decimal value, ComponentKind kind);

// A value as the value label writes it: scaleToUnit, FormatNumber with
// `separator`, then the suffix: "4.7K", "12", "1M", "220pF", "10nF",
// "47uF". The resistor label's one-space suffix for plain ohms is left out,
// since these values stand inside sentences.
std::string formatValue(Decimal value, ComponentKind kind, std::string_view separator);

// The text of one of the page's result labels for the reading: the fixed
// caption, then the number: "Değer (Ohm) : 4.7K", "Tölerans (%) : 5".
std::string resultText(const Reading& reading, Result result, std::string_view separator);

// All of them, in the page's write order.
std::vector<std::string> resultTexts(const Reading& reading, std::string_view separator);

// What a complete reading means beyond the labels' texts, one line each:
// the tolerance range, the standard series (or the nearest E24 and E96
// values), and on resistor pages the reversed reading with its warning
// when the bands read backwards give another valid value.
std::vector<std::string> readingDetails(const Reading& reading, std::string_view separator);

// One message per failure, a sentence for the person who typed the text.
// `shown` writes the typed text (or the part of it at fault) into the
// sentence: as it is by default; the command line quotes it.
using ShowTyped = std::string (*)(std::string_view typed);
std::string parseMessage(
    const ParseFailure& failure, ComponentKind kind, ShowTyped shown = nullptr);
std::string encodeMessage(
    const EncodeFailure& failure, const PageLayout& page, std::string_view separator);
std::string pageTextMessage(const PageTextFailure& failure, const PageLayout& page,
    std::string_view separator, ShowTyped shown = nullptr);

// Printed codes.

// The scheme as a person knows it: "SMD direnç, 3 rakam", "SMD direnç, 4
// rakam", "EIA-96", "harf-rakam kodu", "kondansatör kodu", "dielektrik kodu".
std::string_view schemeName(CodeScheme scheme);

// One reading of a printed code, as the window's list and `--code` show
// it: the scheme and the unit, the value with its unit prefix, then what
// the code says besides: the tolerance with its range, the voltage, and
// the note on a maker-dependent letter.
//   "SMD direnç, 3 rakam (Ohm) : 4.7K"
//   "kondansatör kodu (F) : 100nF, ±10 % (90nF – 110nF), 100 V"
//   "EIA-96 (Ohm) : 3.01. Bazı üreticiler R harfini ×0.1 olarak kullanır; o
//    zaman değer 30.1 olur."
//   "dielektrik kodu : sınıf 2, −55 °C – +125 °C, kapasite değişimi ±15 %"
std::string codeReadingLine(const Reading& reading, std::string_view separator);

// All of them, one line each, in the order given.
std::vector<std::string> codeReadingLines(
    std::span<const Reading> readings, std::string_view separator);

// The sentence on a maker-dependent letter ("Bazı üreticiler R harfini
// ×0.1 olarak kullanır; o zaman değer 30.1 olur."); empty without one.
std::string makerNoteText(const Reading& reading, std::string_view separator);

// The one sentence for a text no scheme reads, or reads as a part of the
// kind asked for: "Hiçbir basılı kod bu yazıyı okumuyor.", "Hiçbir direnç
// kodu ...". With `shown` the text follows it.
std::string codeMessage(const CodeFailure& failure, ShowTyped shown = nullptr);

// A code that means a value, as the window lists it: the scheme as a person
// knows it, then the code: "SMD direnç, 3 rakam : 472", "EIA-96 : 01C".
std::string printedCodeLine(const PrintedCode& code);

// The sentence for a value no printed code shows on this kind of part.
std::string codesMessage(Decimal value, ComponentKind kind, std::string_view separator);

} // namespace telvino
