// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decoder.h"

#include "FormatNumber.h"

#include <charconv>

namespace telvino {
namespace {

void store(CalcState& state, const BandLayout& band, std::string_view text)
{
    if (band.role == BandRole::Digit) {
        if (const auto digit = lookupDigit(text)) {
            switch (band.field) {
            case Field::Digit1: state.Digit1 = *digit; break;
            case Field::Digit2: state.Digit2 = *digit; break;
            case Field::Digit3: state.Digit3 = *digit; break;
            default: break;
            }
        }
        return;
    }
    if (const auto factor = lookupFactor(band.role, text)) {
        switch (band.field) {
        case Field::Multiplier: state.Multiplier = *factor; break;
        case Field::Tolerance: state.Tolerance = *factor; break;
        case Field::Voltage: state.Voltage = *factor; break;
        default: break;
        }
    }
}

// The digits read as one decimal numeral, leading zeros allowed.
double significantNumber(const CalcState& state, int digits)
{
    const std::int64_t number = std::int64_t{10} * state.Digit1 + state.Digit2;
    return static_cast<double>(digits == 3 ? 10 * number + state.Digit3 : number);
}

// Divides once at most; both bounds are inclusive.
void scaleToUnit(CalcState& state, ComponentKind kind)
{
    const bool resistor = kind == ComponentKind::Resistor;
    state.UnitSuffix = resistor ? " " : "pF";
    if (state.Value >= 1000000.0) {
        state.Value /= 1000000.0;
        state.UnitSuffix = resistor ? "M" : "uF";
    } else if (state.Value >= 1000.0) {
        state.Value /= 1000.0;
        state.UnitSuffix = resistor ? "K" : "nF";
    }
}

std::string resultText(
    const CalcState& state, Result result, ComponentKind kind, std::string_view separator)
{
    const std::string_view caption = resultCaption(result, kind);
    std::string text;
    text.reserve(caption.size() + 32); // room for any number and suffix: one allocation
    text += caption;
    switch (result) {
    case Result::Value:
        appendNumber(text, state.Value, separator);
        text += state.UnitSuffix;
        break;
    case Result::Tolerance: appendNumber(text, state.Tolerance, separator); break;
    case Result::Voltage: appendNumber(text, state.Voltage, separator); break;
    case Result::TemperatureCoefficient: {
        char digits[16];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, state.Digit3).ptr);
        break;
    }
    }
    return text;
}

} // namespace

CalcOutcome calculate(FormView& view, CalcState& state, std::string_view decimalSeparator)
{
    state.PageIndex = view.activePageIndex();
    const PageLayout* page = findPage(state.PageIndex);
    if (!page)
        return CalcOutcome::NoPage;

    // Only the blank entry stops; "nothing selected" (-1) decodes as a text
    // that matches no colour.
    for (std::size_t band = 0; band < page->bands.size(); ++band)
        if (view.itemIndex(*page, band) == 0)
            return CalcOutcome::BlankBand;

    for (std::size_t band = 0; band < page->bands.size(); ++band)
        store(state, page->bands[band], view.displayedText(*page, band));

    state.Value = significantNumber(state, page->significantDigits) * state.Multiplier;
    scaleToUnit(state, page->kind);

    for (std::size_t i = 0; i < page->results.size(); ++i)
        view.setCaption(
            *page, i, resultText(state, page->results[i].result, page->kind, decimalSeparator));

    ResetCalcState(state);
    return CalcOutcome::Calculated;
}

int SelectionView::itemIndex(const PageLayout&, std::size_t band) const
{
    return band < bands.size() ? bands[band].index : -1;
}

std::string SelectionView::displayedText(const PageLayout&, std::size_t band) const
{
    return band < bands.size() ? bands[band].text : std::string();
}

void SelectionView::setCaption(const PageLayout&, std::size_t result, std::string_view text)
{
    if (result < captions.size())
        captions[result] = text;
}

void SelectionView::selectIndices(std::int32_t pageIndex, std::span<const int> indices)
{
    page = pageIndex;
    bands = {};
    const PageLayout* layout = findPage(pageIndex);
    for (std::size_t band = 0; band < indices.size() && band < bands.size(); ++band) {
        const int index = indices[band];
        const auto text = layout && band < layout->bands.size() && index >= 0
            ? itemText(layout->bands[band].role, layout->kind, static_cast<std::size_t>(index))
            : std::nullopt;
        bands[band] = text ? Band{index, std::string(*text)} : Band{-1, {}};
    }
}

} // namespace telvino
