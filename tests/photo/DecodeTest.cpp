// SPDX-License-Identifier: GPL-3.0-or-later
// What the reader's decoders make of every kind of bad or unusual file: a
// typed failure, never a crash, an exit or a half picture; and the PNG and
// JPEG kinds a photo may come in, as the same 8-bit RGB.
#include "Decode.h"
#include "PhotoTestSupport.h"
#include "Pipeline.h"

#include "RowName.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using namespace telvino;
using namespace telvino::photo;
using namespace telvino::phototest;

namespace {

using rows::PrintTo;

struct BadInput {
    const char* name;
    Bytes (*make)();
    Failure expected;
};

Bytes truncatedJpeg()
{
    Bytes b = jpegOf(patternImage(64, 48), 90);
    b.resize(b.size() * 2 / 3);
    return b;
}

Bytes jpegWithoutEnd()
{
    Bytes b = jpegOf(patternImage(64, 48), 90);
    b.resize(b.size() - 2); // no end-of-image marker
    return b;
}

Bytes truncatedPng()
{
    Bytes b = pngOf(patternImage(64, 48));
    b.resize(b.size() / 2);
    return b;
}

Bytes pngSignatureOnly()
{
    Bytes b = pngOf(patternImage(8, 8));
    b.resize(5);
    return b;
}

Bytes corruptPngData()
{
    Bytes b = pngOf(patternImage(64, 48));
    // Inside the first IDAT's compressed data, CRC left as it was.
    const std::size_t idat = findChunk(b, "IDAT");
    for (std::size_t i = idat + 8; i < idat + 20 && i < b.size(); ++i)
        b[i] ^= 0x5A;
    return b;
}

Bytes corruptJpegHeader()
{
    Bytes b = jpegOf(patternImage(64, 48), 90);
    b[2] = 0xFF;
    b[3] = 0x01; // a marker that may not stand there
    return b;
}

Bytes hugeJpeg()
{
    return jpegWithSize(jpegOf(patternImage(16, 16), 90), 60000, 60000);
}

Bytes hugePng()
{
    return pngWithSize(pngOf(patternImage(16, 16)), 10000, 5001); // 50.01 megapixels
}

Bytes text()
{
    const std::string t = "Kahverengi Siyah Kırmızı Altın\n";
    return Bytes(t.begin(), t.end());
}

Bytes cmykJpeg()
{
    return cmykJpegOf(16, 16);
}

Bytes empty()
{
    return {};
}

const BadInput badInputs[] = {
    {"empty", empty, Failure::Empty},
    {"text", text, Failure::NotAnImage},
    {"jpeg_cut_in_the_middle", truncatedJpeg, Failure::Truncated},
    {"jpeg_without_end_marker", jpegWithoutEnd, Failure::Truncated},
    {"jpeg_bad_marker", corruptJpegHeader, Failure::Corrupt},
    {"jpeg_60000_square", hugeJpeg, Failure::TooLarge},
    {"jpeg_cmyk", cmykJpeg, Failure::Unsupported},
    {"png_cut_in_the_middle", truncatedPng, Failure::Truncated},
    {"png_signature_cut", pngSignatureOnly, Failure::Truncated},
    {"png_damaged_data", corruptPngData, Failure::Corrupt},
    {"png_past_50_megapixels", hugePng, Failure::TooLarge},
};

class BadInputTest : public ::testing::TestWithParam<BadInput> { };

TEST_P(BadInputTest, fails_with_its_reason_and_no_pixels)
{
    const Bytes bytes = GetParam().make();
    const auto decoded = decodeImage(bytes);
    ASSERT_FALSE(decoded.has_value());
    EXPECT_EQ(decoded.error().reason, GetParam().expected);
    EXPECT_TRUE(isBadInput(decoded.error().reason));
}

TEST_P(BadInputTest, reading_gives_the_same_reason)
{
    const Bytes bytes = GetParam().make();
    const Outcome outcome = readBytes(bytes, {});
    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error().reason, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, BadInputTest, ::testing::ValuesIn(badInputs), RowName());

TEST(DecodeTest, limit_is_checked_before_allocating)
{
    // 7071 × 7071 is just under 50 megapixels, one more column over: the
    // header alone decides, so the huge image is never allocated (the file
    // holds no pixels for it, so the smaller one fails on its data).
    const Bytes small = pngOf(patternImage(16, 16));
    EXPECT_NE(decodeImage(pngWithSize(small, 7071, 7071)).error().reason, Failure::TooLarge);
    EXPECT_EQ(decodeImage(pngWithSize(small, 7072, 7071)).error().reason, Failure::TooLarge);
}

// PNG kinds a photo may come in: every one gives the same 8-bit RGB.
struct PngKind {
    const char* name;
    QImage::Format format;
};

const PngKind pngKinds[] = {
    {"rgb_8_bit", QImage::Format_RGB888},
    {"rgba_8_bit", QImage::Format_ARGB32},
    {"rgb_16_bit", QImage::Format_RGBX64},
    {"rgba_16_bit", QImage::Format_RGBA64},
    {"grey_8_bit", QImage::Format_Grayscale8},
    {"grey_16_bit", QImage::Format_Grayscale16},
    {"palette", QImage::Format_Indexed8},
};

class PngKindTest : public ::testing::TestWithParam<PngKind> { };

TEST_P(PngKindTest, decodes_to_the_same_rgb)
{
    const QImage source = patternImage(40, 30);
    const QImage converted = source.convertToFormat(GetParam().format);
    const auto decoded = decodeImage(pngOf(converted));
    ASSERT_TRUE(decoded.has_value()) << decoded.error().detail;
    ASSERT_EQ(decoded->width, 40);
    ASSERT_EQ(decoded->height, 30);
    const QImage expected = converted.convertToFormat(QImage::Format_RGB888);
    int worst = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40 * 3; ++x)
            worst = std::max(worst,
                std::abs(int(decoded->pixels[std::size_t(y * 40 * 3 + x)])
                    - int(expected.constScanLine(y)[x])));
    EXPECT_LE(worst, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngKindTest, ::testing::ValuesIn(pngKinds), RowName());

TEST(DecodeTest, interlaced_png_decodes_whole)
{
    const QImage source = patternImage(33, 17);
    const auto decoded = decodeImage(interlacedPngOf(source));
    ASSERT_TRUE(decoded.has_value()) << decoded.error().detail;
    EXPECT_EQ(decoded->width, 33);
    EXPECT_EQ(decoded->height, 17);
    EXPECT_EQ(decoded->pixels[0], source.pixelColor(0, 0).red());
}

TEST(DecodeTest, grey_and_progressive_jpegs_decode)
{
    const QImage source = patternImage(48, 32);
    for (const Bytes& bytes : {jpegOf(source.convertToFormat(QImage::Format_Grayscale8), 95),
             progressiveJpegOf(source, 95)}) {
        const auto decoded = decodeImage(bytes);
        ASSERT_TRUE(decoded.has_value()) << decoded.error().detail;
        EXPECT_EQ(decoded->width, 48);
        EXPECT_EQ(decoded->height, 32);
        EXPECT_EQ(decoded->pixels.size(), std::size_t(48 * 32 * 3));
    }
}

TEST(DecodeTest, one_pixel_decodes_but_holds_no_resistor)
{
    for (const Bytes& bytes : {jpegOf(patternImage(1, 1), 90), pngOf(patternImage(1, 1))}) {
        const auto decoded = decodeImage(bytes);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, 1);
        EXPECT_EQ(readBytes(bytes, {}).error().reason, Failure::TooSmall);
    }
}

