// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reading.h"

#include "ExactTables.h"

#include <algorithm>

namespace telvino {

std::optional<Reading> readBands(const PageLayout& page, std::span<const std::string_view> colours)
{
    if (colours.size() != page.bands.size())
        return std::nullopt;
    const auto digits = static_cast<std::size_t>(page.significantDigits);
    std::uint64_t number = 0;
    Decimal multiplier;
    Reading reading;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const BandRole role = page.bands[i].role;
        const auto value = exactValue(role, colours[i]);
        if (!value)
            return std::nullopt;
        if (i < digits) {
            number = number * 10 + value->digits(); // digits are 0 to 9, exponent 0
        } else if (i == digits) {
            multiplier = *value;
        } else if (role == BandRole::WorkingVoltage) {
            reading.voltage = *value;
        } else if (role == BandRole::Digit) {
            reading.temperatureDigit = static_cast<std::int32_t>(value->digits());
        } else {
            reading.tolerance = *value;
        }
    }
    // A few digits times a table factor always fits.
    reading.value = *multiply(Decimal::of(number), multiplier);
    return reading;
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

std::optional<ReversedReading> reversedReading(
    const PageLayout& page, std::span<const std::string_view> colours)
{
    if (page.kind != ComponentKind::Resistor || colours.size() != page.bands.size()
        || colours.size() > MaxBands || !readBands(page, colours))
        return std::nullopt;
    ReversedReading reversed;
    for (auto it = colours.rbegin(); it != colours.rend(); ++it)
        reversed.colours.push(*it);
    const auto reading = readBands(page, reversed.colours.view());
    if (!reading)
        return std::nullopt;
    reversed.reading = *reading;
    reversed.series = seriesOf(reading->value);
    return reversed;
}

double siValue(Decimal value, ComponentKind kind)
{
    if (kind == ComponentKind::Resistor)
        return value.toDouble();
    const auto farads = scaled(value, -12);
    return farads ? farads->toDouble() : 0.0;
}

} // namespace telvino
