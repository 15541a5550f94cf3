// SPDX-License-Identifier: GPL-3.0-or-later
// What the window and its value dialog announce for a screen reader to
// speak wherever the focus is: the entry a key moves a closed band to, the
// page switched to (before the focus moves), the out-of-date mark once,
// Ctrl+C's and Ctrl+V's word, results that a reset takes back, and what a
// pause in typing in "Değerden renkler" gives, and what "Diğer işaretler"
// reads. Read from the announcer;
// ScreenReaderEventsTest and ScreenReaderSpeechTest hear the same through
// AT-SPI and through Orca.
#include "WindowFixture.h"

#include "ColourSwatches.h"
#include "ResultAnnouncer.h"
#include "ValueDialog.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>

using namespace testing_ui;
using telvino::ResultAnnouncer;

namespace {

QComboBox& band(const MainWindow& window, int page, int index)
{
    return *window.page(std::size_t(page)).bands[std::size_t(index)];
}

ResultAnnouncer& announcerOf(const MainWindow& window)
{
    auto* announcer = window.findChild<ResultAnnouncer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcer)
        qFatal("the window has no announcer");
    return *announcer;
}

// How long a test waits for an announcement due after a pause in typing:
// it comes sooner, but a busy machine under the sanitizers may be late.
constexpr int AnnouncementWait = 30'000;

// Types `keys` one at a time a quarter of the pause apart, as a person
// typing on, and nothing after the last. True when every gap stayed shorter
// than the pause can be (Qt's coarse timers fire up to 5 % early): a starved
// machine may stretch one, and only a gap that short keeps the announcement
// waiting.
bool typeWithoutPausing(QWidget* edit, const QStringList& keys)
{
    QElapsedTimer sinceKey;
    bool allShort = true;
    for (const QString& key : keys) {
        if (sinceKey.isValid()) {
            QTest::qWait(ResultAnnouncer::PauseMilliseconds / 4);
            allShort
                = allShort && sinceKey.elapsed() < ResultAnnouncer::PauseMilliseconds * 95 / 100;
        }
        QTest::keyClicks(edit, key);
        sinceKey.start();
    }
    return allShort;
}

QStringList keysOf(const QString& text)
{
    QStringList keys;
    for (const QChar c : text)
        keys << QString(c);
    return keys;
}

const QString OutOfDate = QStringLiteral(
    "Güncel değil: renkler hesaptan sonra değişti. Yeni sonuç için Hesapla'ya basın.");

} // namespace

class AnnouncementsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;
    telvino::SwatchCache swatches{QColor(0x60, 0x60, 0x60)};

    // The announcer of the dialog open over the window: the window's other one.
    ResultAnnouncer& dialogAnnouncer()
    {
        const auto all
            = window->findChildren<ResultAnnouncer*>(QString(), Qt::FindDirectChildrenOnly);
        if (all.size() != 2)
            qFatal("the window holds %d announcers", int(all.size()));
        return *all.last();
    }

    // What the dialog shows: "Renkler: a, b, c", the problem, or nothing.
    static QString dialogShows(const QDialog& dialog)
    {
        const auto* colours = child<QWidget>(dialog, "colours");
        const auto* problem = child<QLabel>(dialog, "problem");
        if (colours && !colours->isHidden())
            return colours->accessibleName();
        return problem && !problem->isHidden() ? problem->text() : QString();
    }

    bool focusOn(QWidget& widget)
    {
        widget.setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([&] { return widget.hasFocus(); }, 1000);
    }

    // Keys go where a person's would: to the control with the focus.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window.get(), Qt::Key(key), modifiers);
    }

    // Every text announced while `act` runs, in order.
    // Each action of a person's is an event of its own: what the last one
    // announced is not joined to the next.
    QStringList announcedBy(const std::function<void()>& act)
    {
        QTest::qWait(10);
        QSignalSpy spy(&announcerOf(*window), &ResultAnnouncer::announced);
        act();
        QStringList texts;
        for (const QList<QVariant>& call : spy)
            texts << call.first().toString();
        return texts;
    }

    void calculateOn(int page, const QStringList& colours)
    {
        selectAll(*window, page, colours);
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        QCOMPARE(window->results(std::size_t(page)), MainWindow::Results::Current);
        QTest::qWait(10);
    }