TEST(DecodeTest, files_that_cannot_be_read)
{
    const auto dir = std::filesystem::temp_directory_path();
    EXPECT_EQ(
        readFile((dir / "no-such-photo-here.jpg").c_str(), {}).error().reason, Failure::Unreadable);
    EXPECT_EQ(readFile(dir.c_str(), {}).error().reason, Failure::Unreadable);
    // A named pipe with no writer is refused at once, not waited on.
    const auto pipe = dir / "telvino-photo-pipe.jpg";
    std::filesystem::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(readFile(pipe.c_str(), {}).error().reason, Failure::Unreadable);
    std::filesystem::remove(pipe);
    const auto emptyFile = dir / "telvino-empty-photo.png";
    std::ofstream(emptyFile).close();
    EXPECT_EQ(readFile(emptyFile.c_str(), {}).error().reason, Failure::Empty);
    std::filesystem::remove(emptyFile);
}

TEST(DecodeTest, every_failure_has_a_turkish_sentence)
{
    // Written here as the user reads them; the two the reading itself
    // gives are the fixed ones.
    EXPECT_EQ(failureText(Failure::BandsUnclear), "bantlar seçilemedi");
    EXPECT_EQ(failureText(Failure::Ambiguous), "iki okuma eşit olası");
    EXPECT_EQ(failureText(Failure::NoResistor), "fotoğrafta okunabilir bir direnç yok");
    EXPECT_EQ(failureText(Failure::TooLarge), "resim çok büyük (en çok 50 megapiksel)");
    for (int f = int(Failure::Unreadable); f <= int(Failure::Cancelled); ++f)
        EXPECT_FALSE(failureText(Failure(f)).empty());
}

} // namespace
