// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artwork.h"
#include "Pictures.h"

#include <QPainter>

#include "RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace telvino::artwork;

namespace {

using rows::PrintTo;

// Checks the drawing code by looking at the pixels it produces, with tables of cases feeding
// parameterised suites. The first suite compares the picture table with the drawing at its default
// look; the next paints single bands over a rendered picture and compares before with after. A
// third renders on differing backgrounds, text colours and scales, using the opacity masks to sort
// pixels into background, component and leader line before judging each group. The last tests
// cover indices out of range and the drawings made by band count. Tests share no images: each
// renders its own, and paintBand() changes that image in place.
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
    // Dereferences without a check, so each index in the table must name a picture: picture()
    // gives null for -1 and for PictureCount.
    const Picture& pic() const { return *picture(index()); }
};

TEST_P(PictureTest, has_the_size_and_bands_of_its_page)
{
    // Has to stop the test when it fails, because pic() dereferences this pointer on the next
    // line.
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
        // The first band has none above it to compare with.
        if (b > 0) {
            const QRect above = pic().bands[b - 1].rect;
            EXPECT_FALSE(r.intersects(above)) << "bands " << b << " and " << b + 1;
            // QRect::bottom() is the last row inside the rectangle, so bands may touch: after a
            // band on rows 10 to 14, the next may start at row 15.
            EXPECT_GT(r.top(), above.bottom()) << "band " << b + 1 << " is not below band " << b;
        }
    }
}

