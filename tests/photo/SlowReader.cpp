// SPDX-License-Identifier: GPL-3.0-or-later
// A reader module for tests only, never installed: the real reader's
// entry points with every reading held at its start and at its end, so that
// a window test sees a reading that takes a while on any machine. It asks
// the caller's progress hook all along whether to go on, as the reader does
// between its stages, so a reading it holds can still be stopped.
//
// TELVINO_SLOW_READING_MS is the hold at the start (3000 ms by default: well
// past the window's delay before it shows the progress). The hold at the end
// keeps the last progress showing for a second, or, when
// TELVINO_SLOW_READING_RELEASE names a file, until that file exists (at most
// a minute): a screen-reader test lets the reading end once it has heard the
// progress, which a busy screen reader may read seconds after it changed.
#include "Decode.h"
#include "Pipeline.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using namespace telvino::photo;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds EndHold{1000};
constexpr milliseconds LongestEndHold{60'000};
constexpr milliseconds Poll{20};

milliseconds startHold()
{
    const char* text = std::getenv("TELVINO_SLOW_READING_MS");
    return milliseconds(text && *text ? std::atol(text) : 3000);
}

const char* releaseFile()
{
    const char* path = std::getenv("TELVINO_SLOW_READING_RELEASE");
    return path && *path ? path : nullptr;
}

// Asks `progress` every Poll until `length` has passed or `released` says
// so; false once it says stop.
template <typename Released>
bool hold(const ProgressHook& progress, Stage stage, double fraction, milliseconds length,
    Released released)
{
    const auto end = Clock::now() + length;
    while (true) {
        if (progress && !progress(stage, fraction))
            return false;
        if (Clock::now() >= end || released())
            return true;
        std::this_thread::sleep_for(Poll);
    }
}

Outcome cancelled()
{
    Decline decline;
    decline.reason = Failure::Cancelled;
    return decline;
}

template <typename Read>
Outcome slowly(const ProgressHook& progress, Read read)
{
    if (!hold(progress, Stage::Decoding, 0.0, startHold(), [] { return false; }))
        return cancelled();
    Stage lastStage = Stage::Decoding;
    double lastFraction = 0.0;
    const ProgressHook passOn = [&](Stage stage, double fraction) {
        lastStage = stage;
        lastFraction = fraction;
        return !progress || progress(stage, fraction);
    };
    Outcome outcome = read(passOn);
    const char* release = releaseFile();
    const bool held = release
        ? hold(progress, lastStage, lastFraction, LongestEndHold,
            [release] { return std::filesystem::exists(release); })
        : hold(progress, lastStage, lastFraction, EndHold, [] { return false; });
    if (!held)
        return cancelled();
    return outcome;
}

Outcome slowFile(const char* path, const ProgressHook& progress)
{
    return slowly(progress, [&](const ProgressHook& hook) { return readFile(path, hook); });
}

Outcome slowBytes(std::span<const std::uint8_t> data, const ProgressHook& progress)
{
    return slowly(progress, [&](const ProgressHook& hook) { return readBytes(data, hook); });
}

Outcome slowPixels(const RgbImage& image, const ProgressHook& progress)
{
    return slowly(progress, [&](const ProgressHook& hook) { return readPixels(image, hook); });
}

telvino::Expected<RgbImage, Decline> decode(std::span<const std::uint8_t> data)
{
    return decodeImage(data);
}

constexpr ReaderApi Api{ReaderApiVersion, slowFile, slowBytes, slowPixels, decode};

} // namespace

extern "C" __attribute__((visibility("default"))) const telvino::photo::ReaderApi*
telvino_photo_reader()
{
    return &Api;
}
