// SPDX-License-Identifier: GPL-3.0-or-later
// The picture sits on its page whatever the palette and the screen: around
// the component the page's own colour, the component and the picked bands in
// their own colours, drawn at the screen's own resolution. The drop-downs'
// swatches stay visible on the palette's lists. Run at 1, 1.5 and 2 device
// pixels per pixel (see CMakeLists.txt); with TELVINO_SHOT_DIR set, the
// fully picked pages are saved there for a person to look at.
#include "PictureChecks.h"
#include "WindowFixture.h"

#include "Artwork.h"
#include "BandComboBox.h"
#include "ColourSwatches.h"
#include "PictureBox.h"
#include "Pictures.h"

#include <QAbstractItemView>
#include <QDir>
#include <QPainter>
#include <QPalette>
#include <QStyle>

#include <cmath>

using namespace testing_ui;
namespace artwork = telvino::artwork;

namespace {

// Desktop colour schemes: two dark ones, one of whose button face is not its
// window colour, and a light one whose face is not the pictures' grey.
struct Scheme {
    const char* name;
    QRgb window, button, base, text;
};

const Scheme Schemes[] = {
    {"dark grey", 0xFF353535, 0xFF353535, 0xFF252525, 0xFFF0F0F0},
    {"dark slate", 0xFF2A2E32, 0xFF31363B, 0xFF1B1E20, 0xFFFCFCFC},
    {"light cool", 0xFFE8EAED, 0xFFDCE1E6, 0xFFFFFFFF, 0xFF232629},
};

QPalette paletteOf(const Scheme& scheme)
{
    QPalette palette{QColor(scheme.button), QColor(scheme.window)};
    palette.setColor(QPalette::Base, QColor(scheme.base));
    palette.setColor(QPalette::AlternateBase, QColor(scheme.base));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(scheme.text));
    return palette;
}

// The picks of the pages' every band, one colour of each kind.
const QStringList Picks[] = {
    {"Kahverengi", "Siyah", "Turuncu", "Altın"},
    {"Kahverengi", "Siyah", "Siyah", "Kırmızı", "Gümüş"},
    {"Sarı", "Mor", "Turuncu", "Mavi"},
    {"Kırmızı", "Kırmızı", "Kahverengi", "Siyah", "Sarı"},
    {"Mavi", "Gri", "Altın", "Beyaz", "Kahverengi", "Yeşil"},
};

qreal screenScale()
{
    return qApp->devicePixelRatio();
}

QColor pageColour(const telvino::PageControls& page)
{
    return page.sheet->palette().color(page.sheet->backgroundRole());
}

// The picture as the window shows it, in device pixels, read from a grab of
// the whole window.
QImage onScreen(const MainWindow& window, const telvino::PictureBox& box)
{
    const QImage shot = const_cast<MainWindow&>(window).grab().toImage();
    const qreal s = shot.devicePixelRatio();
    const QPoint corner = box.mapTo(&window, QPoint(0, 0));
    const QPoint device(int(std::lround(corner.x() * s)), int(std::lround(corner.y() * s)));
    QImage picture
        = shot.copy(QRect(device, box.shownImage().size())).convertToFormat(QImage::Format_RGB32);
    picture.setDevicePixelRatio(s);
    return picture;
}

// The picture as the stored look has it at `scale`, with `picks` painted:
// at 1 the committed JPEG, elsewhere the artwork's drawing.
QImage storedLook(int page, const QStringList& picks, qreal scale)
{
    QImage image = scale == 1.0 ? telvino::pictures::embeddedPicture(page)
                                : artwork::render(page, artwork::Surface{.scale = scale});
    image = image.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    for (int b = 0; b < int(picks.size()); ++b) {
        const artwork::BandLook look = shadeOf(picks[b]);
        artwork::paintBand(painter, page, b, QColor(look.colour), look.finish);
    }
    return image;
}

void pickAll(const MainWindow& window, int page, const QStringList& picks)
{
    const auto& bands = window.page(std::size_t(page)).bands;
    for (std::size_t b = 0; b < bands.size(); ++b)
        if (!pick(window, bands[b]->objectName(), picks[qsizetype(b)]))
            qFatal("cannot pick %s", qPrintable(picks[qsizetype(b)]));
}

