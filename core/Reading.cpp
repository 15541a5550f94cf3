// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reading.h"

#include "ExactTables.h"

#include <algorithm>

namespace telvino {
namespace {

// Without a tolerance band (a three-band resistor) nothing marks one end,
// so a reading from the other end is no warning anyone can act on.
bool hasToleranceBand(const PageLayout& page)
{
    for (std::size_t band = 0; band < page.bands.size(); ++band)
        if (bandMeaning(page, band) == BandMeaning::Tolerance)
            return true;
    return false;
}

} // namespace

bool Reading::complete() const
{
    // Only the first bandCount entries count; the rest of the array is unused. With no bands, as
    // for a printed code, the test is true of an empty range, so the reading is complete.
    return std::all_of(colours.begin(), colours.begin() + static_cast<long>(bandCount),
        [](std::optional<Colour> colour) { return colour.has_value(); });
}

std::optional<BandColours> Reading::bandColours() const
{
    // The loop below dereferences each colour, so an incomplete reading has to leave here.
    if (!complete())
        return std::nullopt;
    BandColours bands;
    for (std::size_t band = 0; band < bandCount; ++band)
        bands.push(*colours[band]);
    return bands;
}

Reading readChosenBands(const PageLayout& page, std::span<const std::optional<Colour>> colours)
{
    const auto digits = static_cast<std::size_t>(page.significantDigits);
    Reading reading;
    reading.page = &page;
    reading.component = page.kind;
    // Too few colours select the full band count, so the missing ones count as bands without a
    // colour; colours beyond the page's bands are ignored.
    reading.bandCount = colours.size() >= page.fewestBands()
        ? std::min(colours.size(), page.bands.size())
        : page.bands.size();
    std::uint64_t number = 0;
    Decimal multiplier;
    for (std::size_t band = 0; band < reading.bandCount; ++band) {
        const BandRole role = page.bands[band].role;
        const auto colour = band < colours.size() ? colours[band] : std::nullopt;
        // A colour its band's table does not offer is treated like no colour: it is not stored,
        // which makes complete() false, and readBands relies on that to refuse it.
        const auto value = colour ? exactValue(role, *colour) : std::nullopt;
        if (value)
            reading.colours[band] = colour;
        const Decimal bandValue = value.value_or(Decimal());
        reading.bandValues[band] = bandValue;
        // Position decides first, then role: the leading bands build the number, the next is the
        // multiplier, and a Digit after that is the temperature digit. Digits 4 and 7 with factor
        // 100 give 47, then 4700.
        if (band < digits)
            number = number * 10 + bandValue.digits(); // digits are 0 to 9, exponent 0
        else if (band == digits)
            multiplier = bandValue;
        else if (role == BandRole::WorkingVoltage)
            reading.voltage = bandValue;
        else if (role == BandRole::Digit)
            reading.temperatureDigit = static_cast<std::int32_t>(bandValue.digits());
        else if (role == BandRole::TemperatureCoefficient)
            reading.temperatureCoefficient = bandValue;
        else
            reading.tolerance = bandValue;
    }
    // A tolerance band without a colour has already set zero here, so the implied tolerance
    // applies only when no tolerance was read from a band.
    if (!reading.tolerance)
        reading.tolerance = page.impliedTolerance;
    // A few digits times a table factor always fits.
    reading.value = *multiply(Decimal::of(number), multiplier);
    return reading;
}

std::optional<Reading> readBands(const PageLayout& page, std::span<const Colour> colours)
{
    if (colours.size() < page.fewestBands() || colours.size() > page.bands.size())
        return std::nullopt;
    BandColours bands;
    for (const Colour colour : colours)
        bands.push(colour);
    const ChosenColours chosen = bands.chosen();
    // Cut to the colours given; a last band that was left off would otherwise count as a band
    // without a colour and make the reading incomplete.
    Reading reading = readChosenBands(page, std::span(chosen).first(colours.size()));
    if (!reading.complete())
        return std::nullopt;
    return reading;
}

bool sameMeaning(const Reading& a, const Reading& b)
{
    // Page, scheme and colours are left out on purpose. Tolerances compare by form, so ±5 % and
    // ±0.5 pF on 10 pF differ although their ranges agree.
    return a.kind() == b.kind() && a.value == b.value && a.tolerance == b.tolerance
        && a.absoluteTolerance == b.absoluteTolerance
        && a.asymmetricTolerance == b.asymmetricTolerance && a.voltage == b.voltage
        && a.temperatureDigit == b.temperatureDigit
        && a.temperatureCoefficient == b.temperatureCoefficient && a.dielectric == b.dielectric
        && a.note == b.note;
}

std::optional<ValueRange> toleranceRange(const Reading& reading)
{
    // The amounts below and above the value.
    std::optional<Decimal> below;
    std::optional<Decimal> above;
    // Multiplies before shifting two places, so the amount stays exact: 5 % of 4700 is 23500, then
    // 235, for a range of 4465 to 4935.
    const auto percentOf = [&](Decimal percent) {
        const auto product = multiply(reading.value, percent);
        return product ? scaled(*product, -2) : std::nullopt;
    };
    if (reading.tolerance) {
        below = above = percentOf(*reading.tolerance);
    } else if (reading.absoluteTolerance) {
        below = above = reading.absoluteTolerance;
    } else if (reading.asymmetricTolerance) {
        below = percentOf(reading.asymmetricTolerance->minus);
        above = percentOf(reading.asymmetricTolerance->plus);
    } else {
        return std::nullopt;
    }
    // Either amount is empty when its arithmetic did not fit; there is then no range rather than a
    // partial one.
    if (!below || !above)
        return std::nullopt;
    const auto high = add(reading.value, *above);
    if (!high)
        return std::nullopt;
    const auto low = subtract(reading.value, *below);
    return ValueRange{low.value_or(Decimal()), *high};
}

std::optional<ReversedReading> reversedReading(const Reading& reading)
{
    const auto colours = reading.bandColours();
    // The page is tested before it is dereferenced: a printed code has none, yet passes as
    // complete with an empty list of colours.
    if (!reading.page || reading.kind() != ComponentKind::Resistor || !colours
        || !hasToleranceBand(*reading.page))
        return std::nullopt;
    BandColours backwards;
    for (auto it = colours->view().rbegin(); it != colours->view().rend(); ++it)
        backwards.push(*it);
    // The same page decodes the reversed colours, so its tables decide validity. Brown, black,
    // black, red, brown is 10 kΩ; from the other end it is 120 Ω, also with a brown tolerance
    // band.
    auto reversed = readBands(*reading.page, backwards.view());
    if (!reversed)
        return std::nullopt;
    // Worked out before the reading is moved into the result.
    const SeriesSet series = seriesOf(reversed->value);
    return ReversedReading{std::move(*reversed), series};
}

double siValue(Decimal value, ComponentKind kind)
{
    int power = 0;
    switch (kind) {
    case ComponentKind::Resistor: return value.toDouble();
    case ComponentKind::Capacitor: power = -12; break;
    case ComponentKind::Inductor: power = -6; break;
    }
    // The power of ten is applied in decimal and the result converted once, so only that
    // conversion rounds. A value that cannot be scaled gives 0.0.
    const auto si = scaled(value, power);
    return si ? si->toDouble() : 0.0;
}

} // namespace telvino
