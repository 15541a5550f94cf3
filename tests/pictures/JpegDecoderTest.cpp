// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegDecoder.h"

#include "Artwork.h"
#include "PictureTestSupport.h"
#include "Pictures.h"

#include "RowName.h"

#include <gtest/gtest.h>

#include <random>

using namespace telvino;
using namespace telvino::testing;

namespace {

using rows::PrintTo;

// The four-band resistor's picture is a baseline stream, the six-band
// capacitor's a progressive one.
Bytes baseline()
{
    return toBytes(pictures::embeddedJpeg(0));
}

Bytes progressive()
{
    return toBytes(pictures::embeddedJpeg(4));
}

// Taking the smaller of the two lengths keeps resize from growing the stream: a `length` past the
// end returns it unchanged instead of padded with zeros.
Bytes cut(Bytes b, std::size_t length)
{
    b.resize(std::min(length, b.size()));
    return b;
}

// Rewrites only the dimensions in the frame header. The coded data still belongs to the original
// picture, so header and data disagree from here on. The stream must have a frame header, because
// the offset is dereferenced unchecked.
Bytes withSize(Bytes b, unsigned width, unsigned height)
{
    const std::size_t at = *frameOffset(b) + 3; // after length and precision
    // Height comes before width in the header, each with its high byte first: 4097 is 0x1001 and
    // is stored as 0x10, 0x01.
    b[at] = static_cast<unsigned char>(height >> 8);
    b[at + 1] = static_cast<unsigned char>(height);
    b[at + 2] = static_cast<unsigned char>(width >> 8);
    b[at + 3] = static_cast<unsigned char>(width);
    return b;
}

// Overwrites bytes in place, so the stream keeps its length and every later offset stays valid.
// `at` plus the number of new bytes must not exceed the size.
Bytes patched(Bytes b, std::size_t at, std::initializer_list<unsigned char> with)
{
    std::copy(with.begin(), with.end(), b.begin() + std::ptrdiff_t(at));
    return b;
}

// Searches raw bytes from just after the start marker and does not step from segment to segment,
// so a matching pair inside a segment's payload counts too. Returns the size when nothing matches.
std::size_t firstMarker(const Bytes& b, unsigned char marker)
{
    for (std::size_t i = 2; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == marker)
            return i;
    return b.size();
}

// The last scan's data ends at a marker here, so every row is read and the
// stream runs out only while the markers up to end-of-image are being read.
Bytes withCommentInsteadOfEndMarker(Bytes b)
{
    b.resize(b.size() - 2);
    // A complete comment segment: the length 5 counts its own two bytes and the three letters.
    // Nothing is cut short inside it; only the end marker is absent.
    b.insert(b.end(), {0xFF, 0xFE, 0x00, 0x05, 'e', 'n', 'd'});
    return b;
}

// `make` is a plain function pointer, so its lambdas capture nothing and each stream is built when
// its test runs, not during static initialisation.
struct DamageCase {
    const char* name;
    Bytes (*make)();
    JpegError expected;
    const char* wording = nullptr; // part of libjpeg's own message, where it matters
};

// Rows go from input that is no JPEG, through cut streams and contradictory headers or data, to
// oversized pictures. Header patches count from the frame's length field: +7 is the component
// count and +10 the first component's quantisation table number. The 4097 rows and the 4096 row
// together pin the size limit from both sides.
const DamageCase damageCases[] = {
    {"empty", [] { return Bytes{}; }, JpegError::Empty},
    {"lone_marker_byte", [] { return Bytes{0xFF}; }, JpegError::Truncated},
    {"start_marker_only",
        [] {
            return Bytes{0xFF, 0xD8};
        },
        JpegError::Truncated},
    {"text",
        [] {
            // The first two letters, 0x6e and 0x6f, are the bytes quoted in the expected wording.
            return Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
        },
        JpegError::NotJpeg, "Not a JPEG file: starts with 0x6e 0x6f"},
    {"png_stream", [] { return readFile(TELVINO_PICTURES_DIR "/telvino.png"); },
        JpegError::NotJpeg},
    {"ico_stream", [] { return toBytes(pictures::iconFile()); }, JpegError::NotJpeg},
    {"start_marker_flipped", [] { return patched(baseline(), 1, {0xD9}); }, JpegError::NotJpeg},

    {"baseline_cut_after_10_bytes", [] { return cut(baseline(), 10); }, JpegError::Truncated},
    {"baseline_cut_in_tables", [] { return cut(baseline(), 200); }, JpegError::Truncated},
    {"baseline_cut_after_scan_header", [] { return cut(baseline(), *scanDataOffset(baseline())); },
        JpegError::Truncated},
    {"baseline_cut_in_half", [] { return cut(baseline(), baseline().size() / 2); },
        JpegError::Truncated},
    {"baseline_without_end_marker", [] { return cut(baseline(), baseline().size() - 2); },
        JpegError::Truncated},
    {"baseline_without_last_byte", [] { return cut(baseline(), baseline().size() - 1); },
        JpegError::Truncated},
    {"baseline_segment_after_scan_without_end_marker",
        [] { return withCommentInsteadOfEndMarker(baseline()); }, JpegError::Truncated,
        "Premature end of input file"},
    {"progressive_cut_after_10_bytes", [] { return cut(progressive(), 10); }, JpegError::Truncated},
    {"progressive_cut_after_first_scan_header",
        [] { return cut(progressive(), *scanDataOffset(progressive())); }, JpegError::Truncated},
    {"progressive_cut_in_half", [] { return cut(progressive(), progressive().size() / 2); },
        JpegError::Truncated},
    {"progressive_cut_before_last_scan",
        [] {
            const Bytes b = progressive();
            std::size_t last = 0;
            // No break, so the last match wins. Coded data cannot produce a false one, because a
            // 0xFF byte there is followed by a stuffed zero.
            for (std::size_t i = 2; i + 1 < b.size(); ++i)
                if (b[i] == 0xFF && b[i + 1] == 0xDA)
                    last = i;
            return cut(b, last);
        },
        JpegError::Truncated},
    {"progressive_without_end_marker", [] { return cut(progressive(), progressive().size() - 2); },
        JpegError::Truncated},
    {"progressive_without_last_byte", [] { return cut(progressive(), progressive().size() - 1); },
        JpegError::Truncated},

    {"zero_height", [] { return withSize(baseline(), 81, 0); }, JpegError::Corrupt},
    {"zero_width", [] { return withSize(baseline(), 0, 99); }, JpegError::Corrupt},
    {"no_components", [] { return patched(baseline(), *frameOffset(baseline()) + 7, {0}); },
        JpegError::Corrupt},
    {"undefined_quantisation_table",
        [] { return patched(baseline(), *frameOffset(baseline()) + 10, {3}); }, JpegError::Corrupt},
    {"huffman_table_overfull",
        [] {
            // The +5 skips two marker bytes, two length bytes and the class/id byte. The patch
            // then claims 255 codes of one bit, where only two can exist.
            const Bytes b = baseline();
            // The 16 code-length counts after the table's class/id byte.
            return patched(b, firstMarker(b, 0xC4) + 5, {0xFF, 0xFF, 0xFF, 0xFF});
        },
        JpegError::Corrupt},
    {"end_marker_inside_scan",
        [] {
            const Bytes b = baseline();
            // The stream keeps its full length, so the decoder meets a marker too early instead of
            // running out of input. That is why Corrupt is expected here and not Truncated.
            return patched(b, *scanDataOffset(b) + 40, {0xFF, 0xD9});
        },
        JpegError::Corrupt},
    {"restart_marker_inside_scan",
        [] {
            const Bytes b = baseline();
            return patched(b, *scanDataOffset(b) + 40, {0xFF, 0xD0});
        },
        JpegError::Corrupt},

    {"wider_than_limit", [] { return withSize(baseline(), 4097, 99); }, JpegError::TooLarge},
    {"taller_than_limit", [] { return withSize(baseline(), 81, 4097); }, JpegError::TooLarge},
    {"far_beyond_limit", [] { return withSize(baseline(), 65535, 65535); }, JpegError::TooLarge},
    {"progressive_beyond_limit", [] { return withSize(progressive(), 20000, 20000); },
        JpegError::TooLarge},
    // At the limit the size is accepted; the data then runs dry.
    {"largest_accepted_size_with_too_little_data", [] { return withSize(baseline(), 4096, 4096); },
        JpegError::Corrupt},
};

class DamagedJpegTest : public ::testing::TestWithParam<DamageCase> { };

// Builds the row's stream, decodes it with stderr captured, then checks the error, the absence of
// an image and the silence on stderr.
TEST_P(DamagedJpegTest, fails_with_the_right_error_and_no_image)
{
    const Bytes data = GetParam().make();
    JpegDecodeResult result;
    // The result leaves the lambda by reference, since the capture returns only the printed text.
    const std::string printed = captureStderr([&] { result = decodeJpeg(data); });
    // Must be an ASSERT: the lines below dereference `failure`, which a successful decode has no
    // reason to fill.
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure->error, GetParam().expected)
        << "got " << qPrintable(jpegErrorText(result.failure->error)) << ": "
        << qPrintable(result.failure->message);
    EXPECT_TRUE(result.image.isNull());
    EXPECT_EQ(printed, "") << "libjpeg's messages must be collected, not printed";
    // Every failure but empty input says what libjpeg or the decoder found.
    if (GetParam().expected != JpegError::Empty) {
        EXPECT_FALSE(result.failure->message.isEmpty());
    }
    // A null wording skips the check, so only rows that name a text depend on libjpeg's phrasing.
    if (const char* wording = GetParam().wording) {
        EXPECT_TRUE(result.failure->message.contains(QLatin1StringView(wording)))
            << qPrintable(result.failure->message);
    }
}

