// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColourTables.h"
#include "Decimal.h"
#include "Encoder.h"
#include "PageLayouts.h"
#include "ValueParser.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace telvino {

// Every Turkish text about values, readings, and what went wrong with them,
// as the window's tooltip and dialog and the command line all say them.

// A value as the value label writes it: the unit scaling of the result
// labels, FormatNumber with `separator`, then the suffix: "4.7K", "12",
// "1M", "220pF", "10nF", "47uF". The resistor label's one-space suffix for
// plain ohms is left out, since these values stand inside sentences.
std::string formatValue(Decimal value, ComponentKind kind, std::string_view separator);

// What a complete selection of band colours means beyond the labels'
// texts, one line each: the tolerance range, the standard series (or the
// nearest E24 and E96 values), and on resistor pages the reversed reading
// with its warning when the bands read backwards give another valid value.
// Empty when the colours are no valid reading of the page.
std::vector<std::string> readingDetails(
    const PageLayout& page, std::span<const std::string_view> colours, std::string_view separator);

// One message per failure, a sentence for the person who typed the text.
std::string parseMessage(const ParseFailure& failure, ComponentKind kind);
std::string encodeMessage(
    const EncodeFailure& failure, const PageLayout& page, std::string_view separator);
std::string pageTextMessage(
    const PageTextFailure& failure, const PageLayout& page, std::string_view separator);

} // namespace telvino
