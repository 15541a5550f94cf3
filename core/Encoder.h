// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColourTables.h"
#include "Decimal.h"
#include "Expected.h"
#include "PageLayouts.h"
#include "ValueParser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace telvino {

// The colours of some of a page's bands, from the first band on, as the
// colour tables spell them.
struct BandColours {
    std::array<std::string_view, MaxBands> names{};
    std::size_t count = 0;

    std::span<const std::string_view> view() const { return {names.data(), count}; }
    void push(std::string_view name) { names[count++] = name; }
    friend bool operator==(const BandColours& a, const BandColours& b)
    {
        return std::ranges::equal(a.view(), b.view());
    }
};

enum class EncodeError {
    TooManyDigits, // within the page's range, but more significant digits than it has
    BelowRange,    // smaller than the smallest nonzero value the page shows
    AboveRange,    // larger than the largest value the page shows
    NotInTable,    // a tolerance, voltage or digit the band's table does not have
    TooManyValues, // more values than the page has bands
};

struct EncodeFailure {
    EncodeError error = EncodeError::TooManyDigits;
    // Which value failed: 0 is the component value, 1 the first band after
    // the value's bands, and so on.
    std::size_t argument = 0;
    // The band the value was meant for; the multiplier's for the component value.
    BandRole role = BandRole::Digit;
    // The value that was asked for, in the band's or the page's unit.
    Decimal value;
    // For the component value: the nearest nonzero values the page shows,
    // one below and one above; each is absent when there is none.
    std::optional<Decimal> below;
    std::optional<Decimal> above;
    // A page of the same kind with more digit bands that shows the value,
    // as Direnç(5) shows the three-digit 4.71K that Direnç(4) cannot.
    std::optional<std::int32_t> widerPage;
};

// The bands that carry the value: the page's significant digits, then its
// multiplier. They come first on every page.
std::size_t valueBandCount(const PageLayout& page);

// The colours of the value bands (digits, then multiplier) whose decoding
// gives exactly `value` (ohms or picofarads, as the page's kind). The first
// digit is nonzero whenever the value allows it, which is to say: the
// smallest multiplier for which value / multiplier is a whole number of at
// most the page's digits. Zero is black digits with the black multiplier.
Expected<BandColours, EncodeFailure> encodeValue(const PageLayout& page, Decimal value);

// The colour that stands for `value` in `role`: a tolerance in percent, a
// voltage in volts, a digit for the temperature coefficient.
Expected<std::string_view, EncodeFailure> encodeBand(BandRole role, Decimal value);

// The values a role's table has, smallest first, for telling what a band
// can take.
std::vector<Decimal> bandValues(BandRole role);

// A whole page: the value, then the other bands' values in band order
// (tolerance, voltage, temperature coefficient as the page has them). Fewer
// other values than bands give the colours of the bands up to the last one
// given: `0 4k7` is three colours, `0 4k7 5` four.
Expected<BandColours, EncodeFailure> encodePage(
    const PageLayout& page, Decimal value, std::span<const Decimal> others);

// The same from texts, each read with the parser of its band
// (`--encode 4 6.8p 10 100 5`). A failure says which text and why.
struct PageTextFailure {
    std::size_t argument; // 0 the value, 1... the other bands
    std::variant<ParseFailure, EncodeFailure> reason;
};
Expected<BandColours, PageTextFailure> encodePageTexts(
    const PageLayout& page, std::span<const std::string_view> texts);

} // namespace telvino
