// SPDX-License-Identifier: GPL-3.0-or-later
// The window looks exactly as it did when its pictures in looks/ were taken:
// each page blank, each page after a calculation, and the About box, grabbed
// on the offscreen platform with the design font. A change that moves one
// pixel fails here; to accept a deliberate change of the look, run the test
// with TELVINO_LOOKS_UPDATE=1 and commit the new pictures with the change.
// A mismatch leaves the grab beside the test binary for a person to compare.
#include "WindowFixture.h"

#include <QDir>
#include <QMessageBox>
#include <QToolButton>

using namespace testing_ui;

namespace {

QString referencePath(const QString& name)
{
    return QDir(QStringLiteral(TELVINO_LOOKS_DIR)).filePath(name + QStringLiteral(".png"));
}

// Empty when `shot` is the reference picture `name`, else what differs.
QString compareWithReference(const QImage& shot, const QString& name)
{
    const QImage actual = shot.convertToFormat(QImage::Format_RGB32);
    if (qEnvironmentVariableIntValue("TELVINO_LOOKS_UPDATE") != 0) {
        actual.save(referencePath(name));
        return {};
    }
    const QImage expected = QImage(referencePath(name)).convertToFormat(QImage::Format_RGB32);
    if (expected.isNull())
        return QStringLiteral("no reference picture %1").arg(referencePath(name));
    QString difference;
    if (actual.size() != expected.size()) {
        difference = QStringLiteral("%1 is %2×%3, the reference %4×%5")
                         .arg(name)
                         .arg(actual.width())
                         .arg(actual.height())
                         .arg(expected.width())
                         .arg(expected.height());
    } else {
        int changed = 0;
        QRect where;
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                if (actual.pixel(x, y) != expected.pixel(x, y)) {
                    ++changed;
                    where |= QRect(x, y, 1, 1);
                }
        if (changed == 0)
            return {};
        difference = QStringLiteral("%1: %2 pixels differ within %3,%4 %5×%6")
                         .arg(name)
                         .arg(changed)
                         .arg(where.x())
                         .arg(where.y())
                         .arg(where.width())
                         .arg(where.height());
    }
    const QString saved = QDir::current().filePath(name + QStringLiteral("-actual.png"));
    actual.save(saved);
    return difference + QStringLiteral(" (grab saved as %1)").arg(saved);
}

} // namespace

class WindowLookTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;

private slots:
    void initTestCase()
    {
        window = showWindow();
        window->setDecimalSeparatorSource([] { return QStringLiteral("."); });
    }
    void cleanupTestCase() { window.reset(); }

    void every_page_looks_as_designed()
    {
        for (int p = 0; p < 5; ++p) {
            pageControl(*window).setCurrentIndex(p);
            QApplication::processEvents();
            const QString difference
                = compareWithReference(window->grab().toImage(), QStringLiteral("page%1").arg(p));
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }

    void every_page_after_a_calculation_looks_as_designed()
    {
        const QStringList picks[] = {
            {"Sarı", "Mor", "Kırmızı", "Altın"},
            {"Turuncu", "Turuncu", "Siyah", "Kahverengi", "Altın"},
            {"Kahverengi", "Siyah", "Turuncu", "Kırmızı"},
            {"Sarı", "Mor", "Mavi", "Yeşil", "Mavi"},
            {"Kırmızı", "Kırmızı", "Kahverengi", "Beyaz", "Sarı", "Kırmızı"},
        };
        for (int p = 0; p < 5; ++p) {
            pageControl(*window).setCurrentIndex(p);
            const auto& bands = window->page(std::size_t(p)).bands;
            for (std::size_t b = 0; b < bands.size(); ++b)
                QVERIFY(pick(*window, bands[b]->objectName(), picks[p][qsizetype(b)]));
            QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
            QApplication::processEvents();
            const QString difference = compareWithReference(
                window->grab().toImage(), QStringLiteral("calculated%1").arg(p));
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }

    void about_box_looks_as_designed()
    {
        QString difference = QStringLiteral("the About box did not open");
        ModalCatcher catcher([&](QWidget* modal) {
            difference = compareWithReference(modal->grab().toImage(), QStringLiteral("about"));
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->buttons().first()->click();
            else
                ModalCatcher::forceClose(modal);
        });
        catcher.run([&] { control<QToolButton>(*window, "SpeedButton1").click(); });
        QCOMPARE(catcher.stuck(), 0);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

QTEST_MAIN(WindowLookTest)
#include "WindowLookTest.moc"
