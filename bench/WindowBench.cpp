// SPDX-License-Identifier: GPL-3.0-or-later
// What the window costs before it can be shown: decoding the five embedded
// pictures, and building the whole main window. The program decodes the pictures
// once per process, so after the first window the construction figures leave
// the decoding out; the two together are the cost of a window.
// The first window of a process also pays one-off costs (the design font,
// the style, the font database); that one is timed separately and shown in
// the header as first_window_ms.
//   build-dir/bench/window_bench --benchmark_repetitions=5
#include "Artwork.h"
#include "MainWindow.h"
#include "Pictures.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

void BM_DecodeEmbeddedPictures(benchmark::State& state)
{
    for (auto _ : state)
        for (int index = 0; index < telvino::artwork::PictureCount; ++index) {
            QImage image = telvino::pictures::decodeOrWarn(telvino::pictures::embeddedJpeg(index),
                QString::fromLatin1(telvino::artwork::picture(index)->name));
            if (image.isNull())
                state.SkipWithError("an embedded picture did not decode");
            benchmark::DoNotOptimize(image.constBits());
        }
}
BENCHMARK(BM_DecodeEmbeddedPictures)->Unit(benchmark::kMillisecond);

// Construction only; tearing the window down again is not timed.
void BM_ConstructWindow(benchmark::State& state)
{
    std::optional<telvino::MainWindow> window;
    for (auto _ : state) {
        window.emplace();
        benchmark::DoNotOptimize(&*window);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConstructWindow)->Unit(benchmark::kMillisecond);

// Construction plus what the first show adds before anything is on screen:
// polishing every control, the reset of all pages and one full paint.
void BM_ConstructAndPaintWindow(benchmark::State& state)
{
    std::optional<telvino::MainWindow> window;
    for (auto _ : state) {
        window.emplace();
        window->resetPages();
        QPixmap pixmap = window->grab();
        benchmark::DoNotOptimize(pixmap.cacheKey());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConstructAndPaintWindow)->Unit(benchmark::kMillisecond);

double firstWindowMs()
{
    const auto start = std::chrono::steady_clock::now();
    {
        telvino::MainWindow window;
        benchmark::DoNotOptimize(&window);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int main(int argc, char* argv[])
{
    // No display is needed to build and paint the window.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext("first_window_ms", std::to_string(firstWindowMs()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