TEST_P(PictureTest, leader_lines_end_evenly_on_the_left_edge_in_band_order)
{
    const auto& bands = pic().bands;
    // The first gap sets the spacing for all the others, which needs at least two bands; the
    // table's smallest count is four.
    const int step = bands[1].leaderEnd.y() - bands[0].leaderEnd.y();
    EXPECT_GT(step, 0);
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const QPoint end = bands[b].leaderEnd;
        EXPECT_EQ(end.x(), 0);
        EXPECT_GE(end.y(), 0);
        EXPECT_LT(end.y(), pic().size.height());
        if (b > 0) {
            // Each gap is held against the first one, not the one before, so rounding may not
            // drift. With a step of 20, gaps of 19 to 21 pass.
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
    // Walks down column 0 and notes only the row where each dark run begins, so a line two pixels
    // thick still counts once. Dark rows 12, 13 and 40 give {12, 40}.
    for (int y = 0; y < image.height(); ++y) {
        const bool dark = qGray(image.pixel(0, y)) < 170;
        if (dark && !inLine)
            lineRows.push_back(y);
        // Remembers the row just seen; a light row ends the run and lets the next dark one count
        // as a new line.
        inLine = dark;
    }
    // The loop below indexes both lists with the same b, so unequal lengths must end the test
    // here.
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
    // Not const, because paintedCentre paints into this image. The body colour is read before
    // either call.
    QImage image = render(index());
    const QRect band = pic().bands[0].rect;
    // The body just above the first band.
    const QRgb body = image.pixel(band.center().x(), band.top() - 2);
    // Both calls paint the same image, brown on top of black, so the second reading also depends
    // on a band fully covering what was there.
    auto paintedCentre = [&](QColor colour) {
        QPainter painter(&image);
        paintBand(painter, index(), 0, colour, BandFinish::Plain);
        // Ends painting before the pixel is read; the painter's destructor would run only after
        // the return value had been computed.
        painter.end();
        return image.pixel(band.center());
    };
    // Straight-line distance in RGB. The two test colours themselves are sqrt(90² + 40² + 5²),
    // about 98.6, apart, which leaves room for shading above the limit of 50 used below.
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

// Every band of every picture, plain and metallic, on the stored pictures'
// pixels and drawn for screens of one and a half and two device pixels per
// pixel: the live preview relies on paintBand() changing the band's own
// pixels and nothing else.
struct BandCase {
    int picture;
    // Counts from zero, while test names and messages count from one.
    int band;
    BandFinish finish;
    qreal scale;
};

// Builds the full product of scales, pictures, bands and finishes. The five pictures listed above
// have 4 + 5 + 4 + 5 + 6 = 24 bands, which makes 24 x 3 x 2 = 144 cases. It runs when the suite is
// registered, before any test could report a null picture.
std::vector<BandCase> allBands()
{
    std::vector<BandCase> cases;
    for (qreal scale : {1.0, 1.5, 2.0})
        for (int p = 0; p < PictureCount; ++p)
            for (int b = 0; b < int(picture(p)->bands.size()); ++b)
                for (BandFinish f : {BandFinish::Plain, BandFinish::Metallic})
                    cases.push_back({p, b, f, scale});
    return cases;
}

// Contains all four fields, so no two cases share a name, which GoogleTest requires. It also
// allows no dots in names, hence the replacement: picture 0, band 1, metallic at 1.5 becomes
// resistor4_band2_metallic_x1_5.
std::string bandCaseText(const BandCase& c)
{
    return QStringLiteral("%1_band%2_%3_x%4")
        .arg(QLatin1String(picture(c.picture)->name))
        .arg(c.band + 1)
        .arg(QLatin1String(c.finish == BandFinish::Metallic ? "metallic" : "plain"))
        .arg(c.scale)
        .replace(QLatin1Char('.'), QLatin1Char('_'))
        .toStdString();
}

std::string bandCaseName(const ::testing::TestParamInfo<BandCase>& info)
{
    return bandCaseText(info.param);
}

// GoogleTest finds this overload through the namespace of BandCase, so the two must stay together.
// Failures then show the case by name instead of as raw bytes.
void PrintTo(const BandCase& c, std::ostream* out)
{
    *out << bandCaseText(c);
}

// The device pixels a band covers at `scale`: its edges on the nearest
// device pixel edges.
QRect deviceRegion(const QRect& band, qreal scale)
{
    // Scales an edge, not a pixel. Halves round away from zero, so edge 15 at 1.5 is 22.5 and
    // becomes 23.
    const auto at = [scale](int v) { return int(std::lround(v * scale)); };
    // QRect::right() and bottom() are inclusive, so 1 is added to reach the outer edge and taken
    // off again after scaling. Columns 10 to 14 at 1.5 have edges 15 and 22.5, giving device
    // columns 15 to 22. A neighbour starting at column 15 begins at 23, with neither gap nor
    // overlap.
    return QRect(QPoint(at(band.left()), at(band.top())),
        QPoint(at(band.right() + 1) - 1, at(band.bottom() + 1) - 1));
}

class PaintBandTest : public ::testing::TestWithParam<BandCase> {
protected:
    QImage rendered() const
    {
        // Sets only the scale; the background and text keep the defaults of Surface.
        return render(GetParam().picture, Surface{.scale = GetParam().scale});
    }
    QRect region() const
    {
        return deviceRegion(
            picture(GetParam().picture)->bands[GetParam().band].rect, GetParam().scale);
    }
    // Paints one band on a fresh rendering, so a test can compare the result with rendered() pixel
    // by pixel.
    QImage painted(const QColor& colour, BandFinish finish) const
    {
        QImage image = rendered();
        QPainter painter(&image);
        // With antialiasing on, an edge that falls between device pixels would bleed into the
        // neighbouring pixel, and the region test would notice it.
        painter.setRenderHint(QPainter::Antialiasing);
        paintBand(painter, GetParam().picture, GetParam().band, colour, finish);
        return image;
    }
};

TEST_P(PaintBandTest, repaints_its_whole_region_and_nothing_else)
{
    const QImage before = rendered();
    // The green has to differ from the stored band at every pixel: one repainted with the value it
    // already had would count as untouched.
    const QImage after = painted(QColor(0, 170, 60), GetParam().finish);
    // Needs this->, since the local variable's own name already hides the method inside its
    // initialiser.
    const QRect region = this->region();
    int changedInside = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const bool inside = region.contains(x, y);
            if (!inside) {
                // Stops at the first stray pixel; going on could report thousands of them.
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y))
                    << "outside the band at " << x << "," << y;
            } else if (after.pixel(x, y) != before.pixel(x, y))
                ++changedInside;
        }
    // Holds only if each pixel of the region changed and the region lies wholly inside the image:
    // a region of 8 by 6 must yield exactly 48.
    EXPECT_EQ(changedInside, region.width() * region.height());
}

// A band painted over another leaves nothing of it, not even along edges
// that fall between device pixels: painting the stored look again is the
// stored picture.
TEST_P(PaintBandTest, painting_the_stored_look_again_changes_nothing)
{
    // Colour and finish come from the table's stored look, so the row's own finish plays no part
    // in this test.
    const Band& band = picture(GetParam().picture)->bands[GetParam().band];
    EXPECT_EQ(painted(QColor(band.stored.colour), band.stored.finish), rendered());
}

