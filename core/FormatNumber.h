// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace telvino {

// General decimal format with 15 significant digits, as every shown value,
// tolerance and voltage is written:
//  - rounded to 15 significant digits, trailing zeros dropped, and the
//    separator too when nothing follows it; no grouping, no plus sign;
//  - plain notation while the rounded integer part has at most 15 digits and
//    the magnitude is at least 0.00001, otherwise "d.dddE±x" with the
//    shortest exponent ("1E15", "1.5E-7"; a minus sign only when negative);
//  - zero of either sign is "0"; infinities are "INF" and "-INF", NaN "NAN".
// `decimalSeparator` is inserted verbatim, so a multi-byte UTF-8 separator
// works as well as "." or ",".
std::string FormatNumber(double value, std::string_view decimalSeparator);

// Appends instead of returning; the result texts are built this way.
void appendNumber(std::string& out, double value, std::string_view decimalSeparator);

} // namespace telvino
