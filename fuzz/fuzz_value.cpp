// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the value parser and the encoder with anything a person could type
// or paste, and the reading with any colours, on the window's pages and the
// kinds beside them, and checks what must hold:
// an encoded value decodes to exactly the parsed value (also when picked in
// the drop-downs and calculated as the window does), the nearest values of a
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
    static std::array<std::vector<Decimal>, BandKindCount> all;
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
BandColours completed(const PageLayout& page, BandColours colours)
{
    for (std::size_t band = colours.count; band < page.bands.size(); ++band)
        colours.push(roleColours(page.bands[band].role).front());
    return colours;
}

// The value label, with the colours picked in the drop-downs.
std::string windowValueText(const PageLayout& page, const BandColours& colours, Decimal value)
{
    SelectionView view;
    view.selectColours(page.index, colours.view());
    CalcState state;
    const Calculation calculation = calculatePage(view, state, ".");
    FUZZ_CHECK(calculation.outcome == CalcOutcome::Calculated);
    FUZZ_CHECK(calculation.reading && calculation.reading->value == value);
    return view.captions[0];
}

void checkEncoded(const PageLayout& page, Decimal value, const BandColours& colours)
{
    FUZZ_CHECK(colours.count == valueBandCount(page));
    const auto all = completed(page, colours);
    const auto reading = readBands(page, all.view());
    FUZZ_CHECK(reading && reading->value == value);
    // The label says the value as every other text does.
    std::string expected(resultCaption(Result::Value, page.kind));
    expected += formatValue(value, page.kind, ".");
    if (page.kind == ComponentKind::Resistor && value < Decimal::of(1000))
        expected += ' ';
    FUZZ_CHECK(resultText(*reading, Result::Value, ".") == expected);
    if (page.isWindowPage())
        FUZZ_CHECK(windowValueText(page, all, value) == expected);
    // Black first only when no nonzero first digit could show the value.
    if (colours.colours[0] == Colour::Black && !value.isZero()) {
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
    // Plain notation holds at most 15 integer digits of the value in the
    // unit it is shown in (ohms to megohms, picofarads to farads,
    // microhenries or millihenries).
    const Decimal shown = scaleToUnit(value, kind).value;
    const int magnitude = shown.exponent() + shown.significantDigits() - 1;
    if (magnitude < -3 || magnitude > 14)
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
    case BandRole::InductorTolerance:
        if (const auto t = parseTolerance(text))
            value = *t;
        break;
    case BandRole::TemperatureCoefficient:
        if (const auto c = parseTemperatureCoefficient(text))
            value = *c;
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
    // Any colour on any band, or now and then a text, read as a drop-down's is.
    ChosenColours chosen{};
    for (std::size_t band = 0; band < page.bands.size(); ++band) {
        const BandRole role = page.bands[band].role;
        if (data.ConsumeIntegralInRange(0, 15) == 0) {
            chosen[band] = roleColour(role, data.ConsumeRandomLengthString(12));
        } else {
            const auto colour
                = static_cast<Colour>(data.ConsumeIntegralInRange<std::size_t>(0, ColourCount - 1));
            chosen[band] = roleColour(role, colourName(colour));
            FUZZ_CHECK(chosen[band].has_value() == entryOf(role, colour).has_value());
        }
    }
    // A kind whose last band may be left off is read without it now and then.
    const std::size_t count
        = page.optionalBands > 0 && data.ConsumeBool() ? page.fewestBands() : page.bands.size();
    const Reading read = readChosenBands(page, std::span(chosen).first(count));
    const bool given = std::all_of(chosen.begin(), chosen.begin() + static_cast<long>(count),
        [](auto c) { return c.has_value(); });
    FUZZ_CHECK(read.complete() == given);
    FUZZ_CHECK(read.tolerance.has_value() || !page.impliedTolerance);
    const auto details = readingDetails(read, ",");
    FUZZ_CHECK(read.complete() == !details.empty());
    const auto bands = read.bandColours();
    const auto reading = bands ? readBands(page, bands->view()) : std::nullopt;
    FUZZ_CHECK(reading.has_value() == given);
    if (!reading)
        return;
    FUZZ_CHECK(sameMeaning(*reading, read));
    // Every reading is encodable, and the encoding reads back the same.
    const auto encoded = encodeValue(page, reading->value);
    FUZZ_CHECK(encoded.has_value());
    checkEncoded(page, reading->value, *encoded);
    if (const auto range = toleranceRange(*reading))
        FUZZ_CHECK(range->low <= reading->value && reading->value <= range->high);
    if (const auto reversed = reversedReading(*reading)) {
        const auto back = reversedReading(reversed->reading);
        FUZZ_CHECK(back && sameMeaning(back->reading, *reading));
        FUZZ_CHECK(back->reading.colours == reading->colours);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const PageLayout& page
        = *BandKinds[data.ConsumeIntegralInRange<std::size_t>(0, BandKindCount - 1)];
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
                    head.push(encoded->colours[i]);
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
