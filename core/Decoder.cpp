// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decoder.h"

#include "ValueTexts.h"

namespace telvino {
namespace {

// The record of the calculation, from the reading: each band's value into
// its field in band order (a band that named no colour leaves its field as
// it is), then the value in the unit of its suffix.
void fillRecord(CalcState& state, const Reading& reading, const ScaledValue& shown)
{
    const PageLayout& page = *reading.page;
    for (std::size_t band = 0; band < page.bands.size(); ++band) {
        const auto field = page.bands[band].field;
        if (!reading.colours[band] || !field)
            continue;
        const Decimal value = reading.bandValues[band];
        const auto digit = static_cast<std::int32_t>(value.digits()); // digits have exponent 0
        switch (*field) {
        case Field::Digit1: state.Digit1 = digit; break;
        case Field::Digit2: state.Digit2 = digit; break;
        case Field::Digit3: state.Digit3 = digit; break;
        case Field::Multiplier: state.Multiplier = value.toDouble(); break;
        case Field::Tolerance: state.Tolerance = value.toDouble(); break;
        case Field::Voltage: state.Voltage = value.toDouble(); break;
        }
    }
    state.Value = shown.value.toDouble();
    state.UnitSuffix = shown.suffix;
}

} // namespace

Calculation calculatePage(FormView& view, CalcState& state, std::string_view decimalSeparator)
{
    state.PageIndex = view.activePageIndex();
    const PageLayout* page = findPage(state.PageIndex);
    if (!page)
        return {CalcOutcome::NoPage, std::nullopt};

    // Only the blank entry stops; "nothing selected" (-1) decodes as a text
    // that matches no colour.
    for (std::size_t band = 0; band < page->bands.size(); ++band)
        if (view.itemIndex(*page, band) == 0)
            return {CalcOutcome::BlankBand, std::nullopt};

    // A text that names no colour of its band's table reads as zero, as it
    // leaves that band's field of the fresh record.
    ChosenColours chosen{};
    for (std::size_t band = 0; band < page->bands.size(); ++band)
        chosen[band] = roleColour(page->bands[band].role, view.displayedText(*page, band));
    Reading reading = readChosenBands(*page, std::span(chosen).first(page->bands.size()));

    fillRecord(state, reading, scaleToUnit(reading.value, page->kind));
    for (std::size_t i = 0; i < page->results.size(); ++i)
        view.setCaption(*page, i, resultText(reading, page->results[i].result, decimalSeparator));

    ResetCalcState(state);
    return {CalcOutcome::Calculated, std::move(reading)};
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

void SelectionView::selectColours(std::int32_t pageIndex, std::span<const Colour> colours)
{
    const PageLayout* layout = findPage(pageIndex);
    std::array<int, MaxBands> indices{};
    for (std::size_t band = 0; band < colours.size() && band < indices.size(); ++band) {
        const auto entry = layout && band < layout->bands.size()
            ? entryOf(layout->bands[band].role, colours[band])
            : std::nullopt;
        indices[band] = entry ? static_cast<int>(*entry) : -1;
    }
    selectIndices(pageIndex, std::span(indices).first(std::min(colours.size(), indices.size())));
}

} // namespace telvino
