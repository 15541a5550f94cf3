// SPDX-License-Identifier: GPL-3.0-or-later
// "Fotoğraftan oku" on a reading that takes a while, on any machine: this
// program finds the test reader module, which holds each reading at its
// start for TELVINO_SLOW_READING_MS and at its end for a second
// (tests/photo/SlowReader.cpp). The progress bar and "Durdur" appear only
// once the reading has gone on for a while, the focus stays on the first
// band where the result will leave it, and the reading can be stopped.
#include "WindowFixture.h"

#include "PhotoDialog.h"
#include "PhotoView.h"
#include "ResultAnnouncer.h"
#include "SynthPhoto.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>

using namespace testing_ui;
using telvino::PhotoDialog;

namespace {

// Longer than anything here takes: a step that never comes fails the test
// rather than hanging it.
constexpr int WaitMilliseconds = 60'000;

// The earliest the progress may show: Qt's coarse timers, as the dialog's
// delay is, may fire up to 5 % early.
constexpr int EarliestProgress = PhotoDialog::ProgressDelayMilliseconds * 95 / 100;

// The photo the screen-reader test reads: a tight crop of a 24 kΩ ±5 %
// resistor, which the reader reads surely.
constexpr std::uint64_t PhotoSeed = 1017;
const QStringList PhotoBands{"Kırmızı", "Sarı", "Turuncu", "Altın"};

QString announcement(const QDialog& dialog)
{
    const auto announcers = dialog.parentWidget()->findChildren<telvino::ResultAnnouncer*>(
        Qt::FindDirectChildrenOnly);
    return announcers.size() >= 2 ? announcers.last()->text() : QStringLiteral("<no announcer>");
}

QStringList dialogBands(const QDialog& dialog)
{
    QStringList colours;
    for (int band = 1; band <= 4; ++band)
        colours << child<QComboBox>(dialog, QStringLiteral("band%1").arg(band))->currentText();
    return colours;
}

} // namespace

class SlowReadingTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;
    QTemporaryDir files;
    QString photoPath;

    // Reads the photo with each reading held `holdMs` at its start, and lets
    // `use` work in the dialog as soon as it is open and active, the reading
    // still under way; `use` must close it. `started` runs from just before
    // the reading started.
    void withSlowReading(
        int holdMs, const std::function<void(PhotoDialog&, const QElapsedTimer& started)>& use)
    {
        qputenv("TELVINO_SLOW_READING_MS", QByteArray::number(holdMs));
        QElapsedTimer started;
        int seen = 0;
        ModalCatcher catcher([&](QWidget* modal) {
            auto* dialog = qobject_cast<PhotoDialog*>(modal);
            if (!dialog) {
                ModalCatcher::forceClose(modal);
                return;
            }
            ++seen;
            // The window system's word, and the application's after it.
            if (!QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }, WaitMilliseconds)) {
                QTest::qFail("the dialog never became active", __FILE__, __LINE__);
                ModalCatcher::forceClose(dialog);
                return;
            }
            use(*dialog, started);
        });
        started.start();
        catcher.run([&] { window->readPhotoFile(photoPath); });
        QCOMPARE(seen, 1);
        QCOMPARE(catcher.stuck(), 0);
    }

