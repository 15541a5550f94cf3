// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one "Hesapla", of the number formatting behind every result, of
// turning a typed value into colours, and of reading a printed code every
// way it can be read.
//   build-dir/bench/core_bench --benchmark_repetitions=5
#include "CalcState.h"
#include "ColourTables.h"
#include "Decoder.h"
#include "Encoder.h"
#include "FormatNumber.h"
#include "PageLayouts.h"
#include "PrintedCodes.h"
#include "StandardSeries.h"
#include "ValueParser.h"
#include "ValueTexts.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace telvino;

namespace {

constexpr std::size_t SelectionsPerPage = 64;

// A typical selection of each page, every band on a colour; the value goes
// through the unit scaling and every number has a fractional part or not
// as real parts do.
const std::vector<int>& typicalSelection(std::int32_t pageIndex)
{
    static const std::vector<int> selections[PageCount] = {
        {5, 8, 3, 7},       // Sarı Mor Kırmızı Altın: 4.7K, 5 %
        {4, 4, 1, 2, 7},    // Turuncu Turuncu Siyah Kahverengi Altın: 3.3K, 5 %
        {2, 1, 4, 2},       // Kahverengi Siyah Turuncu Kırmızı: 10nF, 250 V
        {5, 8, 4, 4, 4},    // Sarı Mor Turuncu Yeşil Mavi: 47nF, 630 V, 5 %
        {2, 1, 4, 5, 3, 3}, // ... Beyaz Sarı Kırmızı: 10nF, 400 V, 10 %, 2
    };
    return selections[pageIndex];
}

// Decode, value, scaling and every result text of the page, as the button
// does on a window whose drop-downs are already set.
void BM_Calculate(benchmark::State& bench)
{
    const auto pageIndex = static_cast<std::int32_t>(bench.range(0));
    SelectionView view;
    view.selectIndices(pageIndex, typicalSelection(pageIndex));
    CalcState state;
    CalcState check;
    if (calculatePage(view, check, ",").outcome != CalcOutcome::Calculated)
        bench.SkipWithError("the typical selection is incomplete");
    for (auto _ : bench) {
        benchmark::DoNotOptimize(calculatePage(view, state, ",").outcome);
        benchmark::DoNotOptimize(view.captions.data());
    }
    bench.SetLabel(std::string(findPage(pageIndex)->tabCaption) + ": " + view.captions[0]);
}
BENCHMARK(BM_Calculate)->DenseRange(0, PageCount - 1);

// Random complete selections (none on the blank entry), each turned into
// the view's texts before the calculation, as the command line does.
void BM_SelectAndCalculate(benchmark::State& bench)
{
    const auto pageIndex = static_cast<std::int32_t>(bench.range(0));
    const PageLayout& page = *findPage(pageIndex);
    std::mt19937 random(99);
    std::vector<std::vector<int>> choices(SelectionsPerPage);
    for (auto& indices : choices)
        for (const auto& band : page.bands)
            indices.push_back(std::uniform_int_distribution<int>(
                1, static_cast<int>(itemCount(band.role)) - 1)(random));
    SelectionView view;
    CalcState state;
    std::size_t next = 0;
    for (auto _ : bench) {
        view.selectIndices(pageIndex, choices[next++ % choices.size()]);
        benchmark::DoNotOptimize(calculatePage(view, state, ",").outcome);
        benchmark::DoNotOptimize(view.captions.data());
    }
    bench.SetLabel(std::string(page.tabCaption));
}
BENCHMARK(BM_SelectAndCalculate)->DenseRange(0, PageCount - 1);

// Every number the window can show: each scaled value of each page (0.01 to
// 9990), the tolerances and the voltages.
std::vector<double> windowNumbers()
{
    std::vector<double> numbers;
    const auto scaled = [](double value) {
        return value >= 1e6 ? value / 1e6 : value >= 1e3 ? value / 1e3 : value;
    };
    for (int number = 0; number < 1000; ++number) {
        for (const auto& m : ResistorMultipliers)
            numbers.push_back(scaled(number * m.value));
        if (number < 100)
            for (const auto& m : CapacitorMultipliers)
                numbers.push_back(scaled(number * m.value));
    }
    for (const auto& t : ResistorTolerances)
        numbers.push_back(t.value);
    for (const auto& v : WorkingVoltages)
        numbers.push_back(v.value);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
    return numbers;
}

// Doubles with full 53-bit mantissas over the window's range and a little
// beyond, where all fifteen digits are significant.
std::vector<double> randomNumbers()
{
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> exponent(-3.0, 5.0);
    std::vector<double> numbers(4096);
    for (auto& n : numbers)
        n = std::pow(10.0, exponent(random));
    return numbers;
}

const std::vector<double>& numberSet(std::int64_t which)
{
    static const std::vector<double> window = windowNumbers();
    static const std::vector<double> random = randomNumbers();
    return which == 0 ? window : random;
}

const char* setName(std::int64_t which)
{
    return which == 0 ? "window values" : "random doubles";
}

constexpr std::string_view Separator = ",";

void BM_FormatNumber(benchmark::State& bench)
{
    const auto& numbers = numberSet(bench.range(0));
    std::string out;
    std::size_t next = 0;
    for (auto _ : bench) {
        out.clear();
        appendNumber(out, numbers[next++ % numbers.size()], Separator);
        benchmark::DoNotOptimize(out.data());
    }
    bench.SetLabel(setName(bench.range(0)));
}
BENCHMARK(BM_FormatNumber)->Arg(0)->Arg(1);

// What the runtime offers: "%.15g", then the '.' swapped for the separator.
void appendWithSnprintf(std::string& out, double value, std::string_view separator)
{
    char buffer[40];
    const int length = std::snprintf(buffer, sizeof buffer, "%.15g", value);
    const char* dot
        = static_cast<const char*>(std::memchr(buffer, '.', static_cast<std::size_t>(length)));
    if (!dot) {
        out.append(buffer, static_cast<std::size_t>(length));
        return;
    }
    const auto before = static_cast<std::size_t>(dot - buffer);
    out.append(buffer, before);
    out += separator;
    out.append(dot + 1, static_cast<std::size_t>(length) - before - 1);
}

void BM_SnprintfAndSwap(benchmark::State& bench)
{
    const auto& numbers = numberSet(bench.range(0));
    std::string out;
    std::size_t next = 0;
    for (auto _ : bench) {
        out.clear();
        appendWithSnprintf(out, numbers[next++ % numbers.size()], Separator);
        benchmark::DoNotOptimize(out.data());
    }
    bench.SetLabel(setName(bench.range(0)));
}
BENCHMARK(BM_SnprintfAndSwap)->Arg(0)->Arg(1);

// Returning a fresh string each time, as a caller without a buffer would.
void BM_FormatNumberReturning(benchmark::State& bench)
{
    const auto& numbers = numberSet(bench.range(0));
    std::size_t next = 0;
    for (auto _ : bench)
        benchmark::DoNotOptimize(FormatNumber(numbers[next++ % numbers.size()], Separator));
    bench.SetLabel(setName(bench.range(0)));
}
BENCHMARK(BM_FormatNumberReturning)->Arg(0)->Arg(1);

void BM_SnprintfAndSwapReturning(benchmark::State& bench)
{
    const auto& numbers = numberSet(bench.range(0));
    std::size_t next = 0;
    for (auto _ : bench) {
        std::string out;
        appendWithSnprintf(out, numbers[next++ % numbers.size()], Separator);
        benchmark::DoNotOptimize(out);
    }
    bench.SetLabel(setName(bench.range(0)));
}
BENCHMARK(BM_SnprintfAndSwapReturning)->Arg(0)->Arg(1);

// Values as people type them into the value dialog, each with its page;
// a few cannot be shown and take the failure path with its nearest values.
struct TypedValue {
    std::int32_t page;
    std::string_view text;
};

constexpr TypedValue TypedValues[] = {
    {0, "4k7"},
    {0, "4,7 k\u2126"},
    {0, "0.1k"},
    {0, "4.71k"}, // three digits: the failure with its nearest values
    {1, "4.71k"},
    {1, "R47"},
    {0, "1M2"},
    {2, "100nF"},
    {3, "2.2 \u00B5F"},
    {4, "6.8p"},
    {2, "4n7"},
    {3, "470"},
};

// What the dialog does on every keystroke: read the text, find the colours
// (or why there are none), and look the value up in the series.
void BM_ParseEncodeSeries(benchmark::State& bench)
{
    std::size_t next = 0;
    for (auto _ : bench) {
        const TypedValue& typed = TypedValues[next++ % std::size(TypedValues)];
        const PageLayout& page = PageLayouts[static_cast<std::size_t>(typed.page)];
        const auto value = parseValue(typed.text, page.kind);
        if (value) {
            benchmark::DoNotOptimize(encodeValue(page, *value));
            benchmark::DoNotOptimize(seriesOf(*value));
        }
    }
    bench.SetLabel("typical texts, all pages");
}
BENCHMARK(BM_ParseEncodeSeries);

void BM_ParseValue(benchmark::State& bench)
{
    std::size_t next = 0;
    for (auto _ : bench) {
        const TypedValue& typed = TypedValues[next++ % std::size(TypedValues)];
        benchmark::DoNotOptimize(
            parseValue(typed.text, PageLayouts[static_cast<std::size_t>(typed.page)].kind));
    }
}
BENCHMARK(BM_ParseValue);

void BM_EncodeValue(benchmark::State& bench)
{
    std::vector<std::pair<const PageLayout*, Decimal>> values;
    for (const auto& typed : TypedValues) {
        const PageLayout& page = PageLayouts[static_cast<std::size_t>(typed.page)];
        values.emplace_back(&page, *parseValue(typed.text, page.kind));
    }
    std::size_t next = 0;
    for (auto _ : bench) {
        const auto& [page, value] = values[next++ % values.size()];
        benchmark::DoNotOptimize(encodeValue(*page, value));
    }
}
BENCHMARK(BM_EncodeValue);

// Printed codes as people type them into the window's field, from those
// one scheme reads to those read three ways (4R7) or split at a voltage
// (104K 2A, 104J100V).
constexpr std::string_view PrintedCodeTexts[] = {"472", "4701", "4R7", "47R", "01C", "4K7J",
    "104K 2A", "2A104K", "104J100V", "4n7", "X7R", "C0G"};

// What the field does on every keystroke: every reading of the text.
void BM_ReadCode(benchmark::State& bench)
{
    std::size_t next = 0;
    for (auto _ : bench)
        benchmark::DoNotOptimize(readCode(PrintedCodeTexts[next++ % std::size(PrintedCodeTexts)]));
    bench.SetLabel("typical codes, every reading");
}
BENCHMARK(BM_ReadCode);

// Each text alone, so that the dearest shows.
void BM_ReadCodeEach(benchmark::State& bench)
{
    const std::string_view text = PrintedCodeTexts[static_cast<std::size_t>(bench.range(0))];
    for (auto _ : bench)
        benchmark::DoNotOptimize(readCode(text));
    bench.SetLabel(std::string(text) + ": "
        + std::to_string(readCode(text) ? readCode(text)->size() : 0) + " readings");
}
BENCHMARK(BM_ReadCodeEach)->DenseRange(0, std::size(PrintedCodeTexts) - 1);

// The readings and their lines, as the window's list shows them.
void BM_ReadCodeLines(benchmark::State& bench)
{
    std::size_t next = 0;
    for (auto _ : bench) {
        const auto readings = readCode(PrintedCodeTexts[next++ % std::size(PrintedCodeTexts)]);
        if (readings)
            benchmark::DoNotOptimize(codeReadingLines(*readings, ","));
    }
}
BENCHMARK(BM_ReadCodeLines);

// The codes of a typed value, as "Değerden renkler" lists them.
void BM_CodesForValue(benchmark::State& bench)
{
    std::vector<std::pair<ComponentKind, Decimal>> values;
    for (const auto& typed : TypedValues) {
        const PageLayout& page = PageLayouts[static_cast<std::size_t>(typed.page)];
        values.emplace_back(page.kind, *parseValue(typed.text, page.kind));
    }
    std::size_t next = 0;
    for (auto _ : bench) {
        const auto& [kind, value] = values[next++ % values.size()];
        benchmark::DoNotOptimize(codesForValue(value, kind));
    }
}
BENCHMARK(BM_CodesForValue);

} // namespace

BENCHMARK_MAIN();
