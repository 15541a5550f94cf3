// SPDX-License-Identifier: GPL-3.0-or-later
#include "Encoder.h"

#include "ExactTables.h"

namespace telvino {
namespace {

// The argument number counts from 0 for the page's value, with the bands after it from 1.
// Neighbours and a wider page are not set here; encodeOnPage adds them to the failure it gets
// back.
EncodeFailure failureOf(EncodeError error, std::size_t argument, BandRole role, Decimal value)
{
    EncodeFailure failure;
    failure.error = error;
    failure.argument = argument;
    failure.role = role;
    failure.value = value;
    return failure;
}

// The multiplier band directly follows the digit bands, so with two significant digits it is
// bands[2].
BandRole multiplierRole(const PageLayout& page)
{
    return page.bands[static_cast<std::size_t>(page.significantDigits)].role;
}

// The digit table's colours by digit.
constexpr auto DigitColourOf = [] {
    // Placing each colour by its entry's value keeps the lookup right whatever the row order of
    // DigitColours, as long as its values stay 0 to 9 without gaps.
    std::array<Colour, DigitColours.size()> byDigit{};
    for (const auto& entry : DigitColours)
        byDigit[static_cast<std::size_t>(entry.value)] = entry.colour;
    return byDigit;
}();

// Digits are taken off the low end and written from the last band backwards, so a short number
// gets leading blacks: 5 over two digits is black, green. The number must be below 10^digits, or
// its upper digits are silently lost.
BandColours coloursOf(std::uint64_t number, int digits, Colour multiplier)
{
    BandColours colours;
    colours.count = static_cast<std::size_t>(digits);
    for (int i = digits - 1; i >= 0; --i, number /= 10)
        colours.colours[static_cast<std::size_t>(i)] = DigitColourOf[number % 10];
    colours.push(multiplier);
    return colours;
}

// The multiplier a zero is shown with: black, the factor one.
Colour zeroMultiplier(BandRole role)
{
    // Falling back to the smallest factor needs a table with at least one entry.
    const auto multipliers = exactTableAscending(role);
    for (const auto& entry : multipliers)
        if (entry.value == Decimal::of(1))
            return entry.colour;
    return multipliers.front().colour;
}

// value / multiplier when it is a whole number of at most `digits` digits.
std::optional<std::uint64_t> digitsFor(
    Decimal value, int significant, Decimal multiplier, int digits)
{
    // Every table factor is a power of ten, and there the quotient is a
    // shift of the digits; the (slow) division is kept for any other.
    if (multiplier.digits() == 1) {
        // Normalised digits have no trailing zero, so a negative shift means the quotient is not
        // whole. For 4700 (47E2) over 100 (1E2) the shift is 0 and the result 47; over 10 it is 1,
        // and 470 needs three digits. The length check also keeps the product below 10^digits.
        const std::int64_t shift = std::int64_t{value.exponent()} - multiplier.exponent();
        if (shift < 0 || significant + shift > digits)
            return std::nullopt;
        return value.digits() * powerOfTen(static_cast<int>(shift));
    }
    const auto quotient = divide(value, multiplier);
    if (quotient && quotient->exact && quotient->floor < powerOfTen(digits))
        return quotient->floor;
    return std::nullopt;
}

Expected<BandColours, EncodeFailure> encodeOnPage(
    const PageLayout& page, Decimal value, bool lookForWiderPage)
{
    const BandRole role = multiplierRole(page);
    const int digits = page.significantDigits;
    if (value.isZero())
        return coloursOf(0, digits, zeroMultiplier(role));

    const std::uint64_t limit = powerOfTen(digits); // the numbers the digits show are below it
    const auto multipliers = exactTableAscending(role);
    const int significant = value.significantDigits();
    // Ascending factors make the smallest one that fits win, which fills the digit bands: 1000 on
    // a two-digit page becomes 10 × 100, not 01 × 1000.
    for (const auto& multiplier : multipliers)
        if (const auto number = digitsFor(value, significant, multiplier.value, digits))
            return coloursOf(*number, digits, multiplier.colour);

    // The neighbours each multiplier offers: the largest number of the
    // digits below the value and the smallest above it. Zero is not offered,
    // since it is never what a person looking for a value wants.
    EncodeFailure failure = failureOf(EncodeError::TooManyDigits, 0, role, value);
    // An empty candidate, from a product that fits no Decimal, leaves the best one so far in
    // place.
    const auto consider
        = [](std::optional<Decimal>& best, std::optional<Decimal> candidate, bool keepLarger) {
              if (candidate && (!best || (keepLarger ? *candidate > *best : *candidate < *best)))
                  best = candidate;
          };
    for (const auto& multiplier : multipliers) {
        // The floor never stands for the value itself: it is below it, or,
        // for an exact quotient, at least the limit (one under the limit
        // would have been encoded above).
        const auto quotient = divide(value, multiplier.value);
        // No quotient means it reached 2^64, as the factors are nonzero, so the largest showable
        // number stands in. For 4750 on two digits, factor 100 offers 47, hence 4700, while factor
        // 10 is capped at 99 and offers only 990.
        const std::uint64_t below = quotient ? std::min(quotient->floor, limit - 1) : limit - 1;
        if (below > 0)
            consider(failure.below, multiply(Decimal::of(below), multiplier.value), true);
        // A next number equal to the limit is left to the next larger factor: 99.5 gets no
        // neighbour from 99 + 1 at factor 1, but factor 10 offers 10 × 10 = 100.
        if (quotient && !quotient->exact && quotient->floor + 1 < limit)
            consider(
                failure.above, multiply(Decimal::of(quotient->floor + 1), multiplier.value), false);
    }

    // Without a lower neighbour, every factor's floor was zero, so the value lies under the
    // smallest step. When both neighbours exist, the error stays TooManyDigits.
    if (!failure.below)
        failure.error = EncodeError::BelowRange;
    else if (!failure.above)
        failure.error = EncodeError::AboveRange;
    if (lookForWiderPage) {
        for (const auto& other : PageLayouts) {
            // Passing false stops the inner call from searching pages again, so the recursion is
            // one level deep. The first match in PageLayouts order is reported.
            if (other.kind == page.kind && other.significantDigits > digits
                && encodeOnPage(other, value, false)) {
                failure.widerPage = other.index;
                break;
            }
        }
    }
    return failure;
}

Expected<Decimal, ParseFailure> parseBandText(BandRole role, std::string_view text)
{
    switch (role) {
    case BandRole::ResistorTolerance:
    case BandRole::CapacitorTolerance:
    case BandRole::InductorTolerance: return parseTolerance(text);
    case BandRole::WorkingVoltage: return parseVoltage(text);
    case BandRole::TemperatureCoefficient: return parseTemperatureCoefficient(text);
    case BandRole::Digit: {
        // The digit becomes a Decimal so that encodeBand can compare it like any other band value.
        const auto digit = parseTemperatureDigit(text);
        if (!digit)
            return digit.error();
        return Decimal::of(static_cast<std::uint64_t>(*digit));
    }
    case BandRole::ResistorMultiplier:
    case BandRole::CapacitorMultiplier:
    case BandRole::InductorMultiplier: break;
    }
    return parseTolerance(text); // no page has a multiplier after its value bands
}

} // namespace

// This is also the index of the first band after the value: 3 on a two-digit page.
std::size_t valueBandCount(const PageLayout& page)
{
    return static_cast<std::size_t>(page.significantDigits) + 1;
}

Expected<BandColours, EncodeFailure> encodeValue(const PageLayout& page, Decimal value)
{
    return encodeOnPage(page, value, true);
}

std::vector<std::int32_t> pagesShowing(Decimal value, ComponentKind kind)
{
    std::vector<std::int32_t> pages;
    for (const PageLayout& page : PageLayouts)
        if (page.kind == kind && encodeOnPage(page, value, false))
            pages.push_back(page.index);
    return pages;
}

// Equality is exact, with no rounding to a nearby entry; it can be plain comparison because
// Decimals are normalised.
Expected<Colour, EncodeFailure> encodeBand(BandRole role, Decimal value)
{
    for (const auto& entry : exactTable(role))
        if (entry.value == value)
            return entry.colour;
    return failureOf(EncodeError::NotInTable, 0, role, value);
}

std::vector<Decimal> bandValues(BandRole role)
{
    std::vector<Decimal> values;
    // Comparing with the last value alone removes duplicates only because the table is ascending.
    for (const auto& entry : exactTableAscending(role))
        if (values.empty() || values.back() != entry.value)
            values.push_back(entry.value);
    return values;
}

Expected<BandColours, EncodeFailure> encodePage(
    const PageLayout& page, Decimal value, std::span<const Decimal> others)
{
    const std::size_t first = valueBandCount(page);
    // Checked first, since the loop below indexes bands by position. The argument named is the
    // first surplus one: with room for two, it is 3. Fewer values than bands are accepted, and the
    // result then has fewer colours.
    if (others.size() > page.bands.size() - first)
        return failureOf(EncodeError::TooManyValues, page.bands.size() - first + 1, {}, {});
    auto colours = encodeValue(page, value);
    if (!colours)
        return colours;
    for (std::size_t i = 0; i < others.size(); ++i) {
        const auto colour = encodeBand(page.bands[first + i].role, others[i]);
        if (!colour) {
            auto failure = colour.error();
            // encodeBand reports argument 0, which here would point at the page's value.
            failure.argument = i + 1;
            return failure;
        }
        colours->push(*colour);
    }
    return colours;
}

Expected<BandColours, PageTextFailure> encodePageTexts(
    const PageLayout& page, std::span<const std::string_view> texts)
{
    // This must precede the subtraction below, which would wrap around on an empty list.
    if (texts.empty())
        return PageTextFailure{0, ParseFailure{ParseError::Empty, Quantity::Value, {}}};
    const std::size_t first = valueBandCount(page);
    const std::size_t others = texts.size() - 1;
    // encodePage checks this too, but the parsing loop already indexes bands and the fixed-size
    // array.
    if (others > page.bands.size() - first)
        return PageTextFailure{page.bands.size() - first + 1,
            failureOf(EncodeError::TooManyValues, page.bands.size() - first + 1, {}, {})};

    const auto value = parseValue(texts[0], page.kind);
    if (!value)
        return PageTextFailure{0, value.error()};
    // All texts are parsed before anything is encoded, so an unreadable later text is reported
    // ahead of a value the page cannot show.
    std::array<Decimal, MaxBands> values{};
    for (std::size_t i = 0; i < others; ++i) {
        const auto parsed = parseBandText(page.bands[first + i].role, texts[i + 1]);
        if (!parsed)
            return PageTextFailure{i + 1, parsed.error()};
        values[i] = *parsed;
    }
    auto colours = encodePage(page, *value, std::span(values.data(), others));
    // encodePage numbers its arguments as the texts are numbered, so the position carries over
    // unchanged.
    if (!colours)
        return PageTextFailure{colours.error().argument, colours.error()};
    return *colours;
}

} // namespace telvino
