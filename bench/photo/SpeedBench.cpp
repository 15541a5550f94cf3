// SPDX-License-Identifier: GPL-3.0-or-later
// The reader on 2-megapixel photos (1732 × 1155, JPEG as a phone writes
// it), with and without decoding. Run it on one core:
//   taskset -c 1 build-dir/bench/photo_bench --benchmark_repetitions=5
#include "Decode.h"
#include "Pipeline.h"
#include "SynthPhoto.h"

#include <benchmark/benchmark.h>

using namespace telvino;

namespace {

// One photo in both forms the benchmarks need: the encoded bytes, and the pixels decoded from
// those same bytes, so timings with and without decoding cover the same pictures.
struct Sample {
    std::vector<std::uint8_t> file;
    photo::RgbImage pixels;
};

const std::vector<Sample>& samples()
{
    // Built on the first call and then shared. Each benchmark calls samples() ahead of its timing
    // loop, which keeps generating and decoding the set out of the measured time.
    static const std::vector<Sample> all = [] {
        std::vector<Sample> out;
        for (std::uint64_t seed : {31, 32, 33, 34, 35, 36, 37, 38}) {
            synth::Overrides o;
            o.width = 1732;
            o.height = 1155;
            o.framing = synth::Framing::Scene;
            o.fileType = synth::FileType::Jpeg;
            const synth::Photo p = synth::generate(seed, o);
            Sample s;
            s.file.assign(p.bytes.begin(), p.bytes.end());
            s.pixels = *photo::decodeImage(s.file);
            out.push_back(std::move(s));
        }
        return out;
    }();
    return all;
}

void readingWithDecoding(benchmark::State& state)
{
    const auto& all = samples();
    std::size_t i = 0;
    for (auto _ : state) {
        // Cycles through the eight photos, iteration 8 returning to index 0, so the reported time
        // is a mean over differing pictures.
        auto outcome = photo::readBytes(all[i++ % all.size()].file, {});
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(readingWithDecoding)->Unit(benchmark::kMillisecond);

void readingDecodedPixels(benchmark::State& state)
{
    const auto& all = samples();
    std::size_t i = 0;
    for (auto _ : state) {
        // Starts from pixels that samples() decoded beforehand, so no JPEG work is timed here.
        auto outcome = photo::readPixels(all[i++ % all.size()].pixels, {});
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(readingDecodedPixels)->Unit(benchmark::kMillisecond);

void decodingOnly(benchmark::State& state)
{
    const auto& all = samples();
    std::size_t i = 0;
    for (auto _ : state) {
        auto image = photo::decodeImage(all[i++ % all.size()].file);
        // Keeps the compiler from dropping a decode whose result is otherwise unused.
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(decodingOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