TEST_P(PaintBandTest, shows_the_hue_of_its_colour)
{
    const auto finish = GetParam().finish;
    for (const QColor colour : {QColor(205, 40, 35), QColor(40, 150, 60), QColor(35, 80, 195)}) {
        const QImage image = painted(colour, finish);
        // region() is in device pixels, which is also what pixelColor() expects, so this stays on
        // the band at every scale.
        const QColor centre = image.pixelColor(region().center());
        int diff = std::abs(centre.hslHue() - colour.hslHue());
        // Hue is a circle, so the shorter way round counts. The red here has hue 1; a centre of
        // 355 differs by 354 one way but only 6 the other, and passes.
        diff = std::min(diff, 360 - diff);
        EXPECT_LE(diff, 12) << qPrintable(colour.name()) << " came out as "
                            << qPrintable(centre.name());
    }
}

INSTANTIATE_TEST_SUITE_P(Artwork, PaintBandTest, ::testing::ValuesIn(allBands()), bandCaseName);

// What a picture may be drawn on: the stored look, Fusion's own face (one
// level off the pictures' grey), dark pages, and light ones whose face or
// text is not the stored look's.
struct SurfaceCase {
    const char* name;
    QRgb background;
    QRgb text;
    qreal scale;
    bool storedLook; // the committed JPEG can be shown as it is
};

// The rows pin down where the stored picture may be used. A face one level off is accepted at
// scale 1, yet the same colours at 1.5 or 2 need a drawing. The last row has the right face and is
// ruled out by its text colour alone.
const SurfaceCase surfaceCases[] = {
    {"stored", ButtonFace, 0xFF000000, 1.0, true},
    {"fusion_face", 0xFFEFEFEF, 0xFF000000, 1.0, true},
    {"fusion_face_x2", 0xFFEFEFEF, 0xFF000000, 2.0, false},
    {"fusion_face_x1_5", 0xFFEFEFEF, 0xFF000000, 1.5, false},
    {"dark_grey", 0xFF353535, 0xFFF0F0F0, 1.0, false},
    {"dark_grey_x1_5", 0xFF353535, 0xFFF0F0F0, 1.5, false},
    {"dark_slate_x2", 0xFF31363B, 0xFFFCFCFC, 2.0, false},
    {"white", 0xFFFFFFFF, 0xFF000000, 1.0, false},
    {"blue_text", ButtonFace, 0xFF1030A0, 1.0, false},
};

// Each parameter pairs a surface row with a picture index, so every check runs for each picture on
// each surface.
class SurfaceTest : public ::testing::TestWithParam<std::tuple<SurfaceCase, int>> {
protected:
    const SurfaceCase& row() const { return std::get<0>(GetParam()); }
    int index() const { return std::get<1>(GetParam()); }
    Surface surface() const
    {
        return Surface{QColor(row().background), QColor(row().text), row().scale};
    }
    // Where the drawing's two parts hide the background, at the row's scale.
    QImage component() const { return opacity(index(), Part::Component, row().scale); }
    QImage leaders() const { return opacity(index(), Part::Leaders, row().scale); }
};

// Joins the row's name and the picture's, as in dark_grey_x1_5_capacitor4; row names must stay
// distinct for the test names to be so.
std::string surfaceCaseName(const ::testing::TestParamInfo<std::tuple<SurfaceCase, int>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + picture(std::get<1>(info.param))->name;
}

TEST_P(SurfaceTest, is_drawn_at_its_scale_on_its_background)
{
    const QImage image = render(index(), surface());
    const QSize size = picture(index())->size;
    // Sizes round up so that a partly covered last column or row is kept: 81 x 99 at 1.5 is 121.5
    // x 148.5 and becomes 122 x 149.
    EXPECT_EQ(image.size(),
        QSize(int(std::ceil(size.width() * row().scale)),
            int(std::ceil(size.height() * row().scale))));
    EXPECT_EQ(image.devicePixelRatio(), row().scale);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    const QImage solid = component(), ink = leaders();
    // The masks are read at the image's own coordinates, so all three must have the same size
    // before the loop starts.
    ASSERT_EQ(solid.size(), image.size());
    ASSERT_EQ(ink.size(), image.size());
    int clear = 0, wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(solid.pixel(x, y)) == 0 && qAlpha(ink.pixel(x, y)) == 0) {
                ++clear;
                // Counts mismatches so that a failure gives one summary, not a message per pixel.
                // pixel() reports full alpha for RGB32, which is why the colours spelt out in the
                // table start with 0xFF.
                wrong += image.pixel(x, y) != row().background;
            }
    // Guards against an empty pass: if the masks covered nearly everything, zero wrong pixels
    // would prove little.
    EXPECT_GT(clear, image.width() * image.height() / 3);
    EXPECT_EQ(wrong, 0) << "of " << clear << " background pixels";
}