// A lightness difference that reads at a glance: the swatch's old grey
// outline stood at most 66 from a dark list, the text colour over 100.
constexpr int VisibleContrast = 90;

int lightnessDistance(const QColor& a, const QColor& b)
{
    return qAbs(a.lightness() - b.lightness());
}

} // namespace

class PictureOnPageTest : public QObject {
    Q_OBJECT

private:
    QPalette m_startPalette;
    std::unique_ptr<MainWindow> window;

    // Rows of every scheme, and of the program's own light palette where
    // the picture is drawn anew for the screen too, times every page.
    static void addSchemePageRows(bool withStartPalette)
    {
        QTest::addColumn<int>("scheme"); // -1: the palette the program starts with
        QTest::addColumn<int>("page");
        for (int s = withStartPalette ? -1 : 0; s < int(std::size(Schemes)); ++s)
            for (int p = 0; p < 5; ++p)
                QTest::addRow("%s page %d", s < 0 ? "start" : Schemes[s].name, p) << s << p;
    }

    void showWithScheme(int scheme)
    {
        QApplication::setPalette(scheme < 0 ? m_startPalette : paletteOf(Schemes[scheme]));
        window = showWindow();
        window->setDecimalSeparatorSource([] { return QStringLiteral("."); });
    }

private slots:
    void initTestCase() { m_startPalette = QApplication::palette(); }
    void cleanup()
    {
        window.reset();
        QApplication::setPalette(m_startPalette);
    }

    void window_face_is_the_palettes_button_colour_data() { addSchemePageRows(true); }
    void window_face_is_the_palettes_button_colour()
    {
        QFETCH(int, scheme);
        QFETCH(int, page);
        showWithScheme(scheme);
        const QColor face = QApplication::palette().color(QPalette::Button);
        QCOMPARE(window->palette().color(QPalette::Window), face);
        QCOMPARE(pageColour(window->page(std::size_t(page))), face);
    }

    void picture_is_shown_one_to_one_data() { addSchemePageRows(true); }
    void picture_is_shown_one_to_one()
    {
        QFETCH(int, scheme);
        QFETCH(int, page);
        showWithScheme(scheme);
        pageControl(*window).setCurrentIndex(page);
        pickAll(*window, page, Picks[page]);
        const telvino::PictureBox& box = *window->page(std::size_t(page)).picture;
        const QImage shown = box.shownImage();
        const QSize natural = artwork::picture(page)->size;
        QCOMPARE(shown.devicePixelRatio(), screenScale());
        QCOMPARE(shown.size(),
            QSize(int(std::ceil(natural.width() * screenScale())),
                int(std::ceil(natural.height() * screenScale()))));
        QCOMPARE(onScreen(*window, box), shown.convertToFormat(QImage::Format_RGB32));
    }