private slots:
    void init()
    {
        window = showActiveWindow();
        QVERIFY(QApplication::activeWindow() == window.get());
    }
    void cleanup() { window.reset(); }

    // Each key that moves a closed drop-down: its new entry, as its list
    // entry describes it; the blank entry is "seçilmedi".
    void a_key_moving_a_closed_band_says_its_entry_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("bandIndex");
        QTest::addColumn<QString>("from"); // empty: the blank entry
        QTest::addColumn<int>("key");      // 0: the letters below are typed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("said");
        const int none = 0;
        QTest::newRow("Down on a digit") << 0 << 0 << "" << int(Qt::Key_Down) << ""
                                         << "Siyah" << QStringList{"Siyah: 0"};
        QTest::newRow("Up on a digit") << 0 << 1 << "Kırmızı" << int(Qt::Key_Up) << ""
                                       << "Kahverengi" << QStringList{"Kahverengi: 1"};
        QTest::newRow("End") << 0 << 0 << "" << int(Qt::Key_End) << ""
                             << "Beyaz" << QStringList{"Beyaz: 9"};
        QTest::newRow("Home to the blank entry") << 0 << 0 << "Mavi" << int(Qt::Key_Home) << ""
                                                 << "" << QStringList{"seçilmedi"};
        QTest::newRow("Up at the top stays") << 0 << 0 << "" << int(Qt::Key_Up) << ""
                                             << "" << QStringList{};
        QTest::newRow("a letter") << 0 << 0 << "" << none << "k"
                                  << "Kahverengi" << QStringList{"Kahverengi: 1"};
        QTest::newRow("the same letter again goes on")
            << 0 << 0 << "" << none << "kk"
            << "Kırmızı" << QStringList{"Kahverengi: 1", "Kırmızı: 2"};
        QTest::newRow("letters typed together") << 0 << 0 << "" << none << "mo"
                                                << "Mor" << QStringList{"Mavi: 6", "Mor: 7"};
        QTest::newRow("a capital letter") << 0 << 0 << "" << none << "G"
                                          << "Gri" << QStringList{"Gri: 8"};
        QTest::newRow("a letter no entry begins with") << 0 << 0 << "Sarı" << none << "z"
                                                       << "Sarı" << QStringList{};
        QTest::newRow("Down on a multiplier") << 0 << 2 << "" << int(Qt::Key_Down) << ""
                                              << "Siyah" << QStringList{"Siyah: ×1"};
        QTest::newRow("Down on a tolerance") << 1 << 4 << "" << int(Qt::Key_Down) << ""
                                             << "Kahverengi" << QStringList{"Kahverengi: ±1 %"};
        QTest::newRow("Down on a working voltage")
            << 2 << 3 << "" << int(Qt::Key_Down) << ""
            << "Kahverengi" << QStringList{"Kahverengi: 100 V"};
    }

    void a_key_moving_a_closed_band_says_its_entry()
    {
        QFETCH(int, page);
        QFETCH(int, bandIndex);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QString, entry);
        QFETCH(QStringList, said);
        pageControl(*window).setCurrentIndex(page);
        QComboBox& combo = band(*window, page, bandIndex);
        if (!from.isEmpty())
            QVERIFY(pick(*window, combo.objectName(), from));
        QVERIFY(focusOn(combo));
        const QStringList texts = announcedBy([&] {
            if (key)
                press(key);
            else
                QTest::keyClicks(&combo, typed);
        });
        QCOMPARE(texts, said);
        QCOMPARE(combo.currentText().trimmed(), entry);
        QVERIFY(!combo.view()->isVisible());
    }

    // A band reached says its colour after the screen reader names it; a
    // blank one says nothing more.
    void a_band_taking_the_focus_says_its_colour()
    {
        QVERIFY(pick(*window, "cb1", "Kırmızı"));
        QVERIFY(focusOn(calculateButton(*window)));
        QCOMPARE(announcedBy([&] {
            QVERIFY(focusOn(band(*window, 0, 0)));
            QTest::qWait(10);
        }),
            QStringList{"Kırmızı: 2"});
        QCOMPARE(announcedBy([&] {
            QVERIFY(focusOn(band(*window, 0, 1)));
            QTest::qWait(10);
        }),
            QStringList());
    }

    // The open list speaks its entries itself, and a program's choice is
    // not a step of the person's.
    // Texts announced while one event is handled are read as one; the
    // same text twice among them is read once, and a text that only ends
    // like the last one is no repeat.
    void a_text_said_twice_while_one_event_is_handled_is_said_once()
    {
        ResultAnnouncer& announcer = announcerOf(*window);
        const QStringList texts = announcedBy([&] {
            announcer.announce(QStringLiteral("Renkler: Sarı"));
            announcer.announce(QStringLiteral("Renkler: Sarı"));
            announcer.announce(QStringLiteral("Sarı"));
        });
        QCOMPARE(texts, (QStringList{"Renkler: Sarı", "Sarı"}));
        QCOMPARE(announcer.text(), QStringLiteral("Renkler: Sarı\nSarı"));
    }

    void a_band_set_otherwise_says_nothing()
    {
        QComboBox& combo = band(*window, 0, 0);
        QVERIFY(focusOn(combo));
        QCOMPARE(announcedBy([&] { combo.setCurrentIndex(3); }), QStringList());
        QCOMPARE(announcedBy([&] { QVERIFY(pick(*window, "CB2", "Mor")); }), QStringList());
    }

    void page_keys_say_the_page_before_the_focus_moves_data()
    {
        QTest::addColumn<QString>("focus"); // a control's name, or "tabbar"
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("said");    // empty: nothing
        QTest::addColumn<QString>("landing"); // where the focus ends; empty: it stays
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("Ctrl+PgDn on a band")
            << "cb1" << int(Qt::Key_PageDown) << ctrl << "Direnç(5)"
            << "cb5_1";
        QTest::newRow("Ctrl+PgUp on a band wraps round")
            << "CB3" << int(Qt::Key_PageUp) << ctrl << "Kondansatör(6)"
            << "ComboBox10";
        QTest::newRow("Ctrl+Tab on a band") << "CB2" << int(Qt::Key_Tab) << ctrl << "Direnç(5)"
                                            << "cb5_1";
        QTest::newRow("Ctrl+PgDn on Hesapla")
            << "Button3" << int(Qt::Key_PageDown) << ctrl << "Direnç(5)"
            << "";
        QTest::newRow("Ctrl+Shift+Tab on Çıkış")
            << "Button2" << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier)
            << "Kondansatör(6)"
            << "";
        // The tab bar has the new tab spoken as its focus.
        QTest::newRow("Ctrl+PgDn on the tab bar") << "tabbar" << int(Qt::Key_PageDown) << ctrl << ""
                                                  << "";
    }

    void page_keys_say_the_page_before_the_focus_moves()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, said);
        QFETCH(QString, landing);
        QWidget* target = focus == "tabbar" ? static_cast<QWidget*>(pageControl(*window).tabBar())
                                            : child<QWidget>(*window, focus);
        QVERIFY(target && focusOn(*target));
        QStringList order;
        const auto spoken = connect(&announcerOf(*window), &ResultAnnouncer::announced,
            [&](const QString& text) { order << text; });
        const auto moved = connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
            order << "focus " + (now ? now->objectName() : QString());
        });
        press(key, Qt::KeyboardModifiers(modifiers));
        disconnect(spoken);
        disconnect(moved);
        // The caption goes out before the focus moves at all, and once.
        const QStringList captions = order.filter(QRegularExpression("^(?!focus )"));
        QCOMPARE(captions, said.isEmpty() ? QStringList() : QStringList{said});
        if (!said.isEmpty())
            QCOMPARE(order.first(), said);
        if (landing.isEmpty())
            QCOMPARE(captions.size(), order.size());
        else
            QCOMPARE(order.last(), "focus " + landing);
    }

    void a_click_on_a_tab_says_the_page()
    {
        QVERIFY(focusOn(calculateButton(*window)));
        QTabBar& tabs = *pageControl(*window).tabBar();
        const QStringList texts = announcedBy(
            [&] { QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(3).center()); });
        QCOMPARE(pageControl(*window).currentIndex(), 3);
        QCOMPARE(texts, QStringList{"Kondansatör(5)"});
        QCOMPARE(announcedBy([&] {
            QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(3).center());
        }),
            QStringList());
    }

    // The first change after "Hesapla" says the entry and then the mark, as
    // one announcement; later changes only their entry.
    void out_of_date_mark_is_said_once_after_the_change()
    {
        calculateOn(0, {"Sarı", "Mor", "Kırmızı", "Altın"});
        QComboBox& tolerance = band(*window, 0, 3);
        QVERIFY(focusOn(tolerance));
        QCOMPARE(
            announcedBy([&] { press(Qt::Key_Down); }), (QStringList{"Gümüş: ±10 %", OutOfDate}));
        QCOMPARE(announcerOf(*window).text(), "Gümüş: ±10 %\n" + OutOfDate);
        QCOMPARE(announcedBy([&] { press(Qt::Key_Up); }), QStringList{"Altın: ±5 %"});
        QCOMPARE(window->results(0), MainWindow::Results::OutOfDate);

        // A change by other means marks the results too, and says so.
        calculateOn(0, {"Sarı", "Mor", "Kırmızı", "Altın"});
        QCOMPARE(
            announcedBy([&] { QVERIFY(pick(*window, "cb1", "Mavi")); }), QStringList{OutOfDate});
    }

    void ctrl_c_on_results_out_of_date_says_why()
    {
        calculateOn(0, {"Sarı", "Mor", "Kırmızı", "Altın"});
        QVERIFY(pick(*window, "cb1", "Mavi"));
        QVERIFY(focusOn(band(*window, 0, 0)));
        QCOMPARE(announcedBy([&] { press(Qt::Key_C, Qt::ControlModifier); }),
            QStringList{"Kopyalanmadı: sonuçlar güncel değil. Önce Hesapla'ya basın."});
    }

    void ctrl_v_says_the_colours_it_sets_or_what_is_wrong_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("a value") << "4k7" << QStringList{"Renkler: Sarı, Mor, Kırmızı"};
        QTest::newRow("the value line Ctrl+C copies")
            << "Değer (Ohm) : 470\nTölerans (%) : 5"
            << QStringList{"Renkler: Sarı, Mor, Kahverengi"};
        QTest::newRow("five digits")
            << "1k23"
            << QStringList{"Direnç(4) en çok iki anlamlı basamak gösterir; "
                           "en yakın: 1.2K ve 1.3K. Direnç(5) bu değeri "
                           "gösterir."};
    }

    void ctrl_v_says_the_colours_it_sets_or_what_is_wrong()
    {
        QFETCH(QString, clipboard);
        QFETCH(QStringList, said);
        QApplication::clipboard()->setText(clipboard);
        QVERIFY(focusOn(calculateButton(*window)));
        QCOMPARE(announcedBy([&] { press(Qt::Key_V, Qt::ControlModifier); }), said);
    }

    // The results a reset takes off the page are not what the announcement
    // says any more; what a page switch said stays.
    void results_leave_the_announcement_with_the_labels()
    {
        ResultAnnouncer& announcer = announcerOf(*window);
        calculateOn(0, {"Sarı", "Mor", "Kırmızı", "Altın"});
        QCOMPARE(announcer.text(), QStringLiteral("Değer (Ohm) : 4.7K\nTölerans (%) : 5"));
        pageControl(*window).setCurrentIndex(2);
        QCOMPARE(announcer.text(), QString());

        calculateOn(2, {"Kahverengi", "Siyah", "Turuncu", "Kırmızı"});
        QVERIFY(focusOn(band(*window, 2, 0)));
        press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pageControl(*window).currentIndex(), 3);
        QCOMPARE(announcer.text(), QStringLiteral("Kondansatör(5)"));
        QCOMPARE(window->results(2), MainWindow::Results::Idle);
    }

    // Nothing while the person types; once typing pauses, the colours the
    // value gives or what is wrong with it.
    void a_pause_in_typing_says_what_the_value_gives_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        QTest::newRow("a value") << "4k7"
                                 << "Renkler: Sarı, Mor, Kırmızı";
        QTest::newRow("one digit too many")
            << "1k23"
            << "Direnç(4) en çok iki anlamlı basamak gösterir; en yakın: 1.2K ve 1.3K. "
               "Direnç(5) bu değeri gösterir.";
        QTest::newRow("not a number") << "abc"
                                      << "Bu bir sayı değil: abc";
        QTest::newRow("a capacitor's unit") << "4.7 µF"
                                            << "Bu bir direnç sayfası; F kondansatör birimidir.";
    }

    void a_pause_in_typing_says_what_the_value_gives()
    {
        QFETCH(QString, typed);
        QFETCH(QString, said);
        telvino::ValueDialog dialog(telvino::PageLayouts[0], ".", swatches, window.get());
        ResultAnnouncer& announcer = dialogAnnouncer();
        QSignalSpy spy(&announcer, &ResultAnnouncer::announced);
        auto* edit = child<QLineEdit>(dialog, "valueEdit");
        QVERIFY(edit);
        const bool noPause = typeWithoutPausing(edit, keysOf(typed));
        QVERIFY2(!noPause || spy.isEmpty(), "spoke before typing paused");
        const qsizetype early = spy.size();
        QVERIFY(spy.wait(AnnouncementWait));
        QCOMPARE(spy.size(), early + 1);
        QCOMPARE(spy.last().first().toString(), said);
        QCOMPARE(dialogShows(dialog), said);
    }

    // Once the value is gone there is nothing to say, and nothing said stays.
    void emptying_the_value_says_nothing()
    {
        telvino::ValueDialog dialog(telvino::PageLayouts[0], ".", swatches, window.get());
        ResultAnnouncer& announcer = dialogAnnouncer();
        QSignalSpy spy(&announcer, &ResultAnnouncer::announced);
        auto* edit = child<QLineEdit>(dialog, "valueEdit");
        QTest::keyClicks(edit, "4k7");
        QVERIFY(spy.wait(AnnouncementWait));
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::qWait(2 * ResultAnnouncer::PauseMilliseconds);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(announcer.text(), QString());
    }

    // The dialog's other bands say their entry as they take the focus and
    // as a key moves them, and the colours follow after the pause.
    void a_key_on_the_dialogs_tolerance_says_the_entry_then_the_colours()
    {
        telvino::ValueDialog dialog(telvino::PageLayouts[0], ".", swatches, window.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ResultAnnouncer& announcer = dialogAnnouncer();
        QSignalSpy spy(&announcer, &ResultAnnouncer::announced);
        QTest::keyClicks(child<QLineEdit>(dialog, "valueEdit"), "4k7");
        QVERIFY(spy.wait(AnnouncementWait));
        auto* tolerance = child<QComboBox>(dialog, "band4");
        QVERIFY(tolerance);
        tolerance->setFocus();
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(spy.last().first().toString(), QStringLiteral("Olduğu gibi kalsın"));
        QTest::keyClick(tolerance, Qt::Key_Down);
        QCOMPARE(spy.size(), 3);
        QCOMPARE(spy.last().first().toString(), QStringLiteral("Kahverengi: ±1 %"));
        QVERIFY(spy.wait(AnnouncementWait));
        QCOMPARE(spy.last().first().toString(),
            QStringLiteral("Renkler: Sarı, Mor, Kırmızı, Kahverengi"));
    }

    // "Diğer işaretler": the results as the last band is chosen, after the
    // colour a key moved to; a printed code's readings once typing pauses,
    // and at once when the choice of kind changes them.
    void the_markings_dialog_says_what_it_reads()
    {
        QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
        auto* dialog = window->findChild<QDialog*>("MarkingsDialog");
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        ResultAnnouncer& announcer = dialogAnnouncer();
        QSignalSpy spy(&announcer, &ResultAnnouncer::announced);
        const auto said = [&] {
            QStringList texts;
            for (const QList<QVariant>& call : spy)
                texts << call.first().toString();
            spy.clear();
            return texts;
        };

        QVERIFY(pick(*dialog, "r3Band1", "Sarı"));
        QVERIFY(pick(*dialog, "r3Band2", "Mor"));
        QCOMPARE(said(), QStringList{});
        auto* last = child<QComboBox>(*dialog, "r3Band3");
        QVERIFY(focusOn(*last));
        QTest::qWait(10); // the band's name and colour, said as the focus arrives
        said();
        QTest::keyClick(last, Qt::Key_K); // Kahverengi
        QCOMPARE(said(),
            (QStringList{"Kahverengi: ×10",
                "Değer (Ohm) : 470 \nTölerans (%) : 20\nAralık (Ohm) : 376 – 564\n"
                "Standart seriler : E3, E6, E12, E24, E192"}));

        auto* code = child<QLineEdit>(*dialog, "codeEdit");
        if (typeWithoutPausing(code, {"1", "0", "3"}))
            QCOMPARE(said().join("/"), QString());
        else
            said(); // a gap as long as a pause: a reading of "1" or "10" may have been said
        QVERIFY(spy.wait(AnnouncementWait));
        QCOMPARE(
            said(), QStringList{"SMD direnç, 3 rakam (Ohm) : 10K\nkondansatör kodu (F) : 10nF"});
        child<QAbstractButton>(*dialog, "onlyCapacitors")->click();
        QCOMPARE(said(), QStringList{"kondansatör kodu (F) : 10nF"});

        QTest::keyClicks(code, "x");
        QVERIFY(spy.wait(AnnouncementWait));
        QCOMPARE(said(), QStringList{"Hiçbir kondansatör kodu bu yazıyı okumuyor."});
        dialog->reject();
    }

    // The dialog's announcer is the window's to a screen reader while the
    // dialog is open, and goes with it, whatever it still had to say.
    void the_dialogs_announcer_goes_with_the_dialog()
    {
        const auto announcers = [&] {
            return window->findChildren<ResultAnnouncer*>(QString(), Qt::FindDirectChildrenOnly)
                .size();
        };
        QCOMPARE(announcers(), 1);
        {
            telvino::ValueDialog dialog(telvino::PageLayouts[0], ".", swatches, window.get());
            QCOMPARE(announcers(), 2);
            QVERIFY(dialog.findChildren<ResultAnnouncer*>().isEmpty());
            QTest::keyClicks(child<QLineEdit>(dialog, "valueEdit"), "4k7");
        }
        QCOMPARE(announcers(), 1);
        QSignalSpy spy(&announcerOf(*window), &ResultAnnouncer::announced);
        QTest::qWait(2 * ResultAnnouncer::PauseMilliseconds);
        QVERIFY(spy.isEmpty());
    }
};

QTEST_MAIN(AnnouncementsTest)
#include "AnnouncementsTest.moc"
