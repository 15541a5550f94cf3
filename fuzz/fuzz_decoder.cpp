// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the calculation with whatever a window could report, and more:
// any page index, any selected index per band (blank, none, in and out of
// the list), texts that match the index, another table, or nothing at all,
// any earlier record, and any decimal separator.
#include "FuzzCheck.h"

#include "CalcState.h"
#include "ColourTables.h"
#include "Decoder.h"
#include "PageLayouts.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

using namespace telvino;

namespace {

// Stands in for the window: the getters hand back whatever the input picked, and captions are
// recorded instead of shown. Each call also checks its arguments, so a calculation that passes the
// layout of another page, or a band or result beyond the layout, fails at the call itself.
class FuzzView final : public FormView {
public:
    std::int32_t page = 0;
    std::array<int, MaxBands> indices{};
    std::array<std::string, MaxBands> texts{};
    // Result index and text in the order of the calls; the order is checked too, so entries must
    // not be sorted or merged.
    std::vector<std::pair<std::size_t, std::string>> writes;

    std::int32_t activePageIndex() const override { return page; }

    int itemIndex(const PageLayout& layout, std::size_t band) const override
    {
        FUZZ_CHECK(layout.index == page);
        FUZZ_CHECK(band < layout.bands.size());
        return indices[band];
    }

    std::string displayedText(const PageLayout& layout, std::size_t band) const override
    {
        FUZZ_CHECK(layout.index == page);
        FUZZ_CHECK(band < layout.bands.size());
        return texts[band];
    }