    void surroundings_take_the_page_colour_data() { addSchemePageRows(screenScale() != 1.0); }
    void surroundings_take_the_page_colour()
    {
        QFETCH(int, scheme);
        QFETCH(int, page);
        showWithScheme(scheme);
        pageControl(*window).setCurrentIndex(page);
        const auto& controls = window->page(std::size_t(page));
        const QImage seen = onScreen(*window, *controls.picture);
        const QImage component = artwork::opacity(page, artwork::Part::Component, screenScale());
        const QImage leaders = artwork::opacity(page, artwork::Part::Leaders, screenScale());
        QCOMPARE(component.size(), seen.size());
        const QColor background = pageColour(controls);

        int clear = 0, wrong = 0, ink = 0, faint = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x) {
                const int solid = qAlpha(component.pixel(x, y)), line = qAlpha(leaders.pixel(x, y));
                if (solid == 0 && line == 0) {
                    ++clear;
                    wrong += seen.pixel(x, y) != background.rgb();
                } else if (solid == 0 && line == 255) {
                    ++ink;
                    faint += lightnessDistance(seen.pixelColor(x, y), background) < 80;
                }
            }
        QVERIFY2(clear > seen.width() * seen.height() / 3, qPrintable(QString::number(clear)));
        QVERIFY2(wrong == 0,
            qPrintable(QStringLiteral("%1 of %2 background pixels are not %3")
                           .arg(wrong)
                           .arg(clear)
                           .arg(background.name())));
        // The leader lines stay readable on the page, light or dark.
        QVERIFY(ink > 20);
        QVERIFY2(
            faint == 0, qPrintable(QStringLiteral("%1 of %2 leader pixels").arg(faint).arg(ink)));
    }

    void component_and_picked_bands_keep_their_colours_data() { addSchemePageRows(true); }
    void component_and_picked_bands_keep_their_colours()
    {
        QFETCH(int, scheme);
        QFETCH(int, page);
        showWithScheme(scheme);
        pageControl(*window).setCurrentIndex(page);
        pickAll(*window, page, Picks[page]);
        const QImage seen = onScreen(*window, *window->page(std::size_t(page)).picture);
        const QImage stored = storedLook(page, Picks[page], screenScale());
        const QImage component = artwork::opacity(page, artwork::Part::Component, screenScale());
        QCOMPARE(stored.size(), seen.size());

        int solid = 0, changed = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                if (qAlpha(component.pixel(x, y)) == 255) {
                    ++solid;
                    changed += seen.pixel(x, y) != stored.pixel(x, y);
                }
        QVERIFY(solid > seen.width() * seen.height() / 8);
        QVERIFY2(changed == 0,
            qPrintable(
                QStringLiteral("%1 of %2 component pixels changed").arg(changed).arg(solid)));

        const auto& art = *artwork::picture(page);
        for (qsizetype b = 0; b < Picks[page].size(); ++b) {
            const QColor wanted = shadeOf(Picks[page][b]).colour;
            const QColor shown = bandMiddle(seen, art.bands[std::size_t(b)].rect);
            QVERIFY2(looksLike(shown, wanted),
                qPrintable(QStringLiteral("band %1 shows %2, wanted %3")
                               .arg(b + 1)
                               .arg(shown.name(), wanted.name())));
        }
    }

    void scaled_picture_has_the_screens_detail_data()
    {
        QTest::addColumn<int>("page");
        for (int p = 0; p < 5; ++p)
            QTest::addRow("page %d", p) << p;
    }
    void scaled_picture_has_the_screens_detail()
    {
        QFETCH(int, page);
        if (screenScale() == 1.0)
            QSKIP("one device pixel per pixel: the stored picture is the screen's detail");
        showWithScheme(-1);
        pageControl(*window).setCurrentIndex(page);
        pickAll(*window, page, Picks[page]);
        const auto& controls = window->page(std::size_t(page));
        const QImage seen = onScreen(*window, *controls.picture);

        // Drawn for this screen: the artwork at its scale, on the page.
        QImage drawn = artwork::render(page,
            artwork::Surface{pageColour(controls),
                controls.sheet->palette().color(controls.sheet->foregroundRole()), screenScale()});
        {
            QPainter painter(&drawn);
            for (qsizetype b = 0; b < Picks[page].size(); ++b) {
                const artwork::BandLook look = shadeOf(Picks[page][b]);
                artwork::paintBand(painter, page, int(b), QColor(look.colour), look.finish);
            }
        }
        QCOMPARE(seen, drawn.convertToFormat(QImage::Format_RGB32));

        // Not the stored picture enlarged: at a whole scale, blocks of
        // scale × scale device pixels that one picture pixel would fill
        // evenly show detail inside.
        const qreal scale = screenScale();
        if (scale == std::floor(scale)) {
            const int n = int(scale);
            int detailed = 0;
            for (int y = 0; y + n <= seen.height(); y += n)
                for (int x = 0; x + n <= seen.width(); x += n) {
                    bool even = true;
                    for (int dy = 0; dy < n; ++dy)
                        for (int dx = 0; dx < n; ++dx)
                            even &= seen.pixel(x + dx, y + dy) == seen.pixel(x, y);
                    detailed += !even;
                }
            QVERIFY2(detailed > 100, qPrintable(QString::number(detailed)));
        }
    }

    void swatch_outlines_stand_out_from_the_list_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QString>("colour");
        for (int s = -1; s < int(std::size(Schemes)); ++s)
            for (const char* colour : {"Siyah", "Kahverengi"})
                QTest::addRow("%s %s", s < 0 ? "start" : Schemes[s].name, colour)
                    << s << QString::fromUtf8(colour);
    }
    void swatch_outlines_stand_out_from_the_list()
    {
        QFETCH(int, scheme);
        QFETCH(QString, colour);
        showWithScheme(scheme);
        for (const char* name : {"cb1", "ComboBox15"}) {
            const auto& combo = control<QComboBox>(*window, name);
            const int contrast = outlineContrast(combo, colour);
            QVERIFY2(contrast >= VisibleContrast,
                qPrintable(QStringLiteral("%1: %2").arg(name).arg(contrast)));
        }
    }

    void palette_change_while_shown_is_followed_and_undone()
    {
        window = showWindow();
        window->setDecimalSeparatorSource([] { return QStringLiteral("."); });
        pageControl(*window).setCurrentIndex(3);
        pickAll(*window, 3, Picks[3]);
        const QImage before = window->grab().toImage();
        const auto& controls = window->page(3);

        QApplication::setPalette(paletteOf(Schemes[1]));
        QApplication::processEvents();
        const QColor face(Schemes[1].button);
        QCOMPARE(window->palette().color(QPalette::Window), face);
        QCOMPARE(pageColour(controls), face);
        const QImage seen = onScreen(*window, *controls.picture);
        QCOMPARE(seen.pixelColor(seen.width() - 1, seen.height() - 1), face);
        QVERIFY(
            outlineContrast(control<QComboBox>(*window, "ComboBox4"), "Siyah") >= VisibleContrast);
        QVERIFY(window->grab().toImage() != before);

        QApplication::setPalette(m_startPalette);
        QApplication::processEvents();
        QCOMPARE(window->grab().toImage(), before);
    }

    void full_pages_for_a_look()
    {
        // Every page fully picked and calculated, in each palette, saved as
        // the window shows it when TELVINO_SHOT_DIR is set.
        const QString dir = qEnvironmentVariable("TELVINO_SHOT_DIR");
        if (dir.isEmpty())
            QSKIP("TELVINO_SHOT_DIR is not set");
        for (int s = -1; s < int(std::size(Schemes)); ++s) {
            showWithScheme(s);
            for (int p = 0; p < 5; ++p) {
                pageControl(*window).setCurrentIndex(p);
                pickAll(*window, p, Picks[p]);
                QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
                const QString name = QStringLiteral("%1-x%2-page%3.png")
                                         .arg(s < 0 ? QStringLiteral("start")
                                                    : QString::fromLatin1(Schemes[s].name))
                                         .arg(screenScale())
                                         .arg(p)
                                         .replace(QLatin1Char(' '), QLatin1Char('-'));
                QVERIFY(window->grab().save(QDir(dir).filePath(name)));
            }
            // And a list of swatches as it drops down.
            auto& combo = control<QComboBox>(*window, "ComboBox15");
            combo.showPopup();
            QApplication::processEvents();
            QVERIFY(combo.view()->window()->grab().save(QDir(dir).filePath(
                QStringLiteral("%1-x%2-list.png")
                    .arg(s < 0 ? QStringLiteral("start") : QString::fromLatin1(Schemes[s].name))
                    .arg(screenScale())
                    .replace(QLatin1Char(' '), QLatin1Char('-')))));
            combo.hidePopup();
            window.reset();
        }
    }

