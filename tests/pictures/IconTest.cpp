// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/Artwork.h"

#include "PictureTestSupport.h"

#include <QImageReader>
#include <QSet>

#include <gtest/gtest.h>

using namespace telvino;
using namespace telvino::testing;

namespace {

const std::string kDir = TELVINO_PICTURES_DIR;

unsigned le16(const Bytes &b, std::size_t at) { return unsigned(b.at(at)) | unsigned(b.at(at + 1)) << 8; }
unsigned le32(const Bytes &b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

QImage committedPng()
{
    QImage png;
    png.load(QString::fromStdString(kDir + "/telvino.png"), "PNG");
    return png.convertToFormat(QImage::Format_ARGB32);
}

int colourCount(const QImage &image)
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
    EXPECT_EQ(colourCount(icon.convertToFormat(QImage::Format_ARGB32)), 16) << "every colour is used";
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

// Reads the ICO container by hand: a 4-bit colour bitmap plus AND mask must
// give back the PNG's pixels exactly.
TEST(Icon, committed_ico_holds_the_same_sixteen_colour_image)
{
    const Bytes ico = readFile(kDir + "/telvino.ico");
    ASSERT_GE(ico.size(), 22u);
    EXPECT_EQ(le16(ico, 0), 0u);
    EXPECT_EQ(le16(ico, 2), 1u) << "type icon";
    ASSERT_EQ(le16(ico, 4), 1u) << "one image";
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    EXPECT_EQ(ico[8], 16) << "colour count";
    EXPECT_EQ(le16(ico, 10), 1u) << "planes";
    EXPECT_EQ(le16(ico, 12), 4u) << "bits per pixel";
    const std::size_t size = le32(ico, 14), offset = le32(ico, 18);
    ASSERT_EQ(offset + size, ico.size());

    const std::size_t bmp = offset;
    ASSERT_EQ(le32(ico, bmp), 40u);
    EXPECT_EQ(le32(ico, bmp + 4), 32u);
    EXPECT_EQ(le32(ico, bmp + 8), 64u) << "colour rows and mask rows";
    EXPECT_EQ(le16(ico, bmp + 14), 4u);
    EXPECT_EQ(le32(ico, bmp + 16), 0u) << "uncompressed";
    const std::size_t palette = bmp + 40, pixels = palette + 16 * 4, mask = pixels + 16 * 32;
    ASSERT_EQ(mask + 4 * 32, ico.size());

    const QImage png = committedPng();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const std::size_t row = std::size_t(31 - y); // bottom-up
            const unsigned byte = ico[pixels + row * 16 + std::size_t(x / 2)];
            const unsigned index = x % 2 ? byte & 0x0F : byte >> 4;
            const bool transparent = ico[mask + row * 4 + std::size_t(x / 8)] & (0x80 >> (x % 8));
            const std::size_t entry = palette + index * 4;
            const QRgb colour = transparent ? qRgba(0, 0, 0, 0) : qRgb(ico[entry + 2], ico[entry + 1], ico[entry]);
            ASSERT_EQ(colour, png.pixel(x, y)) << x << "," << y;
        }
}

TEST(Icon, qt_reads_the_committed_ico)
{
    if (!QImageReader::supportedImageFormats().contains("ico"))
        GTEST_SKIP() << "Qt's ICO reader is not installed";
    QImage ico;
    ASSERT_TRUE(ico.load(QString::fromStdString(kDir + "/telvino.ico"), "ICO"));
    EXPECT_EQ(ico.convertToFormat(QImage::Format_ARGB32), committedPng());
}

} // namespace