private slots:
    void initTestCase()
    {
        photoPath = files.filePath("photo.png");
        QFile file(photoPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        telvino::synth::Overrides png;
        png.fileType = telvino::synth::FileType::Png;
        file.write(telvino::synth::generate(PhotoSeed, png).bytes);
    }

    void init()
    {
        window = showActiveWindow();
        QVERIFY(QApplication::activeWindow() == window.get());
    }
    void cleanup() { window.reset(); }

    void the_progress_shows_only_after_a_while_and_the_focus_stays_on_the_first_band()
    {
        QStringList valuesWhileShown;
        QString announced;
        withSlowReading(1500, [&](PhotoDialog& dialog, const QElapsedTimer& started) {
            auto* progress = child<QProgressBar>(dialog, "progress");
            auto* stop = child<QPushButton>(dialog, "stop");
            auto* first = child<QComboBox>(dialog, "band1");
            connect(progress, &QProgressBar::valueChanged, &dialog,
                [&valuesWhileShown, progress](int value) {
                    if (progress->isVisible())
                        valuesWhileShown << QString::number(value);
                });

            // Opened on the control a proposal leaves the focus on.
            QVERIFY(dialog.isReading());
            QCOMPARE(QApplication::focusWidget(), first);
            // A machine slow enough to get here late may show the bar already,
            // but never before the delay.
            const bool shownAtOnce = progress->isVisible();
            QVERIFY(!shownAtOnce || started.elapsed() >= EarliestProgress);
            QCOMPARE(stop->isVisible(), shownAtOnce);

            QVERIFY(QTest::qWaitFor([&] { return progress->isVisible(); }, WaitMilliseconds));
            QVERIFY(started.elapsed() >= EarliestProgress);
            QVERIFY(dialog.isReading());
            QVERIFY(stop->isVisible());
            // "Durdur" is offered, not forced on the person.
            QCOMPARE(QApplication::focusWidget(), first);

            QVERIFY(QTest::qWaitFor([&] { return !dialog.isReading(); }, WaitMilliseconds));
            QVERIFY(!progress->isVisible());
            QVERIFY(!stop->isVisible());
            QCOMPARE(dialogBands(dialog), PhotoBands);
            QCOMPARE(QApplication::focusWidget(), first);
            announced = announcement(dialog);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        // How far it had come was there to be heard, and the end was left to
        // the result: a screen reader speaks 100 % at once.
        QVERIFY(!valuesWhileShown.isEmpty());
        QVERIFY2(!valuesWhileShown.contains("100"), qPrintable(valuesWhileShown.join(' ')));
        QCOMPARE(announced, "Direnç(4): Kırmızı, Sarı, Turuncu, Altın. Güven: emin");
    }

    void a_reading_is_stopped_and_a_second_esc_leaves_data()
    {
        QTest::addColumn<bool>("withTheButton");
        QTest::newRow("Esc") << false;
        QTest::newRow("Durdur") << true;
    }

    void a_reading_is_stopped_and_a_second_esc_leaves()
    {
        QFETCH(bool, withTheButton);
        selectAll(*window, 2, {"Sarı", "Mor", "Turuncu", "Kırmızı"});
        const QStringList before = pageSelection(*window, 2);
        QString message;
        // Held far longer than the test waits: only stopping ends it.
        withSlowReading(10 * WaitMilliseconds, [&](PhotoDialog& dialog, const QElapsedTimer&) {
            auto* progress = child<QProgressBar>(dialog, "progress");
            QVERIFY(QTest::qWaitFor([&] { return progress->isVisible(); }, WaitMilliseconds));
            QVERIFY(dialog.isReading());
            QVERIFY(!child<QPushButton>(dialog, "apply")->isEnabled());
            if (withTheButton)
                child<QPushButton>(dialog, "stop")->click();
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
            QVERIFY(dialog.isVisible());
            QVERIFY(QTest::qWaitFor([&] { return !dialog.isReading(); }, WaitMilliseconds));
            message = child<QLabel>(dialog, "message")->text();
            // Nothing was weighed; the colours are for the person.
            QVERIFY(child<telvino::PhotoView>(dialog, "photo")->bands().empty());
            QCOMPARE(QApplication::focusWidget(), child<QComboBox>(dialog, "kind"));
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(message, "Okuma durduruldu. Renkleri kendiniz seçebilirsiniz.");
        QCOMPARE(pageControl(*window).currentIndex(), 2);
        QCOMPARE(pageSelection(*window, 2), before);
    }
};

QTEST_MAIN(SlowReadingTest)
#include "SlowReadingTest.moc"