private:
    // How far the outline of `colour`'s swatch stands out from the list it
    // is shown on: the largest lightness difference along the middle row of
    // the swatch's two outer pixels on either side, as the list paints it.
    static int outlineContrast(const QComboBox& combo, const QString& colour)
    {
        const int index = combo.findText(colour, Qt::MatchExactly);
        if (index < 0)
            return -1;
        const QColor list = combo.view()->palette().color(QPalette::Base);
        const qreal dpr = combo.devicePixelRatioF();
        const QPixmap swatch = combo.itemIcon(index).pixmap(telvino::BandComboBox::SwatchSize, dpr);
        QImage shown(swatch.size(), QImage::Format_RGB32);
        shown.setDevicePixelRatio(swatch.devicePixelRatio());
        shown.fill(list);
        QPainter(&shown).drawPixmap(0, 0, swatch);
        const int edge = int(std::lround(2 * dpr)), y = shown.height() / 2;
        int contrast = 0;
        for (int x = 0; x < shown.width(); ++x)
            if (x < edge || x >= shown.width() - edge)
                contrast = qMax(contrast, lightnessDistance(shown.pixelColor(x, y), list));
        return contrast;
    }
};

QTEST_MAIN(PictureOnPageTest)
#include "PictureOnPageTest.moc"
