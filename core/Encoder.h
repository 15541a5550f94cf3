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

// A colour per band of a page, band 1 first, or none where a band has no
// colour (yet, or of its table).
using ChosenColours = std::array<std::optional<Colour>, MaxBands>;

// The colours of some of a page's bands, from the first band on.
struct BandColours {
    std::array<Colour, MaxBands> colours{};
    std::size_t count = 0;

    std::span<const Colour> view() const { return {colours.data(), count}; }
    void push(Colour colour) { colours[count++] = colour; }
    ChosenColours chosen() const
    {
        ChosenColours bands{};
        for (std::size_t band = 0; band < count && band < bands.size(); ++band)
            bands[band] = colours[band];
        return bands;
    }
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

// The window's pages of that kind whose bands show `value`, in page order:
// where a reading of another marking (a printed code, another kind) can be
// set up on a page.
std::vector<std::int32_t> pagesShowing(Decimal value, ComponentKind kind);

// The colour that stands for `value` in `role`: a tolerance in percent, a
// voltage in volts, a digit for the temperature coefficient.
Expected<Colour, EncodeFailure> encodeBand(BandRole role, Decimal value);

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
