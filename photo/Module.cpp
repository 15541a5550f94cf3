// SPDX-License-Identifier: GPL-3.0-or-later
// The one symbol the loader resolves: the reader's entry points.
#include "Decode.h"
#include "Pipeline.h"

namespace {

telvino::Expected<telvino::photo::RgbImage, telvino::photo::Decline> decode(
    std::span<const std::uint8_t> data)
{
    return telvino::photo::decodeImage(data);
}

constexpr telvino::photo::ReaderApi Api{
    telvino::photo::ReaderApiVersion,
    telvino::photo::readFile,
    telvino::photo::readBytes,
    telvino::photo::readPixels,
    decode,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const telvino::photo::ReaderApi*
telvino_photo_reader()
{
    return &Api;
}
