// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Reading.h"

#include <span>
#include <string>
#include <string_view>

namespace telvino::cli {

// One JSON object on one line for what the colours of a page mean, for
// scripts: "page", "results" (the result texts as printed, numbers written
// with `separator`), "unit" ("Ohm"
// or "F"), "value" in ohms or farads; with a tolerance band "tolerance" (%),
// "minimum" and "maximum"; with a voltage band "voltage" (V); on the
// six-band page "temperature_digit"; "series", the series that hold the
// value, smallest first; "reversed", the reading from the other end on
// resistor pages when it is valid, else null. "null" for an incomplete
// reading.
std::string readingJson(const Reading& reading, std::string_view separator);

// A number as the object writes it: the shortest form that reads back as
// the same double ("6.8e-12", "0.05"); whole numbers without a fraction
// ("4700"), or with an exponent where that is shorter ("1.001e+09").
std::string jsonNumber(double value);

} // namespace telvino::cli
