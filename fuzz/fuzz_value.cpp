// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the value parser and the encoder with anything a person could type
// or paste, and the reading with any colours, and checks what must hold:
// an encoded value decodes to exactly the parsed value (through the exact
// reading and through the window's own decoder), the nearest values of a
// failure bracket the value, are the nearest the page shows, and are
// themselves encodable; a formatted value reads back as itself.
#include "FuzzCheck.h"

#include "CalcState.h"
#include "ColourTables.h"
#include "Decoder.h"
#include "Encoder.h"
#include "ExactTables.h"
#include "PageLayouts.h"
#include "Reading.h"
#include "StandardSeries.h"
#include "ValueParser.h"
#include "ValueTexts.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace telvino;

namespace {

// Every nonzero value a page shows, sorted; small enough to list (at most
// 999 numbers times 10 multipliers).
const std::vector<Decimal>& showable(const PageLayout& page)
{
    static std::array<std::vector<Decimal>, PageCount> all;
    auto& values = all[static_cast<std::size_t>(page.index)];
    if (values.empty()) {
        const std::uint64_t limit = page.significantDigits == 3 ? 1000 : 100;
        const BandRole role = page.bands[static_cast<std::size_t>(page.significantDigits)].role;
        for (std::uint64_t n = 1; n < limit; ++n)
            for (const auto& m : exactTable(role))
                values.push_back(*multiply(Decimal::of(n), m.value));
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
    }
    return values;
}

// The colours with the bands after them set to their first colour, so the
// decoder sees a complete selection.
std::vector<std::string_view> completed(const PageLayout& page, const BandColours& colours)
{
    std::vector<std::string_view> all(colours.view().begin(), colours.view().end());
    for (std::size_t band = all.size(); band < page.bands.size(); ++band)
        all.push_back(roleColours(page.bands[band].role).front());
    return all;
}

std::string decoderValueText(const PageLayout& page, const std::vector<std::string_view>& colours)
{
    std::vector<int> indices;
    for (std::size_t band = 0; band < page.bands.size(); ++band) {
        const auto names = roleColours(page.bands[band].role);
        const auto it = std::find(names.begin(), names.end(), colours[band]);
        FUZZ_CHECK(it != names.end());
        indices.push_back(static_cast<int>(it - names.begin()) + 1);
    }
    SelectionView view;
    view.selectIndices(page.index, indices);
    CalcState state;
    FUZZ_CHECK(calculate(view, state, ".") == CalcOutcome::Calculated);
    return view.captions[0];
}

void checkEncoded(const PageLayout& page, Decimal value, const BandColours& colours)
{
    FUZZ_CHECK(colours.count == valueBandCount(page));
    const auto all = completed(page, colours);
    const auto reading = readBands(page, all);
    FUZZ_CHECK(reading && reading->value == value);
    // The window's decoder writes the same value label.
    std::string expected(resultCaption(Result::Value, page.kind));
    expected += formatValue(value, page.kind, ".");
    if (page.kind == ComponentKind::Resistor && value < Decimal::of(1000))
        expected += ' ';
    FUZZ_CHECK(decoderValueText(page, all) == expected);
    // Black first only when no nonzero first digit could show the value.
    if (colours.names[0] == colour::Black && !value.isZero()) {
        const BandRole role = page.bands[static_cast<std::size_t>(page.significantDigits)].role;
        const std::uint64_t lowest = page.significantDigits == 3 ? 100 : 10;
        for (const auto& m : exactTable(role)) {
            const auto q = divide(value, m.value);
            FUZZ_CHECK(!(q && q->exact && q->floor >= lowest && q->floor < lowest * 10));
        }
    }
}

void checkFailure(const PageLayout& page, Decimal value, const EncodeFailure& failure)
{
    FUZZ_CHECK(!value.isZero());
    FUZZ_CHECK(failure.value == value);
    FUZZ_CHECK(failure.argument == 0);
    const auto& values = showable(page);
    const auto at = std::lower_bound(values.begin(), values.end(), value);
    FUZZ_CHECK(at == values.end() || *at != value); // it really is not shown
    const std::optional<Decimal> below
        = at == values.begin() ? std::nullopt : std::optional<Decimal>(*(at - 1));
    const std::optional<Decimal> above
        = at == values.end() ? std::nullopt : std::optional<Decimal>(*at);
    FUZZ_CHECK(failure.below == below);
    FUZZ_CHECK(failure.above == above);
    for (const auto& nearest : {failure.below, failure.above})
        if (nearest)
            FUZZ_CHECK(encodeValue(page, *nearest).has_value());
    FUZZ_CHECK((failure.error == EncodeError::BelowRange) == !below);
    FUZZ_CHECK((failure.error == EncodeError::AboveRange) == (below && !above));
    if (failure.widerPage) {
        const PageLayout* wider = findPage(*failure.widerPage);
        FUZZ_CHECK(wider && wider->kind == page.kind);
        FUZZ_CHECK(encodeValue(*wider, value).has_value());
    }
    FUZZ_CHECK(!encodeMessage(failure, page, ",").empty());
}

void checkSeries(Decimal value)
{
    const SeriesSet set = seriesOf(value);
    for (const Series series : AllSeries) {
        const auto nearest = nearestInSeries(series, value);
        if (value.isZero()) {
            FUZZ_CHECK(!nearest && set.empty());
            continue;
        }
        if (!nearest) { // only at the very ends of a Decimal's exponent range
            FUZZ_CHECK(value.exponent() > 999'999'000 || value.exponent() < -999'999'000);
            continue;
        }
        FUZZ_CHECK((*nearest == value) == set.contains(series));
    }
}

// A value FormatNumber writes in plain notation with all its digits reads
// back as itself.
void checkFormatRoundTrip(Decimal value, ComponentKind kind)
{
    if (value.significantDigits() > 15 || value.isZero())
        return;
    const int magnitude = value.exponent() + value.significantDigits() - 1;
    if (magnitude < -3 || magnitude > 20)
        return;
    for (const std::string_view separator : {".", ","}) {
        const std::string text = formatValue(value, kind, separator);
        const auto parsed = parseValue(text, kind);
        FUZZ_CHECK(parsed && *parsed == value);
    }
}

void valueText(const PageLayout& page, const std::string& text)
{
    const auto parsed = parseValue(text, page.kind);
    if (!parsed) {
        FUZZ_CHECK(text.find(parsed.error().part) != std::string::npos);
        FUZZ_CHECK(!parseMessage(parsed.error(), page.kind).empty());
        return;
    }
    const Decimal value = *parsed;
    FUZZ_CHECK(siValue(value, page.kind) >= 0);
    checkSeries(value);
    checkFormatRoundTrip(value, page.kind);
    const auto encoded = encodeValue(page, value);
    if (encoded)
        checkEncoded(page, value, *encoded);
    else
        checkFailure(page, value, encoded.error());
}

void bandText(const PageLayout& page, std::size_t band, const std::string& text)
{
    const BandRole role = page.bands[band].role;
    std::optional<Decimal> value;
    switch (role) {
    case BandRole::ResistorTolerance:
    case BandRole::CapacitorTolerance:
        if (const auto t = parseTolerance(text))
            value = *t;
        break;
    case BandRole::WorkingVoltage:
        if (const auto v = parseVoltage(text))
            value = *v;
        break;
    default:
        if (const auto d = parseTemperatureDigit(text)) {
            FUZZ_CHECK(*d >= 0 && *d <= 9);
            value = Decimal::of(static_cast<std::uint64_t>(*d));
        }
        break;
    }
    if (!value)
        return;
    const auto colour = encodeBand(role, *value);
    if (colour) {
        FUZZ_CHECK(exactValue(role, *colour) == *value);
        return;
    }
    const auto values = bandValues(role);
    FUZZ_CHECK(std::find(values.begin(), values.end(), *value) == values.end());
    FUZZ_CHECK(!encodeMessage(colour.error(), page, ".").empty());
}

void colours(const PageLayout& page, FuzzedDataProvider& data)
{
    std::vector<std::string_view> names;
    std::vector<std::string> odd; // keeps the views of arbitrary texts alive
    odd.reserve(page.bands.size());
    for (std::size_t band = 0; band < page.bands.size(); ++band) {
        if (data.ConsumeIntegralInRange(0, 15) == 0) {
            odd.push_back(data.ConsumeRandomLengthString(12));
            names.push_back(odd.back());
        } else {
            names.push_back(
                ColourNames[data.ConsumeIntegralInRange<std::size_t>(0, ColourNames.size() - 1)]);
        }
    }
    const auto reading = readBands(page, names);
    const auto details = readingDetails(page, names, ",");
    FUZZ_CHECK(reading.has_value() == !details.empty());
    if (!reading)
        return;
    // Every reading is encodable, and the encoding reads back the same.
    const auto encoded = encodeValue(page, reading->value);
    FUZZ_CHECK(encoded.has_value());
    checkEncoded(page, reading->value, *encoded);
    if (const auto range = toleranceRange(*reading))
        FUZZ_CHECK(range->low <= reading->value && reading->value <= range->high);
    if (const auto reversed = reversedReading(page, names)) {
        const auto back = reversedReading(page, reversed->colours.view());
        FUZZ_CHECK(back && back->reading == *reading);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const PageLayout& page
        = PageLayouts[data.ConsumeIntegralInRange<std::size_t>(0, PageCount - 1)];
    switch (data.ConsumeIntegralInRange(0, 3)) {
    case 0: valueText(page, data.ConsumeRemainingBytesAsString()); break;
    case 1: {
        const std::size_t first = valueBandCount(page);
        if (first < page.bands.size()) {
            const auto band
                = data.ConsumeIntegralInRange<std::size_t>(first, page.bands.size() - 1);
            bandText(page, band, data.ConsumeRemainingBytesAsString());
        }
        break;
    }
    case 2: colours(page, data); break;
    default: {
        // A whole page as the command line gives it: value and other bands.
        std::vector<std::string> texts;
        while (data.remaining_bytes() > 0 && texts.size() < MaxBands)
            texts.push_back(data.ConsumeRandomLengthString(24));
        const std::vector<std::string_view> views(texts.begin(), texts.end());
        const auto encoded = encodePageTexts(page, views);
        if (encoded) {
            FUZZ_CHECK(encoded->count == valueBandCount(page) + texts.size() - 1);
            const auto value = parseValue(texts[0], page.kind);
            FUZZ_CHECK(value.has_value());
            checkEncoded(page, *value, [&] {
                BandColours head;
                for (std::size_t i = 0; i < valueBandCount(page); ++i)
                    head.push(encoded->names[i]);
                return head;
            }());
        } else {
            FUZZ_CHECK(encoded.error().argument <= texts.size());
            FUZZ_CHECK(!pageTextMessage(encoded.error(), page, ".").empty());
        }
        break;
    }
    }
    return 0;
}
