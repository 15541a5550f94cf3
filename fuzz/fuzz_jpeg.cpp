// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a picture: the decoder must either give a whole image of the
// promised format and size or say why not, and never crash or exit.
#include "FuzzCheck.h"

#include "JpegDecoder.h"

#include <QImage>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const telvino::JpegDecodeResult result = telvino::decodeJpeg({data, size});
    if (!result.ok()) {
        FUZZ_CHECK(result.image.isNull());
        return 0;
    }
    const QImage& image = result.image;
    FUZZ_CHECK(!image.isNull());
    FUZZ_CHECK(image.format() == QImage::Format_RGB32);
    FUZZ_CHECK(image.width() > 0 && image.height() > 0);
    FUZZ_CHECK(static_cast<unsigned>(image.width()) <= telvino::MaxJpegSide);
    FUZZ_CHECK(static_cast<unsigned>(image.height()) <= telvino::MaxJpegSide);

    // Read every pixel, so that a short or unfilled buffer shows up under
    // AddressSanitizer; RGB32 keeps its alpha byte at 0xff.
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            FUZZ_CHECK(qAlpha(line[x]) == 0xff);
    }
    return 0;
}
