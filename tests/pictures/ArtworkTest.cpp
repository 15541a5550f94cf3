// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artwork.h"

#include <QPainter>

#include "RowName.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace telvino::artwork;

namespace {

struct PictureCase {
    int index;
    const char* name;
    Component component;
    int width, height, bands;
};

// Sizes of the page's picture boxes' contents and what each shows.
const PictureCase pictureCases[] = {
    {0, "resistor4", Component::Resistor, 81, 99, 4},
    {1, "resistor5", Component::Resistor, 81, 110, 5},
    {2, "capacitor4", Component::Capacitor, 117, 78, 4},
    {3, "capacitor5", Component::Capacitor, 117, 102, 5},
    {4, "capacitor6", Component::Capacitor, 117, 126, 6},
};

class PictureTest : public ::testing::TestWithParam<PictureCase> {
protected:
    int index() const { return GetParam().index; }
    const Picture& pic() const { return *picture(index()); }
};

TEST_P(PictureTest, has_the_size_and_bands_of_its_page)
{
    ASSERT_NE(picture(index()), nullptr);
    EXPECT_STREQ(pic().name, GetParam().name);
    EXPECT_EQ(pic().component, GetParam().component);
    EXPECT_EQ(pic().size, QSize(GetParam().width, GetParam().height));
    EXPECT_EQ(int(pic().bands.size()), GetParam().bands);
    const QImage image = render(index());
    EXPECT_EQ(image.size(), pic().size);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
}

TEST_P(PictureTest, bands_lie_inside_the_picture_top_to_bottom_without_overlap)
{
    const QRect frame(QPoint(0, 0), pic().size);
    for (std::size_t b = 0; b < pic().bands.size(); ++b) {
        const QRect r = pic().bands[b].rect;
        EXPECT_FALSE(r.isEmpty()) << "band " << b + 1;
        EXPECT_TRUE(frame.contains(r)) << "band " << b + 1;
        if (b > 0) {
            const QRect above = pic().bands[b - 1].rect;
            EXPECT_FALSE(r.intersects(above)) << "bands " << b << " and " << b + 1;
            EXPECT_GT(r.top(), above.bottom()) << "band " << b + 1 << " is not below band " << b;
        }
    }
}

TEST_P(PictureTest, leader_lines_end_evenly_on_the_left_edge_in_band_order)
{
    const auto& bands = pic().bands;
    const int step = bands[1].leaderEnd.y() - bands[0].leaderEnd.y();
    EXPECT_GT(step, 0);
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const QPoint end = bands[b].leaderEnd;
        EXPECT_EQ(end.x(), 0);
        EXPECT_GE(end.y(), 0);
        EXPECT_LT(end.y(), pic().size.height());
        if (b > 0) {
            EXPECT_NEAR(end.y() - bands[b - 1].leaderEnd.y(), step, 1) << "band " << b + 1;
        }
    }
}

// The drawing itself: the left edge shows one line per band, where the table
// says, and nothing else.
TEST_P(PictureTest, left_edge_shows_one_leader_line_per_band)
{
    const QImage image = render(index());
    std::vector<int> lineRows;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        const bool dark = qGray(image.pixel(0, y)) < 170;
        if (dark && !inLine)
            lineRows.push_back(y);
        inLine = dark;
    }
    ASSERT_EQ(lineRows.size(), pic().bands.size());
    for (std::size_t b = 0; b < lineRows.size(); ++b)
        EXPECT_NEAR(lineRows[b], pic().bands[b].leaderEnd.y(), 1) << "band " << b + 1;
}

TEST_P(PictureTest, background_is_the_button_face)
{
    const QImage image = render(index());
    const int w = image.width() - 1, h = image.height() - 1;
    for (QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(w, h), QPoint(0, h)})
        EXPECT_EQ(image.pixel(corner), ButtonFace) << corner.x() << "," << corner.y();
}

