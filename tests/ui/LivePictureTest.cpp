// SPDX-License-Identifier: GPL-3.0-or-later
// The page's picture follows the colours picked in its drop-downs and goes
// back to its stored look with the drop-downs.
#include "PictureChecks.h"
#include "WindowFixture.h"

#include "Artwork.h"
#include "PictureBox.h"
#include "Pictures.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace testing_ui;

namespace {

// QRect::contains() counts the edge pixels as inside, so a band's outermost row and column belong
// to the band.
bool insideAnyBand(const telvino::artwork::Picture& picture, QPoint point)
{
    for (const auto& band : picture.bands)
        if (band.rect.contains(point))
            return true;
    return false;
}

// Pixels outside every band region that differ between the two images.
int changedOutsideBands(const telvino::artwork::Picture& picture, const QImage& a, const QImage& b)
{
    // Both images are brought to one opaque format, so that a difference in storage or alpha is
    // not counted as a changed pixel.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int changed = 0;
    // Walks the size of the first image; both must be equally large, which the caller checks
    // beforehand.
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            if (!insideAnyBand(picture, {column, row})
                && x.pixel(column, row) != y.pixel(column, row))
                ++changed;
    return changed;
}

} // namespace

// Picks colours through the drop-downs and reads the picture box's image back, either whole
// against the stored picture or at the middle of a band. init() leaves the decimal separator
// alone, so a test here that compares calculated texts sets one itself.
class LivePictureTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;