INSTANTIATE_TEST_SUITE_P(JpegDecoder, DamagedJpegTest, ::testing::ValuesIn(damageCases), RowName());

// Damage in the entropy-coded data is not always detectable: a flipped bit
// can still spell valid codes. Whatever happens, the decoder must either
// refuse or hand back a whole image of the stream's size, and never crash.
struct FlipCase {
    const char* name;
    Bytes (*make)();
    // Size of the undamaged picture. It is required of every accepted stream, even when the
    // flipped bit lies in the header.
    QSize size;
};

class BitFlipTest : public ::testing::TestWithParam<FlipCase> { };

// Flips one bit per round in a fresh copy, so damage never adds up, and counts the refusals. The
// checks inside the loop are EXPECTs, so one bad position does not hide the others.
TEST_P(BitFlipTest, every_single_bit_flip_gives_an_error_or_a_whole_image)
{
    const Bytes original = GetParam().make();
    // A fixed seed repeats the same positions on each run with the same standard library; how the
    // distribution maps the numbers may differ between libraries.
    std::mt19937 random(20240611u);
    // Both bounds are inclusive, hence the -1. An empty stream would wrap it round to a huge
    // number.
    std::uniform_int_distribution<std::size_t> position(0, original.size() * 8 - 1);
    int refused = 0;
    constexpr int Flips = 400;
    for (int i = 0; i < Flips; ++i) {
        Bytes data = original;
        // The first 64 rounds hit one bit in each of the first 64 bytes: i = 9 gives bit 73, which
        // is bit 1 of byte 9. The other 336 are random over the whole stream, which must therefore
        // hold at least 64 bytes.
        const std::size_t bit = i < 64 ? std::size_t(i) * 8 + std::size_t(i % 8) : position(random);
        data[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
        const JpegDecodeResult result = decodeJpeg(data);
        if (result.ok()) {
            EXPECT_EQ(result.image.size(), GetParam().size) << "bit " << bit;
        } else {
            EXPECT_TRUE(result.image.isNull()) << "bit " << bit;
            ++refused;
        }
    }
    // The headers come first, so the fixed flips in the first 64 bytes alone
    // must make a good share of the streams unreadable.
    EXPECT_GT(refused, 20);
}

const FlipCase flipCases[] = {
    {"baseline", baseline, QSize(81, 99)},
    {"progressive", progressive, QSize(117, 126)},
};

INSTANTIATE_TEST_SUITE_P(JpegDecoder, BitFlipTest, ::testing::ValuesIn(flipCases), RowName());

// Streams of other colour models than the committed pictures use.
struct ModelCase {
    const char* name;
    JpegModel model;
    bool progressive;
    std::optional<JpegError> expected; // nullopt: decodes like the source
};

// The four-component models are expected to be refused, the others to decode, so a change in what
// the decoder supports has to be reflected here.
const ModelCase modelCases[] = {
    {"ycbcr", JpegModel::YCbCr, false, std::nullopt},
    {"ycbcr_progressive", JpegModel::YCbCr, true, std::nullopt},
    {"rgb", JpegModel::Rgb, false, std::nullopt},
    {"grayscale", JpegModel::Grayscale, false, std::nullopt},
    {"grayscale_progressive", JpegModel::Grayscale, true, std::nullopt},
    {"cmyk", JpegModel::Cmyk, false, JpegError::Unsupported},
    {"ycck", JpegModel::Ycck, false, JpegError::Unsupported},
};

class ColourModelTest : public ::testing::TestWithParam<ModelCase> { };

// Encodes a rendered picture in the row's colour model and decodes it again. Refused models end at
// the early return; the rest are compared with the source pixel by pixel.
TEST_P(ColourModelTest, decodes_correctly_or_refuses)
{
    const QImage source = artwork::render(2);
    const Bytes data = encodeJpeg(source, GetParam().model, GetParam().progressive);
    // An empty result means the encoder failed. Stopping here keeps that from showing up as a
    // decoder error.
    ASSERT_FALSE(data.empty());
    const JpegDecodeResult result = decodeJpeg(data);
    if (GetParam().expected) {
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.failure->error, *GetParam().expected);
        EXPECT_TRUE(result.image.isNull());
        return;
    }
    ASSERT_TRUE(result.ok()) << qPrintable(result.failure->message);
    // Has to hold before the comparison, which walks both images by the size of the first.
    ASSERT_EQ(result.image.size(), source.size());
    // Holds for grayscale streams as well: the decoder hands back one pixel format whatever the
    // colour model.
    EXPECT_EQ(result.image.format(), QImage::Format_RGB32);
    // QImage shares its data until written to, so the setPixel calls below detach this copy and
    // leave `source` alone.
    QImage expected = source;
    if (GetParam().model == JpegModel::Grayscale)
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb p = expected.pixel(x, y);
                // The same rounded weights as in encodeJpeg, so both sides agree on the grey: pure
                // red gives (76245 + 500) / 1000 = 76.
                const int g = (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114 + 500) / 1000;
                expected.setPixel(x, y, qRgb(g, g, g));
            }
    const Difference d = compare(result.image, expected);
    // JPEG is lossy, so equality is out of reach. The mean catches a shift of the whole picture,
    // the maximum a few badly wrong pixels.
    EXPECT_LT(d.mean, 1.5);
    EXPECT_LT(d.max, 40);
    if (GetParam().model == JpegModel::Grayscale) {
        // The tolerances above would let a slight tint through, so one pixel is checked for
        // exactly equal channels.
        const QRgb p = result.image.pixel(60, 30);
        EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
    }
}

INSTANTIATE_TEST_SUITE_P(JpegDecoder, ColourModelTest, ::testing::ValuesIn(modelCases), RowName());

TEST(JpegDecoder, bytes_after_the_end_of_image_are_ignored)
{
    Bytes data = baseline();
    // The last byte, 0xFF, looks like the start of another marker.
    data.insert(data.end(), {0x00, 0x13, 0x37, 0xFF});
    const JpegDecodeResult result = decodeJpeg(data);
    ASSERT_TRUE(result.ok());
    // Exact equality is fair here, as both sides decode the same coded data.
    EXPECT_EQ(result.image, decodeJpeg(baseline()).image);
}

TEST(JpegDecoder, every_error_has_a_description)
{
    // The list is written out by hand, so a new error value is covered only once it is added here.
    for (JpegError e :
        {JpegError::Empty, JpegError::NotJpeg, JpegError::Truncated, JpegError::Corrupt,
            JpegError::TooLarge, JpegError::Unsupported, JpegError::OutOfMemory})
        EXPECT_FALSE(jpegErrorText(e).isEmpty());
}

} // namespace
