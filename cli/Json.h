// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Reading.h"

#include "PhotoReader.h"

#include <span>
#include <string>
#include <string_view>

namespace telvino::cli {

// One JSON object on one line for what the colours of a page or another
// band kind mean, for scripts: "page" (the window's pages only), "kind"
// ("r4" ... "c6", "r3", "r6", "l4"), "results" (the result texts as
// printed, numbers written with `separator`), "unit" ("Ohm", "F" or "H"),
// "value" in ohms, farads or henries; with a tolerance "tolerance" (%),
// "minimum" and "maximum"; with a voltage band "voltage" (V); on the
// six-band capacitor "temperature_digit", on the six-band resistor
// "temperature_coefficient" (ppm/K); "series", the series that hold the
// value, smallest first; "reversed", the reading from the other end on
// resistors when it is valid, else null. "null" for an incomplete reading.
std::string readingJson(const Reading& reading, std::string_view separator);

// One JSON object on one line for every reading of a printed code:
// {"code": TEXT, "readings": [...]}, each reading with the keys that apply
// to it, in this order: "scheme", "kind" ("resistor" or "capacitor"),
// "value" (ohms or farads), "unit", "series", "tolerance" (symmetric
// percent only), "minimum" and "maximum" (from any tolerance), "voltage",
// for dielectric codes "class" and either "low_temperature",
// "high_temperature" and "change" (a number, or [minus, plus] when the two
// differ) or "coefficient" and "coefficient_tolerance"; "note" where a
// maker-dependent letter is involved.
std::string codeJson(
    std::string_view text, std::span<const Reading> readings, std::string_view separator);

// One JSON object on one line for what the photo reader proposes:
// "bands" (the Turkish colour names in reading order), "kind" ("r4", "r5",
// or "r3" for three bands and no tolerance band), "value" (ohms) and
// "tolerance" (%) as those colours read on that kind (null if they do
// not), "confidence" (the reading's probability, 0 to 1), "alternatives"
// (up to two {"bands", "kind", "confidence"}, most likely first), "box",
// the body's four corners as [x, y] in pixels of the photo,
// "value_confidence" (the probability of the value, over every reading
// that gives it) and "band_confidences", one {"colour", "confidence",
// "doubt", "other", "other_confidence"} per band, "other" being the
// likeliest other colour, or null with "other_confidence" above 0 for no
// band at all. Last "other_parts": the other parts in the photo, surest
// first, each an object with the same keys but this one.
std::string photoJson(const photo::Proposal& proposal);

// The same object when the reader declines: "bands" null and "reason", the
// reader's Turkish sentence, as the window shows it.
std::string photoDeclineJson(const photo::Decline& decline);

// A number as the object writes it: the shortest form that reads back as
// the same double ("6.8e-12", "0.05"); whole numbers without a fraction
// ("4700"), or with an exponent where that is shorter ("1.001e+09").
std::string jsonNumber(double value);

} // namespace telvino::cli