    void setCaption(const PageLayout& layout, std::size_t result, std::string_view text) override
    {
        FUZZ_CHECK(layout.index == page);
        FUZZ_CHECK(result < layout.results.size());
        // Copied, since the view passed in need not outlive the call.
        writes.emplace_back(result, std::string(text));
    }
};

// Bit for bit, so that a NaN left in an earlier record compares equal to itself.
bool same(const CalcState& a, const CalcState& b)
{
    // Comparing bits also tells 0.0 from -0.0, which == would not.
    const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    return a.PageIndex == b.PageIndex && a.Digit1 == b.Digit1 && a.Digit2 == b.Digit2
        && a.Digit3 == b.Digit3 && bits(a.Tolerance) == bits(b.Tolerance)
        && bits(a.Multiplier) == bits(b.Multiplier) && bits(a.Value) == bits(b.Value)
        && bits(a.Voltage) == bits(b.Voltage) && a.UnitSuffix == b.UnitSuffix;
}

// Five of the eight cases give a page in range; the others try -1, the first index past the end,
// and any 32-bit number, which may by chance be a valid page.
std::int32_t pickPage(FuzzedDataProvider& data)
{
    switch (data.ConsumeIntegralInRange(0, 7)) {
    case 5: return -1; // no active page
    case 6: return static_cast<std::int32_t>(PageCount);
    case 7: return data.ConsumeIntegral<std::int32_t>();
    default: return data.ConsumeIntegralInRange<std::int32_t>(0, PageCount - 1);
    }
}

// Sets the index and text of one band together. The page may be null and the band may lie beyond
// the layout; role and kind then fall back to a resistor digit, so the slot is still filled. The
// band must be below MaxBands.
void pickBand(FuzzedDataProvider& data, const PageLayout* page, std::size_t band, FuzzView& view)
{
    const BandRole role
        = page && band < page->bands.size() ? page->bands[band].role : BandRole::Digit;
    const ComponentKind kind = page ? page->kind : ComponentKind::Resistor;
    // Entry 0 is the blank one, so colours run from 1 to count - 1. A role needs at least two
    // entries, because ConsumeIntegralInRange aborts when its minimum exceeds its maximum.
    const int count = static_cast<int>(itemCount(role));
    int& index = view.indices[band];
    std::string& text = view.texts[band];
    switch (data.ConsumeIntegralInRange(0, 5)) {
    case 0: // an entry of the list, as a window shows it
        index = data.ConsumeIntegralInRange(1, count - 1);
        text = *itemText(role, kind, static_cast<std::size_t>(index));
        break;
    case 1: // the blank entry
        index = 0;
        text = blankEntry(kind);
        break;
    case 2: // nothing selected
        index = -1;
        text.clear();
        break;
    case 3: // a colour of another table under a valid index
        index = data.ConsumeIntegralInRange(1, count - 1);
        text = ColourNames[data.ConsumeIntegralInRange<std::size_t>(0, ColourNames.size() - 1)];
        break;
    case 4: // any index, any text
        // This can also yield 0, which the entry point counts as blank whatever the text says, as
        // it looks at the index alone.
        index = data.ConsumeIntegral<int>();
        text = data.ConsumeRandomLengthString(32);
        break;
    default: // a valid index with a text that belongs to none
        index = data.ConsumeIntegralInRange(1, count - 1);
        text = data.ConsumeRandomLengthString(32);
        break;
    }
}

CalcState pickEarlierState(FuzzedDataProvider& data)
{
    CalcState state;
    switch (data.ConsumeIntegralInRange(0, 2)) {
    case 0: break;                        // as at program start
    case 1: ResetCalcState(state); break; // between two calculations
    default:                              // anything at all, to show nothing breaks on it
        state.PageIndex = data.ConsumeIntegral<std::int32_t>();
        state.Digit1 = data.ConsumeIntegral<std::int32_t>();
        state.Digit2 = data.ConsumeIntegral<std::int32_t>();
        state.Digit3 = data.ConsumeIntegral<std::int32_t>();
        // Any 64 bits make a double, so infinities, NaNs and denormals turn up here as well.
        state.Tolerance = std::bit_cast<double>(data.ConsumeIntegral<std::uint64_t>());
        state.Multiplier = std::bit_cast<double>(data.ConsumeIntegral<std::uint64_t>());
        state.Value = std::bit_cast<double>(data.ConsumeIntegral<std::uint64_t>());
        state.Voltage = std::bit_cast<double>(data.ConsumeIntegral<std::uint64_t>());
        state.UnitSuffix = data.ConsumeRandomLengthString(8);
        break;
    }
    return state;
}

// Accepts one leading minus and then at least one digit: "-75" and "0" pass, while "", "-", "+5",
// "--5" and "7.5" do not.
bool isDecimalInteger(std::string_view text)
{
    if (text.starts_with('-'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Strips the caption from the front and judges what is left, which must not be empty. For a
// tolerance or a voltage that is the whole check.
void checkCaption(const PageLayout& page, const ResultLayout& result, std::string_view text)
{
    const std::string_view caption = resultCaption(result.result, page.kind);
    FUZZ_CHECK(text.starts_with(caption));
    const std::string_view rest = text.substr(caption.size());
    FUZZ_CHECK(!rest.empty());
    switch (result.result) {
    case Result::Value: {
        const bool resistor = page.kind == ComponentKind::Resistor;
        // A resistor value without K or M ends in a space, so the space counts as a suffix of its
        // own.
        const std::array<std::string_view, 3> suffixes = resistor
            ? std::array<std::string_view, 3>{" ", "K", "M"}
            : std::array<std::string_view, 3>{"pF", "nF", "uF"};
        bool suffixed = false;
        // The strict size comparison demands something before the suffix: "10pF" passes, "pF"
        // alone does not.
        for (const auto suffix : suffixes)
            suffixed = suffixed || (rest.size() > suffix.size() && rest.ends_with(suffix));
        FUZZ_CHECK(suffixed);
        break;
    }
    case Result::TemperatureCoefficient: FUZZ_CHECK(isDecimalInteger(rest)); break;
    case Result::Tolerance:
    case Result::Voltage: break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    // Once the bytes run out, each ranged draw gives its minimum. An empty input therefore means
    // page 0, entry 1 on each band, the record as at program start and an empty separator.
    FuzzedDataProvider data(bytes, size);
    FuzzView view;
    view.page = pickPage(data);
    const PageLayout* page = findPage(view.page);
    for (std::size_t band = 0; band < MaxBands; ++band)
        pickBand(data, page, band, view);
    CalcState state = pickEarlierState(data);
    const std::string separator = data.ConsumeRandomLengthString(16);

    // Taken before the call, which changes the state. The page index is set here because the
    // calculation stores it even when it stops early.
    CalcState untouched = state;
    untouched.PageIndex = view.page;
    const CalcOutcome outcome = calculatePage(view, state, separator).outcome;

    if (!page) {
        FUZZ_CHECK(outcome == CalcOutcome::NoPage);
        FUZZ_CHECK(view.writes.empty());
        FUZZ_CHECK(same(state, untouched));
        return 0;
    }

    bool blank = false;
    // Bands beyond this page's layout don't count, even at index 0. Nor does -1: nothing selected
    // is not blank, and the calculation must go on.
    for (std::size_t band = 0; band < page->bands.size(); ++band)
        blank = blank || view.indices[band] == 0;
    if (blank) {
        // The silent stop: nothing written, only the page index stored.
        FUZZ_CHECK(outcome == CalcOutcome::BlankBand);
        FUZZ_CHECK(view.writes.empty());
        FUZZ_CHECK(same(state, untouched));
        return 0;
    }

    FUZZ_CHECK(outcome == CalcOutcome::Calculated);
    // Checked before the loop, which uses the same index for the page's results and would run past
    // them if there were more writes.
    FUZZ_CHECK(view.writes.size() == page->results.size());
    for (std::size_t i = 0; i < view.writes.size(); ++i) {
        FUZZ_CHECK(view.writes[i].first == i); // layout order, each label once
        checkCaption(*page, page->results[i], view.writes[i].second);
    }
    // Whatever the earlier record held, a finished calculation must leave it as a reset does,
    // apart from the page index. A digit or unit left over from before or from this run fails
    // here.
    CalcState reset;
    ResetCalcState(reset);
    reset.PageIndex = view.page;
    FUZZ_CHECK(same(state, reset));
    return 0;
}