TEST_P(PictureTest, black_and_brown_bands_stand_out_from_the_body)
{
    QImage image = render(index());
    const QRect band = pic().bands[0].rect;
    // The body just above the first band.
    const QRgb body = image.pixel(band.center().x(), band.top() - 2);
    auto paintedCentre = [&](QColor colour) {
        QPainter painter(&image);
        paintBand(painter, index(), 0, colour, BandFinish::Plain);
        painter.end();
        return image.pixel(band.center());
    };
    auto distance = [](QRgb a, QRgb b) {
        return std::hypot(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
    };
    const QRgb black = paintedCentre(QColor(30, 30, 30));
    const QRgb brown = paintedCentre(QColor(120, 70, 35));
    EXPECT_GT(distance(black, body), 150.0);
    EXPECT_GT(distance(brown, body), 100.0);
    EXPECT_GT(distance(brown, black), 50.0);
}

INSTANTIATE_TEST_SUITE_P(Artwork, PictureTest, ::testing::ValuesIn(pictureCases), RowName());

// Every band of every picture, plain and metallic: the live preview relies
// on paintBand() changing the band's own pixels and nothing else.
struct BandCase {
    int picture;
    int band;
    BandFinish finish;
};

std::vector<BandCase> allBands()
{
    std::vector<BandCase> cases;
    for (int p = 0; p < PictureCount; ++p)
        for (int b = 0; b < int(picture(p)->bands.size()); ++b)
            for (BandFinish f : {BandFinish::Plain, BandFinish::Metallic})
                cases.push_back({p, b, f});
    return cases;
}

std::string bandCaseName(const ::testing::TestParamInfo<BandCase>& info)
{
    return std::string(picture(info.param.picture)->name) + "_band"
        + std::to_string(info.param.band + 1)
        + (info.param.finish == BandFinish::Metallic ? "_metallic" : "_plain");
}

class PaintBandTest : public ::testing::TestWithParam<BandCase> { };

TEST_P(PaintBandTest, repaints_its_whole_region_and_nothing_else)
{
    const auto [p, b, finish] = GetParam();
    const QImage before = render(p);
    QImage after = before;
    QPainter painter(&after);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBand(painter, p, b, QColor(0, 170, 60), finish);
    painter.end();
    const QRect region = picture(p)->bands[b].rect;
    int changedInside = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const bool inside = region.contains(x, y);
            if (!inside) {
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y))
                    << "outside the band at " << x << "," << y;
            } else if (after.pixel(x, y) != before.pixel(x, y))
                ++changedInside;
        }
    EXPECT_EQ(changedInside, region.width() * region.height());
}

TEST_P(PaintBandTest, shows_the_hue_of_its_colour)
{
    const auto [p, b, finish] = GetParam();
    for (const QColor colour : {QColor(205, 40, 35), QColor(40, 150, 60), QColor(35, 80, 195)}) {
        QImage image = render(p);
        QPainter painter(&image);
        paintBand(painter, p, b, colour, finish);
        painter.end();
        const QRect region = picture(p)->bands[b].rect;
        const QColor centre = image.pixelColor(region.center());
        int diff = std::abs(centre.hslHue() - colour.hslHue());
        diff = std::min(diff, 360 - diff);
        EXPECT_LE(diff, 12) << qPrintable(colour.name()) << " came out as "
                            << qPrintable(centre.name());
    }
}

INSTANTIATE_TEST_SUITE_P(Artwork, PaintBandTest, ::testing::ValuesIn(allBands()), bandCaseName);

TEST(ArtworkIndices, unknown_pictures_and_bands_draw_nothing)
{
    EXPECT_EQ(picture(-1), nullptr);
    EXPECT_EQ(picture(PictureCount), nullptr);
    EXPECT_TRUE(render(-1).isNull());
    EXPECT_TRUE(render(PictureCount).isNull());

    const QImage before = render(0);
    QImage after = before;
    QPainter painter(&after);
    for (auto [p, b] : {std::pair{0, -1}, {0, 4}, {-1, 0}, {PictureCount, 0}})
        paintBand(painter, p, b, Qt::green, BandFinish::Plain);
    painter.end();
    EXPECT_EQ(after, before);
}

} // namespace