TEST_P(SurfaceTest, component_looks_the_same_on_every_surface)
{
    const QImage image = render(index(), surface());
    // Same scale but default colours, so any difference between the two images comes from the
    // surface alone.
    const QImage stored = render(index(), Surface{.scale = row().scale});
    const QImage solid = component(), ink = leaders();
    int opaque = 0, changed = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(solid.pixel(x, y)) == 255 && qAlpha(ink.pixel(x, y)) == 0) {
                // Only fully opaque pixels without leader ink get here. Partly transparent edges
                // mix with the background and may rightly differ between surfaces.
                ++opaque;
                changed += image.pixel(x, y) != stored.pixel(x, y);
            }
    EXPECT_GT(opaque, image.width() * image.height() / 8);
    EXPECT_EQ(changed, 0) << "of " << opaque << " component pixels";
}

TEST_P(SurfaceTest, leader_lines_stand_out_from_the_background)
{
    const QImage image = render(index(), surface());
    const QImage ink = leaders();
    // HSL lightness, the mean of the largest and smallest channel. For 0xFF353535 it is 53, so
    // leader pixels on that page need at least 133.
    const int background = QColor(row().background).lightness();
    int lines = 0, faint = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(ink.pixel(x, y)) == 255) {
                ++lines;
                faint += std::abs(image.pixelColor(x, y).lightness() - background) < 80;
            }
    // Makes sure enough solid leader pixels were examined for the zero below to mean something.
    EXPECT_GT(lines, 20);
    EXPECT_EQ(faint, 0) << "of " << lines << " leader pixels";
}

// What a page shows: the decoded JPEG where it suits the surface; at one
// pixel per pixel elsewhere its component's opaque pixels with everything
// around them drawn for the surface; at other scales a drawing.
TEST_P(SurfaceTest, page_shows_the_stored_picture_where_it_suits)
{
    EXPECT_EQ(suitsStoredLook(surface()), row().storedLook);
    const QImage stored = telvino::pictures::embeddedPicture(index());
    ASSERT_FALSE(stored.isNull());
    const QImage shown = onSurface(index(), stored, surface());
    if (row().storedLook) {
        // Equal cache keys mean the very same image data came back, not a converted or redrawn
        // copy with equal pixels.
        EXPECT_EQ(shown.cacheKey(), stored.cacheKey());
        return;
    }
    const QImage drawn = render(index(), surface());
    ASSERT_EQ(shown.size(), drawn.size());
    EXPECT_EQ(shown.devicePixelRatio(), row().scale);
    if (row().scale != 1.0) {
        // Away from scale 1 no JPEG pixel may be used, so the whole image must equal the drawing.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), drawn);
        return;
    }
    const QImage solid = component(), ink = leaders();
    const QImage jpeg = stored.convertToFormat(QImage::Format_RGB32);
    int fromJpeg = 0, wrong = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            // The same test as for component pixels above: solid component with no leader ink over
            // it. Blended edges count as surroundings and must come from the drawing.
            const bool keep = qAlpha(solid.pixel(x, y)) == 255 && qAlpha(ink.pixel(x, y)) == 0;
            fromJpeg += keep;
            // Each pixel has to match its one source exactly, so a mix of JPEG and drawing would
            // count as wrong.
            wrong += shown.pixel(x, y) != (keep ? jpeg : drawn).pixel(x, y);
        }
    EXPECT_GT(fromJpeg, 0);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Artwork, SurfaceTest,
    ::testing::Combine(::testing::ValuesIn(surfaceCases), ::testing::Range(0, PictureCount)),
    surfaceCaseName);

TEST(ArtworkIndices, unknown_pictures_and_bands_draw_nothing)
{
    EXPECT_EQ(picture(-1), nullptr);
    EXPECT_EQ(picture(PictureCount), nullptr);
    EXPECT_TRUE(render(-1).isNull());
    EXPECT_TRUE(render(PictureCount).isNull());
    EXPECT_TRUE(opacity(-1, Part::Component).isNull());
    EXPECT_TRUE(onSurface(PictureCount, render(0), Surface{}).isNull());
    // A known index does not help when the source image is null: the result is null on a dark
    // surface too.
    EXPECT_TRUE(onSurface(0, QImage(), Surface{QColor(Qt::black)}).isNull());

    const QImage before = render(0);
    // Shares its pixels with before until the painter opens it; QImage then makes its own copy, so
    // before stays as a reference.
    QImage after = before;
    QPainter painter(&after);
    // Picture 0 has bands 0 to 3, so 4 is the first index past its end. The last two pairs use a
    // valid band with an unknown picture.
    for (auto [p, b] : {std::pair{0, -1}, {0, 4}, {-1, 0}, {PictureCount, 0}})
        paintBand(painter, p, b, Qt::green, BandFinish::Plain);
    painter.end();
    EXPECT_EQ(after, before);
}

} // namespace