private slots:
    void init() { window = showWindow(); }
    void cleanup() { window.reset(); }

    // Before anything is picked, each page must show its embedded picture unchanged. The later
    // tests rely on this when they take the image shown at the start as the stored look.
    void stored_look_is_the_decoded_picture_at_start()
    {
        for (int p = 0; p < 5; ++p)
            QCOMPARE(window->page(std::size_t(p)).picture->shownImage(),
                telvino::pictures::embeddedPicture(p));
    }

    // One row for each colour a band's role allows, taken from the layout tables, so a band or
    // colour added there is tested without a change here.
    void picked_colour_paints_its_band_only_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("colour");
        for (int p = 0; p < 5; ++p) {
            const telvino::PageLayout& page = telvino::PageLayouts[std::size_t(p)];
            for (int b = 0; b < int(page.bands.size()); ++b)
                for (const auto colour : telvino::roleColours(page.bands[std::size_t(b)].role)) {
                    // The row's title counts bands from 1 while the `band` column counts from 0.
                    // The name is converted from UTF-8 with its own length, as it holds Turkish
                    // letters.
                    const auto name = telvino::colourName(colour);
                    QTest::addRow("page %d band %d %s", p, b + 1, name.data())
                        << p << b << QString::fromUtf8(name.data(), qsizetype(name.size()));
                }
        }
    }

    void picked_colour_paints_its_band_only()
    {
        QFETCH(int, page);
        QFETCH(int, band);
        QFETCH(QString, colour);
        // Switched before the stored image is taken, because a page change resets the pictures and
        // would undo a pick made earlier.
        pageControl(*window).setCurrentIndex(page);
        const auto& controls = window->page(std::size_t(page));
        const telvino::artwork::Picture& art = *telvino::artwork::picture(page);
        const QImage stored = controls.picture->shownImage();

        // Goes through the drop-down, so the link from the selection to the picture is tested and
        // not just the painting.
        QVERIFY(pick(*window, controls.bands[std::size_t(band)]->objectName(), colour));
        const QImage shown = controls.picture->shownImage().convertToFormat(QImage::Format_RGB32);
        // Has to hold before the next check, which reads both images at the same coordinates.
        QCOMPARE(shown.size(), stored.size());
        // Half of the rule: not one pixel outside the band regions may change. The shade at the
        // middle of the band below is the other half.
        QCOMPARE(changedOutsideBands(art, stored, shown), 0);

        const QColor wanted = shadeOf(colour).colour;
        // Read at the band's middle and judged by looksLike(), not by equality, so the painted
        // band need not match the flat shade exactly.
        const QColor seen = bandMiddle(shown, art.bands[std::size_t(band)].rect);
        QVERIFY2(looksLike(seen, wanted),
            qPrintable(QStringLiteral("band shows %1, wanted %2").arg(seen.name(), wanted.name())));
    }

    void dark_bands_stay_distinguishable_from_the_body()
    {
        // Black and brown on the tan resistor body and the blue capacitor body.
        for (int page : {0, 2}) {
            pageControl(*window).setCurrentIndex(page);
            const auto& controls = window->page(std::size_t(page));
            const auto& art = *telvino::artwork::picture(page);
            // Band 1 becomes black and band 2 brown, the two dark colours that are easiest to
            // confuse.
            QVERIFY(pick(*window, controls.bands[0]->objectName(), "Siyah"));
            QVERIFY(pick(*window, controls.bands[1]->objectName(), "Kahverengi"));
            const QImage shown = controls.picture->shownImage();
            const QColor black = bandMiddle(shown, art.bands[0].rect);
            const QColor brown = bandMiddle(shown, art.bands[1].rect);
            const QRect gap = art.bands[0].rect.united(art.bands[1].rect);
            // A sample of the bare body: halfway across both bands and two rows below band 2.
            // bottom() is the last row inside the rectangle, so for a band on rows 40 to 49 this
            // reads row 51.
            const QColor body = shown.pixel(gap.center().x(), art.bands[1].rect.bottom() + 2);
            // Lightness runs from 0 to 255. Black and brown must be more than 25 apart, and brown
            // more than 40 from the body.
            QVERIFY(qAbs(black.lightness() - brown.lightness()) > 25);
            QVERIFY(qAbs(brown.lightness() - body.lightness()) > 40);
        }
    }

    void blank_entry_shows_the_stored_band_again()
    {
        pageControl(*window).setCurrentIndex(4);
        const auto& controls = window->page(4);
        const QImage stored = controls.picture->shownImage();
        // pick() returns false for a colour the drop-down does not offer, and the picture must
        // stay as it was.
        QVERIFY(!pick(*window, "ComboBox13", "Gümüş")); // not offered: nothing changes
        QCOMPARE(controls.picture->shownImage(), stored);
        QVERIFY(pick(*window, "ComboBox13", "Siyah"));
        // Without this the final check would also pass if picking never changed the picture.
        QVERIFY(controls.picture->shownImage() != stored);
        // Entry 0 is the blank one; choosing it must bring back the stored pixels exactly, with no
        // trace of the black band.
        control<QComboBox>(*window, "ComboBox13").setCurrentIndex(0);
        QCOMPARE(controls.picture->shownImage(), stored);
    }

    // A picture is restored together with its drop-downs, also on pages that are not showing.
    void page_switch_restores_every_picture()
    {
        for (int p = 0; p < 5; ++p) {
            pageControl(*window).setCurrentIndex(p);
            // The last entry is never the blank one here, so each band gets a colour. Each later
            // switch in the loop already clears the pages before it, which leaves page 4 for the
            // switch after the loop.
            for (QComboBox* combo : window->page(std::size_t(p)).bands)
                combo->setCurrentIndex(combo->count() - 1);
        }
        // Leaves page 4, the one page that still has its choices.
        pageControl(*window).setCurrentIndex(1);
        for (int p = 0; p < 5; ++p)
            QCOMPARE(window->page(std::size_t(p)).picture->shownImage(),
                telvino::pictures::embeddedPicture(p));
    }

    void preview_leaves_results_and_record_alone()
    {
        // Fixed so that the result reads 4.7K whatever the regional settings are.
        window->setDecimalSeparatorSource([] { return QStringLiteral("."); });
        QVERIFY(pick(*window, "cb1", "Sarı"));
        QVERIFY(pick(*window, "CB2", "Mor"));
        QVERIFY(pick(*window, "CB3", "Kırmızı"));
        QVERIFY(pick(*window, "CB4", "Altın"));
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        const QString value = caption(*window, "Label1");
        QCOMPARE(value, QStringLiteral("Değer (Ohm) : 4.7K"));
        // A copy of the record, to be compared after more colours are picked.
        const telvino::CalcState record = window->calcState();
        // Blue would make the value 6.7K and silver the tolerance 10 % if picking calculated, so
        // unchanged texts show that a pick is only a preview.
        QVERIFY(pick(*window, "cb1", "Mavi"));
        QVERIFY(pick(*window, "CB4", "Gümüş"));
        QCOMPARE(caption(*window, "Label1"), value);
        QCOMPARE(window->calcState(), record);
    }

    void full_selection_pictures_for_a_look()
    {
        // Each page with every band chosen and calculated: the window shows
        // the results and a picture with every band in its colour. With
        // TELVINO_SHOT_DIR set, the grabs are also saved for a person to see.
        struct Look {
            // Colour names in band order, one for every band of the page.
            QStringList picks;
            // The captions expected after calculating, in write order.
            QStringList results;
        };
        // The index is the page. The values follow from the bands: page 1 is 100 × 100 = 10K, page
        // 3 is 22 × 10 = 220pF, and page 4 is 68 × 0.1 = 6.8pF.
        const Look looks[] = {
            {{"Kahverengi", "Siyah", "Turuncu", "Altın"},
                {"Değer (Ohm) : 10K", "Tölerans (%) : 5"}},
            {{"Kahverengi", "Siyah", "Siyah", "Kırmızı", "Gümüş"},
                {"Değer (Ohm) : 10K", "Tölerans (%) : 10"}},
            {{"Sarı", "Mor", "Turuncu", "Mavi"},
                {"Değer (F) : 47nF", "Çalışma Gerilimi (V) : 630"}},
            {{"Kırmızı", "Kırmızı", "Kahverengi", "Siyah", "Sarı"},
                {"Değer (F) : 220pF", "Çalışma Gerilimi (V) : 400", "Tölerans (%) : 20"}},
            {{"Mavi", "Gri", "Altın", "Beyaz", "Kahverengi", "Yeşil"},
                {"Değer (F) : 6.8pF", "Çalışma Gerilimi (V) : 100", "Tölerans (%) : 10",
                    "Sıcaklık Katsayısı : 5"}},
        };
        window->setDecimalSeparatorSource([] { return QStringLiteral("."); });
        // Empty when the variable is not set, and then nothing is saved.
        const QString dir = qEnvironmentVariable("TELVINO_SHOT_DIR");
        for (int p = 0; p < 5; ++p) {
            const Look& look = looks[p];
            // Comes before the picks, since the switch blanks every drop-down.
            pageControl(*window).setCurrentIndex(p);
            const auto& controls = window->page(std::size_t(p));
            for (std::size_t b = 0; b < controls.bands.size(); ++b)
                QVERIFY(pick(*window, controls.bands[b]->objectName(), look.picks[qsizetype(b)]));
            QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);

            QStringList shownResults;
            for (const QLabel* label : controls.results)
                shownResults << label->text();
            QCOMPARE(shownResults, look.results);

            // Renders the whole window into an image, used both for the comparison below and for
            // the saved file.
            const QImage shot = window->grab().toImage();
            QVERIFY(!shot.isNull());
            const auto& art = *telvino::artwork::picture(p);
            const QImage picture = controls.picture->shownImage();
            for (std::size_t b = 0; b < controls.bands.size(); ++b) {
                const QColor wanted = shadeOf(look.picks[qsizetype(b)]).colour;
                const QColor seen = bandMiddle(picture, art.bands[b].rect);
                QVERIFY2(looksLike(seen, wanted),
                    qPrintable(QStringLiteral("page %1 band %2 shows %3, wanted %4")
                                   .arg(p)
                                   .arg(b + 1)
                                   .arg(seen.name(), wanted.name())));
            }
            // What the window shows is that picture, at the box's corner.
            if (shot.devicePixelRatio() == 1.0) {
                // Turns the box's own corner into window coordinates, where the picture should
                // begin in the grab. This is done at a ratio of 1 only, because at others one unit
                // of these coordinates is not one pixel of the grab.
                const QPoint corner = controls.picture->mapTo(window.get(), QPoint(0, 0));
                const QImage onScreen = shot.copy(QRect(corner, picture.size()))
                                            .convertToFormat(QImage::Format_RGB32);
                QCOMPARE(onScreen, picture.convertToFormat(QImage::Format_RGB32));
            }
            // Comes after the checks, which return on failure, so a page that fails is not saved.
            // Page 0 is written as page0.png.
            if (!dir.isEmpty())
                shot.save(QDir(dir).filePath(QStringLiteral("page%1.png").arg(p)));
        }
    }
};

QTEST_MAIN(LivePictureTest)
#include "LivePictureTest.moc"
