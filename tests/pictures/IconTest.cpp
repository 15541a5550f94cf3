// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artwork.h"
#include "Pictures.h"

#include "PictureTestSupport.h"

#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <span>

#include "RowName.h"

#include <gtest/gtest.h>

using namespace telvino;
using namespace telvino::testing;

namespace {

using rows::PrintTo;

// Ties together the forms in which the application icon exists: the drawing made by code, the
// committed PNG, the committed ICO file and the copy embedded in the program. The PNG is checked
// against the drawing, and the ICO, once decoded, against the PNG, so a changed drawing shows up
// until the files are redrawn. The remaining tests damage or shorten the ICO bytes in memory and
// expect decodeIcon() to return a null image. The directory read here is set by the build.
const std::string Dir = TELVINO_PICTURES_DIR;

// A failed load leaves the image null, and converting that gives null again, so callers see it
// through isNull(). ARGB32 keeps the transparency and gives all comparisons one format.
QImage committedPng()
{
    QImage png;
    png.load(QString::fromStdString(Dir + "/telvino.png"), "PNG");
    return png.convertToFormat(QImage::Format_ARGB32);
}

// Alpha is part of the value, so the transparent background counts as one of the colours.
int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

TEST(Icon, drawing_has_sixteen_colours_and_a_transparent_background)
{
    const QImage icon = artwork::renderIcon();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
    EXPECT_EQ(icon.colorCount(), 16);
    EXPECT_EQ(qAlpha(icon.color(0)), 0);
    for (QPoint corner : {QPoint(0, 0), QPoint(31, 31)}) // off the diagonal motif
        EXPECT_EQ(qAlpha(icon.pixel(corner)), 0);
    // The palette's length was checked above; sixteen different pixel values also prove that no
    // entry is unused or a duplicate.
    EXPECT_EQ(colourCount(icon.convertToFormat(QImage::Format_ARGB32)), 16)
        << "every colour is used";
}

TEST(Icon, committed_png_is_the_current_drawing)
{
    const QImage png = committedPng();
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(32, 32));
    EXPECT_LE(colourCount(png), 16);
    EXPECT_EQ(png, artwork::renderIcon().convertToFormat(QImage::Format_ARGB32))
        << "redraw with telvino-draw-pictures";
}

TEST(Icon, committed_ico_is_embedded_and_reads_back_as_the_png)
{
    const Bytes ico = readFile(Dir + "/telvino.ico");
    // Compares raw bytes, so a program built with an outdated icon fails even if both decode
    // alike.
    EXPECT_EQ(toBytes(pictures::iconFile()), ico);
    const QImage read = pictures::decodeIcon(ico);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read, committedPng());
    EXPECT_EQ(pictures::applicationIcon(), read);
}

// Every field the reader relies on, changed to something it must refuse.
struct IconDamage {
    const char* name;
    // Byte offset from the start of the file. The bytes replace what is there, so the file keeps
    // its length.
    std::size_t at;
    std::vector<unsigned char> bytes;
};

constexpr std::size_t Info = artwork::ico::DirectoryBytes; // where the bitmap starts

// Numbers are little-endian: {0xFF, 0xFF, 0, 0} is 65535. Single-byte rows change just the low
// byte of a wider field. With the offset at 0xFFFFFFFF, adding a size of 40 in 32 bits would give
// 39, which looks valid, so the reader must not be fooled by the sum.
const IconDamage iconDamage[] = {
    {"reserved_word_set", 0, {1}},
    {"cursor_not_icon", 2, {2}},
    {"no_images", 4, {0, 0}},
    {"width_16", 6, {16}},
    {"height_256", 7, {0}},
    {"eight_bits_in_entry", 12, {8}},
    {"size_too_small", 14, {40, 0, 0, 0}},
    {"size_past_the_end", 14, {0xFF, 0xFF, 0, 0}},
    {"offset_past_the_end", 18, {0xFF, 0xFF, 0, 0}},
    {"offset_wraps_around", 18, {0xFF, 0xFF, 0xFF, 0xFF}},
    {"core_header", Info, {12}},
    {"bitmap_width_16", Info + 4, {16}},
    {"bitmap_height_without_mask", Info + 8, {32}},
    {"two_planes", Info + 12, {2}},
    {"eight_bits_in_bitmap", Info + 14, {8}},
    {"rle4_compressed", Info + 16, {2}},
    {"two_colours_used", Info + 32, {2}},
};

class IconDamageTest : public ::testing::TestWithParam<IconDamage> { };

TEST_P(IconDamageTest, is_refused)
{
    Bytes ico = readFile(Dir + "/telvino.ico");
    // The untouched file must decode first; otherwise a refusal below would say nothing about the
    // damage.
    ASSERT_TRUE(!pictures::decodeIcon(ico).isNull());
    const IconDamage& damage = GetParam();
    std::copy(damage.bytes.begin(), damage.bytes.end(), ico.begin() + std::ptrdiff_t(damage.at));
    EXPECT_TRUE(pictures::decodeIcon(ico).isNull());
}

INSTANTIATE_TEST_SUITE_P(Icon, IconDamageTest, ::testing::ValuesIn(iconDamage), RowName());

TEST(Icon, every_truncation_is_refused_and_trailing_bytes_are_ignored)
{
    const Bytes ico = readFile(Dir + "/telvino.ico");
    // Tries each shorter length, from the empty span to one byte less than the file.
    for (std::size_t length = 0; length < ico.size(); ++length)
        ASSERT_TRUE(pictures::decodeIcon(std::span(ico).first(length)).isNull()) << length;
    Bytes longer = ico;
    // Adds 100 filler bytes after the icon, which must not alter the result.
    longer.resize(ico.size() + 100, 0xAB);
    EXPECT_EQ(pictures::decodeIcon(longer), committedPng());
}

TEST(Icon, qt_reads_the_committed_ico)
{
    // ICO support is an optional plugin of Qt, so its absence skips the test instead of failing
    // it.
    if (!QImageReader::supportedImageFormats().contains("ico"))
        GTEST_SKIP() << "Qt's ICO reader is not installed";
    QImage ico;
    ASSERT_TRUE(ico.load(QString::fromStdString(Dir + "/telvino.ico"), "ICO"));
    // Uses Qt's reader in place of decodeIcon(), so a mistake shared by the project's own writer
    // and reader would show here.
    EXPECT_EQ(ico.convertToFormat(QImage::Format_ARGB32), committedPng());
}

} // namespace
