// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reading.h"

#include "ExactTables.h"

#include <algorithm>

namespace telvino {

bool Reading::complete() const
{
    return std::all_of(colours.begin(), colours.begin() + static_cast<long>(page->bands.size()),
        [](std::optional<Colour> colour) { return colour.has_value(); });
}

std::optional<BandColours> Reading::bandColours() const
{
    if (!complete())
        return std::nullopt;
    BandColours bands;
    for (std::size_t band = 0; band < page->bands.size(); ++band)
        bands.push(*colours[band]);
    return bands;
}

Reading readChosenBands(const PageLayout& page, std::span<const std::optional<Colour>> colours)
{
    const auto digits = static_cast<std::size_t>(page.significantDigits);
    Reading reading;
    reading.page = &page;
    std::uint64_t number = 0;
    Decimal multiplier;
    for (std::size_t band = 0; band < page.bands.size(); ++band) {
        const BandRole role = page.bands[band].role;
        const auto colour = band < colours.size() ? colours[band] : std::nullopt;
        const auto value = colour ? exactValue(role, *colour) : std::nullopt;
        if (value)
            reading.colours[band] = colour;
        const Decimal bandValue = value.value_or(Decimal());
        reading.bandValues[band] = bandValue;
        if (band < digits)
            number = number * 10 + bandValue.digits(); // digits are 0 to 9, exponent 0
        else if (band == digits)
            multiplier = bandValue;
        else if (role == BandRole::WorkingVoltage)
            reading.voltage = bandValue;
        else if (role == BandRole::Digit)
            reading.temperatureDigit = static_cast<std::int32_t>(bandValue.digits());
        else
            reading.tolerance = bandValue;
    }
    // A few digits times a table factor always fits.
    reading.value = *multiply(Decimal::of(number), multiplier);
    return reading;
}

std::optional<Reading> readBands(const PageLayout& page, std::span<const Colour> colours)
{
    if (colours.size() != page.bands.size())
        return std::nullopt;
    BandColours bands;
    for (const Colour colour : colours)
        bands.push(colour);
    const ChosenColours chosen = bands.chosen();
    Reading reading = readChosenBands(page, std::span(chosen).first(page.bands.size()));
    if (!reading.complete())
        return std::nullopt;
    return reading;
}

bool sameMeaning(const Reading& a, const Reading& b)
{
    return a.value == b.value && a.tolerance == b.tolerance && a.voltage == b.voltage
        && a.temperatureDigit == b.temperatureDigit;
}

std::optional<ValueRange> toleranceRange(const Reading& reading)
{
    if (!reading.tolerance)
        return std::nullopt;
    const auto product = multiply(reading.value, *reading.tolerance);
    const auto delta = product ? scaled(*product, -2) : std::nullopt; // percent
    if (!delta)
        return std::nullopt;
    const auto high = add(reading.value, *delta);
    if (!high)
        return std::nullopt;
    const auto low = subtract(reading.value, *delta);
    return ValueRange{low.value_or(Decimal()), *high};
}

std::optional<ReversedReading> reversedReading(const Reading& reading)
{
    const auto colours = reading.bandColours();
    if (reading.kind() != ComponentKind::Resistor || !colours)
        return std::nullopt;
    BandColours backwards;
    for (auto it = colours->view().rbegin(); it != colours->view().rend(); ++it)
        backwards.push(*it);
    auto reversed = readBands(*reading.page, backwards.view());
    if (!reversed)
        return std::nullopt;
    const SeriesSet series = seriesOf(reversed->value);
    return ReversedReading{std::move(*reversed), series};
}

double siValue(Decimal value, ComponentKind kind)
{
    if (kind == ComponentKind::Resistor)
        return value.toDouble();
    const auto farads = scaled(value, -12);
    return farads ? farads->toDouble() : 0.0;
}

} // namespace telvino