namespace {

// The kinds without a stored picture: their band count and the size of
// their drawing, in picture pixels.
struct AxialCase {
    const char* name;
    std::size_t bands;
    int width, height;
};

// Each band adds 12 rows: 87, 99, 111, 123. Five bands give 111 here, while the stored five-band
// picture is 110 high, so the two tables are not interchangeable.
const AxialCase axialCases[] = {
    {"three_bands", 3, 81, 87},
    {"four_bands", 4, 81, 99},
    {"five_bands", 5, 81, 111},
    {"six_bands", 6, 81, 123},
};

class AxialTest : public ::testing::TestWithParam<AxialCase> { };

// The rows of the drawing's centre column where `image` differs from `blank`.
std::vector<int> changedRows(const QImage& image, const QImage& blank)
{
    std::vector<int> rows;
    // Multiplies before dividing to keep the integer result exact: width 81 gives column 53, width
    // 162 gives 106.
    const int x = image.width() * 53 / 81; // the body's centre line
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) != blank.pixel(x, y))
            rows.push_back(y);
    return rows;
}

} // namespace

TEST_P(AxialTest, is_drawn_at_its_size_and_scale)
{
    // The length of the list says how many bands there are; an empty entry is a band without a
    // colour.
    const std::vector<std::optional<telvino::Colour>> none(GetParam().bands);
    EXPECT_EQ(axialSize(GetParam().bands), QSize(GetParam().width, GetParam().height));
    for (const qreal scale : {1.0, 2.0}) {
        const QImage image = renderAxial(Body::Resistor, none, Surface{.scale = scale});
        EXPECT_EQ(image.size(), QSize(GetParam().width, GetParam().height) * scale);
        EXPECT_EQ(image.devicePixelRatio(), scale);
    }
}

// Each band alone: its own stretch of the body, below the band before it,
// and a band given no colour leaves the body as it is.
TEST_P(AxialTest, each_band_paints_its_own_place_top_to_bottom)
{
    const std::size_t count = GetParam().bands;
    for (const Body body : {Body::Resistor, Body::Inductor}) {
        const std::vector<std::optional<telvino::Colour>> none(count);
        // The body with no band coloured. Colouring one band at a time and comparing with this
        // isolates that band's rows.
        const QImage blank = renderAxial(body, none, Surface{});
        int previousEnd = -1;
        for (std::size_t band = 0; band < count; ++band) {
            std::vector<std::optional<telvino::Colour>> one(count);
            one[band] = telvino::Colour::Blue;
            const std::vector<int> rows = changedRows(renderAxial(body, one, Surface{}), blank);
            // front() and back() below need at least one row, so a band that painted nothing ends
            // the test here.
            ASSERT_FALSE(rows.empty()) << "band " << band + 1;
            // The rows are collected in ascending order, so last - first + 1 equals their number
            // only without gaps: 30 to 37 must be 8 rows.
            EXPECT_EQ(rows.back() - rows.front() + 1, int(rows.size()))
                << "band " << band + 1 << " is not one stretch";
            // Asks for at least one untouched row between bands: after one ending at 37, the next
            // may start at 39 but not 38. For the first band, -1 + 1 means row 0 must stay
            // unpainted.
            EXPECT_GT(rows.front(), previousEnd + 1) << "band " << band + 1;
            previousEnd = rows.back();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AxialTest, ::testing::ValuesIn(axialCases));

// Two and seven lie just outside the three to six bands that can be drawn.
TEST(ArtworkAxial, draws_nothing_for_band_counts_no_kind_has)
{
    EXPECT_TRUE(
        renderAxial(Body::Resistor, std::vector<std::optional<telvino::Colour>>(2)).isNull());
    EXPECT_TRUE(
        renderAxial(Body::Resistor, std::vector<std::optional<telvino::Colour>>(7)).isNull());
    // The inductor's coat is not the resistor's.
    const std::vector<std::optional<telvino::Colour>> none(4);
    // Neither drawing has a coloured band, so a difference can come only from the bodies.
    EXPECT_NE(renderAxial(Body::Inductor, none), renderAxial(Body::Resistor, none));
}
