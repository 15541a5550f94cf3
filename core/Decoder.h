// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalcState.h"
#include "PageLayouts.h"
#include "Reading.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace telvino {

// What the calculation needs of a window: the active page, each band
// drop-down's selected index and displayed text, and result label captions.
// Bands and labels are addressed by their position in the page's layout.
class FormView {
public:
    virtual ~FormView() = default;
    virtual std::int32_t activePageIndex() const = 0;
    virtual int itemIndex(const PageLayout& page, std::size_t band) const = 0;
    virtual std::string displayedText(const PageLayout& page, std::size_t band) const = 0;
    virtual void setCaption(const PageLayout& page, std::size_t result, std::string_view text) = 0;
};

enum class CalcOutcome {
    Calculated, // every result label was written and the state reset
    NoPage,     // no page is active; only PageIndex was written
    BlankBand,  // a band is still on its blank entry; only PageIndex was written
};

struct Calculation {
    CalcOutcome outcome = CalcOutcome::NoPage;
    // What the page's bands said, when calculated: what its result labels
    // now show, and what everything else said about the result is written from.
    std::optional<Reading> reading;
};

// The "Hesapla" command: read the active page's bands once into a Reading,
// fill `state` from it, write the page's result texts from it, then reset.
Calculation calculatePage(FormView& view, CalcState& state, std::string_view decimalSeparator);

// A FormView over plain data: one page's selections and its captions.
// Used wherever there is no window (benchmarks, tests, fuzzers).
class SelectionView final : public FormView {
public:
    struct Band {
        int index = 0;
        std::string text;
    };

    std::int32_t page = 0;
    std::array<Band, MaxBands> bands{};
    std::array<std::string, MaxResults> captions{};

    std::int32_t activePageIndex() const override { return page; }
    int itemIndex(const PageLayout&, std::size_t band) const override;
    std::string displayedText(const PageLayout&, std::size_t band) const override;
    void setCaption(const PageLayout&, std::size_t result, std::string_view text) override;

    // Selects entry `index` of each band's drop-down as the window would
    // offer it; an index outside the list selects nothing (-1, empty text).
    void selectIndices(std::int32_t pageIndex, std::span<const int> indices);
    // Selects each band's entry of `colours`, as a person picking them
    // would; a colour the band does not offer selects nothing.
    void selectColours(std::int32_t pageIndex, std::span<const Colour> colours);
};

} // namespace telvino
