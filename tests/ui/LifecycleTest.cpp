// SPDX-License-Identifier: GPL-3.0-or-later
// The window in use: the reset on show and page change, calculations
// through the widgets, the About box from each of its triggers, copy and exit.
#include "WindowFixture.h"

#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>

#include "Decoder.h"
#include "PictureBox.h"

using namespace testing_ui;

namespace {

// Every page's idle captions, pages in order, labels in write order.
QStringList allIdleCaptions()
{
    QStringList captions;
    for (const DesignedPage& page : DesignedPages)
        captions << page.idleCaptions;
    return captions;
}

// Every result label's caption, pages in order, labels in write order.
QStringList allCaptions(const MainWindow& window)
{
    // Collected in the same page-then-label order as allIdleCaptions(), so the two lists can be
    // compared item by item.
    QStringList captions;
    for (std::size_t p = 0; p < telvino::PageCount; ++p)
        for (const QLabel* label : window.page(p).results)
            captions << label->text();
    return captions;
}

// True when every drop-down on every page is on entry 0, the blank one. An index of -1, no entry
// at all, counts as not blank.
bool allBlank(const MainWindow& window)
{
    for (std::size_t p = 0; p < telvino::PageCount; ++p)
        for (const QComboBox* combo : window.page(p).bands)
            if (combo->currentIndex() != 0)
                return false;
    return true;
}

// Compares the whole record with a freshly reset one, letting only PageIndex differ. A caller that
// passes the window's own PageIndex leaves the page unchecked and tests just the other fields.
bool isResetState(const MainWindow& window, std::int32_t page)
{
    telvino::CalcState expected;
    telvino::ResetCalcState(expected);
    // Set after the reset, so that the argument holds whatever the reset does to PageIndex.
    expected.PageIndex = page;
    return window.calcState() == expected;
}

// Copies of what the box showed, taken while it is open, because the checks run after it has been
// dismissed.
struct AboutSeen {
    QString title;
    QString text;
    QStringList buttons;
    bool information = false;
    // Centre of the box's frame minus the centre of the screen's available area, in pixels; (0, 0)
    // is exactly centred.
    QPoint centreOffset;
};

// Reads the About box a user sees and dismisses it with its only button.
std::function<void(QWidget*)> readAbout(std::vector<AboutSeen>& seen)
{
    // Holds `seen` by reference, so the vector has to outlive the catcher that keeps this handler.
    return [&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Any other modal is closed without an entry, so the test goes on and fails on the count
        // of boxes seen instead of waiting for ever.
        if (!box) {
            modal->close();
            return;
        }
        AboutSeen about;
        about.title = box->windowTitle();
        about.text = box->text();
        about.information = box->icon() == QMessageBox::Information;
        for (QAbstractButton* button : box->buttons())
            about.buttons << button->text();
        about.centreOffset
            = box->frameGeometry().center() - box->screen()->availableGeometry().center();
        // Recorded before the click, since the click dismisses the box the values are read from.
        seen.push_back(about);
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    };
}

} // namespace

// Drives a real window by object name and checks captions, drop-downs and the calculation record
// after each action. Qt Test runs the private slots as tests; a slot ending in _data fills the
// rows for the slot it is named after, and init() and cleanup() run around every row, so no row
// sees another's window.
class LifecycleTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;

private slots:
    void init()
    {
        window = showWindow();
        // A fixed point keeps the expected texts independent of the regional settings of the
        // machine running the tests.
        window->setDecimalSeparatorSource([] { return QStringLiteral("."); });
    }
    void cleanup() { window.reset(); }

    void first_show_has_page_zero_all_blank_and_idle_captions()
    {
        QCOMPARE(pageControl(*window).currentIndex(), 0);
        QVERIFY(allBlank(*window));
        QCOMPARE(allCaptions(*window), allIdleCaptions());
        // The page is taken from the record itself, so this checks every field but PageIndex.
        QVERIFY(isResetState(*window, window->calcState().PageIndex));
        // The idle suffix is one space, not an empty string; the caption in the 990 ohm row below
        // ends in a space too.
        QCOMPARE(window->calcState().UnitSuffix, QStringLiteral(" ").toStdString());
    }

    // Pages count from 0, colours are in band order and expected captions in write order, which
    // need not follow the bands.
    void calculation_through_the_widgets_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("expected");
        // Yellow 4, violet 7 and red ×100 make 4700, shown as 4.7K; gold is 5 %.
        QTest::newRow("r4 4.7K") << 0 << QStringList{"Sarı", "Mor", "Kırmızı", "Altın"} << "."
                                 << QStringList{"Değer (Ohm) : 4.7K", "Tölerans (%) : 5"};
        QTest::newRow("r4 4,7K") << 0 << QStringList{"Sarı", "Mor", "Kırmızı", "Altın"} << ","
                                 << QStringList{"Değer (Ohm) : 4,7K", "Tölerans (%) : 5"};
        // 99 × 10 = 990 stays below 1000, so there is no K and the caption ends in a space.
        QTest::newRow("r4 990 ohm")
            << 0 << QStringList{"Beyaz", "Beyaz", "Kahverengi", "Gri"} << "."
            << QStringList{"Değer (Ohm) : 990 ", "Tölerans (%) : 0.05"};
        // 10 × 100 is exactly 1000, the smallest value that is written with K.
        QTest::newRow("r4 1K boundary")
            << 0 << QStringList{"Kahverengi", "Siyah", "Kırmızı", "Kahverengi"} << "."
            << QStringList{"Değer (Ohm) : 1K", "Tölerans (%) : 1"};
        // 10 × 100000 is exactly 1000000, which is already 1M and not 1000K. A whole number shows
        // no separator, whichever is set.
        QTest::newRow("r4 1M boundary")
            << 0 << QStringList{"Kahverengi", "Siyah", "Yeşil", "Gümüş"} << ","
            << QStringList{"Değer (Ohm) : 1M", "Tölerans (%) : 10"};
        QTest::newRow("r5 3,3K") << 1
                                 << QStringList{"Turuncu", "Turuncu", "Siyah", "Kahverengi",
                                        "Altın"}
                                 << "," << QStringList{"Değer (Ohm) : 3,3K", "Tölerans (%) : 5"};
        // 999 × 10000000 is 9990000000, more than 32 bits hold, and it stays in M because no
        // larger unit is used. The tolerance takes the comma as well.
        QTest::newRow("r5 9990M") << 1 << QStringList{"Beyaz", "Beyaz", "Beyaz", "Mor", "Mavi"}
                                  << ","
                                  << QStringList{"Değer (Ohm) : 9990M", "Tölerans (%) : 0,25"};
        // Capacitors are worked out in picofarads: 10 × 1000 pF is 10nF.
        QTest::newRow("c4 10nF") << 2 << QStringList{"Kahverengi", "Siyah", "Turuncu", "Kırmızı"}
                                 << "."
                                 << QStringList{"Değer (F) : 10nF", "Çalışma Gerilimi (V) : 250"};
        // Digits 0 and 1 with gold ×0.1 give 0.1 pF; the value keeps its leading zero and stays in
        // pF.
        QTest::newRow("c4 0,1pF") << 2 << QStringList{"Siyah", "Kahverengi", "Altın", "Sarı"} << ","
                                  << QStringList{"Değer (F) : 0,1pF", "Çalışma Gerilimi (V) : 400"};
        // 10 × 100000 pF is exactly 1000000 pF, the first value written in uF.
        QTest::newRow("c4 1uF boundary")
            << 2 << QStringList{"Kahverengi", "Siyah", "Yeşil", "Mavi"} << "."
            << QStringList{"Değer (F) : 1uF", "Çalışma Gerilimi (V) : 630"};
        // Band 4 (green, 5 %) is the tolerance and band 5 (blue, 630 V) the voltage, yet the
        // voltage caption is written first.
        QTest::newRow("c5 write order")
            << 3 << QStringList{"Sarı", "Mor", "Turuncu", "Yeşil", "Mavi"} << "."
            << QStringList{"Değer (F) : 47nF", "Çalışma Gerilimi (V) : 630", "Tölerans (%) : 5"};
        // 68 × 0.1 is 6.8 pF; black is 20 %, brown 100 V and red the coefficient 2.
        QTest::newRow("c6 coefficient")
            << 4 << QStringList{"Mavi", "Gri", "Altın", "Siyah", "Kahverengi", "Kırmızı"} << ","
            << QStringList{"Değer (F) : 6,8pF", "Çalışma Gerilimi (V) : 100", "Tölerans (%) : 20",
                   "Sıcaklık Katsayısı : 2"};
    }

    void calculation_through_the_widgets()
    {
        QFETCH(int, page);
        QFETCH(QStringList, colours);
        QFETCH(QString, separator);
        QFETCH(QStringList, expected);

        window->setDecimalSeparatorSource([separator] { return separator; });
        // The window takes up a changed separator when it is told of a locale change. sendEvent()
        // delivers at once, so the new separator is in force before the button is pressed.
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(window.get(), &change);

        selectAll(*window, page, colours);
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        QCOMPARE(pageCaptions(*window, page), expected);
        // After the press the record is back in its reset state, apart from PageIndex, which keeps
        // the page calculated.
        QVERIFY(isResetState(*window, page));

        // The same again gives the same texts.
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        // No band was picked again in between, so the first press must have left the drop-downs
        // alone, and nothing from it may add to the second result.
        QCOMPARE(pageCaptions(*window, page), expected);
    }

    void locale_change_applies_to_the_next_calculation()
    {
        QString separator = ".";
        // Captured by reference, so assigning to `separator` below changes what the source returns
        // without setting a new source.
        window->setDecimalSeparatorSource([&separator] { return separator; });
        selectAll(*window, 0, {"Sarı", "Mor", "Kırmızı", "Altın"});
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        QCOMPARE(caption(*window, "Label1"), QStringLiteral("Değer (Ohm) : 4.7K"));

        separator = ",";
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        QCOMPARE(
            caption(*window, "Label1"), QStringLiteral("Değer (Ohm) : 4.7K")); // not announced yet
        // sendEvent() does not take ownership, so one event on the stack can be sent twice.
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(window.get(), &change);
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        QCOMPARE(caption(*window, "Label1"), QStringLiteral("Değer (Ohm) : 4,7K"));

        // The separator in force is a comma here, so the point expected next shows a real fallback
        // and not a value left in place.
        separator = QString(); // settings that give no separator
        QApplication::sendEvent(window.get(), &change);
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        QCOMPARE(caption(*window, "Label1"), QStringLiteral("Değer (Ohm) : 4.7K"));
    }

    void blank_band_leaves_previous_result()
    {
        selectAll(*window, 3, {"Sarı", "Mor", "Turuncu", "Yeşil", "Mavi"});
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        const QStringList shown = pageCaptions(*window, 3);
        QCOMPARE(shown.first(), QStringLiteral("Değer (F) : 47nF"));

        // One blank band is enough to stop the calculation.
        control<QComboBox>(*window, "ComboBox4").setCurrentIndex(0);
        // Red 2 and violet 7 would read 27nF if a calculation ran, so the unchanged 47nF caption
        // proves that none did.
        QVERIFY(pick(*window, "ComboBox1", "Kırmızı"));
        // 99 is no page of the window, so finding 3 afterwards shows that the press itself wrote
        // the field.
        plantRecord(*window).PageIndex = 99;
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        QCOMPARE(pageCaptions(*window, 3), shown);
        QCOMPARE(window->calcState().PageIndex, 3); // the only thing written
    }

    void page_switch_resets_every_page()
    {
        selectAll(*window, 1, {"Turuncu", "Turuncu", "Siyah", "Kahverengi", "Altın"});
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        QCOMPARE(caption(*window, "Lbl3"), QStringLiteral("Değer (Ohm) : 3.3K"));

        // Switching between two other pages clears page 1 as well.
        pageControl(*window).setCurrentIndex(2);
        // Leaves a choice made after the first switch, so that the second switch has something to
        // clear.
        QVERIFY(pick(*window, "ComboBox6", "Mavi"));
        pageControl(*window).setCurrentIndex(4);
        QVERIFY(allBlank(*window));
        QCOMPARE(allCaptions(*window), allIdleCaptions());
        // The record still says page 1 although page 4 is showing: switching resets the other
        // fields but does not write the page.
        QVERIFY(isResetState(*window, 1)); // the page of the last press is kept

        selectAll(*window, 0, {"Sarı", "Mor", "Kırmızı", "Altın"});
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        // Leaving page 0 and coming back must not bring back its old result or selection.
        pageControl(*window).setCurrentIndex(2);
        pageControl(*window).setCurrentIndex(0);
        QVERIFY(allBlank(*window));
        QCOMPARE(caption(*window, "Label1"), QStringLiteral("Değer (Ohm) : "));
    }

    void page_switch_by_clicking_a_tab()
    {
        selectAll(*window, 0, {"Sarı", "Mor", "Kırmızı", "Altın"});
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        QTabBar* tabs = pageControl(*window).tabBar();
        // Goes through a real click, not setCurrentIndex(). tabRect() is in the tab bar's own
        // coordinates, which mouseClick() on the tab bar expects.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
        QCOMPARE(pageControl(*window).currentIndex(), 3);
        QCOMPARE(allCaptions(*window), allIdleCaptions());
    }

    void about_opens_from_each_trigger_data()
    {
        // A trigger is the name of the button, "Form1:x,y" for a point in the window, or "ImageN"
        // for the picture on page N - 1.
        QTest::addColumn<QString>("trigger");
        QTest::newRow("Hakkında") << "SpeedButton1";
        QTest::newRow("strip beside the buttons") << "Form1:10,250";
        QTest::newRow("between the buttons") << "Form1:130,250";
        for (int i = 1; i <= 5; ++i)
            QTest::newRow(qPrintable(QStringLiteral("Image%1").arg(i)))
                << QStringLiteral("Image%1").arg(i);
    }

    void about_opens_from_each_trigger()
    {
        QFETCH(QString, trigger);
        std::vector<AboutSeen> seen;
        // Declared after `seen`, so the catcher and its handler are destroyed first.
        ModalCatcher catcher(readAbout(seen));
        catcher.run([&] {
            if (trigger == "SpeedButton1") {
                QTest::mouseClick(&control<QToolButton>(*window, "SpeedButton1"), Qt::LeftButton);
            } else if (trigger.startsWith("Form1:")) {
                // mid(6) drops "Form1:", so "Form1:10,250" becomes the point (10, 250).
                const QStringList xy = trigger.mid(6).split(',');
                const QPoint at(xy[0].toInt(), xy[1].toInt());
                // With no child widget at the point, the double-click reaches the window itself. A
                // failure here returns from the lambda only; the count of boxes below then ends
                // the test.
                QVERIFY(window->childAt(at) == nullptr); // free area
                QTest::mouseDClick(window.get(), Qt::LeftButton, {}, at);
            } else {
                // "Image3" ends in 3 and so stands for page 2, which is brought to the front
                // before its picture is clicked.
                const int page = trigger.back().digitValue() - 1;
                pageControl(*window).setCurrentIndex(page);
                QWidget* picture = window->page(static_cast<std::size_t>(page)).picture;
                QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(20, 20));
            }
        });
        QCOMPARE(catcher.stuck(), 0);
        // Exactly one: a trigger that opened the box twice would fail as surely as one that did
        // nothing.
        QCOMPARE(seen.size(), std::size_t{1});
        const AboutSeen& about = seen.front();
        QCOMPARE(about.title, QStringLiteral("Information"));
        QVERIFY(about.information);
        // text() keeps the ampersand that marks the Alt shortcut letter.
        QCOMPARE(about.buttons, QStringList{"&Abort"});
        // One pixel of slack, because QRect::center() rounds to whole pixels when a side has an
        // even length.
        QVERIFY2(qAbs(about.centreOffset.x()) <= 1 && qAbs(about.centreOffset.y()) <= 1,
            "About box not centred on the screen");

        const QStringList lines = about.text.split('\n');
        // Checked before the lines are indexed up to 7.
        QCOMPARE(lines.size(), 8);
        QVERIFY(lines[0].startsWith("Programlayan : "));
        QCOMPARE(lines[1], QString());
        QVERIFY(lines[2].startsWith("Mailto        : "));
        QVERIFY(lines[3].startsWith("Web          : "));
        QVERIFY(lines[4].startsWith("Icq Uin      : "));
        QCOMPARE(lines[5], QString());
        // The last two lines are indented by 15 spaces and must have text after the indent.
        QVERIFY(lines[6].startsWith(QString(15, ' ')) && lines[6].size() > 15);
        QVERIFY(lines[7].startsWith(QString(15, ' ')) && lines[7].size() > 15);
        QVERIFY(!about.text.contains('\r'));
    }

    void about_box_closed_from_its_title_bar_like_abort()
    {
        int seen = 0;
        ModalCatcher catcher([&seen](QWidget* modal) {
            ++seen;
            modal->close(); // the title bar's close button
        });
        catcher.run([&] {
            QTest::mouseClick(&control<QToolButton>(*window, "SpeedButton1"), Qt::LeftButton);
        });
        QCOMPARE(seen, 1);
        QCOMPARE(catcher.stuck(), 0);
        // Closing the box must not take the window with it.
        QVERIFY(window->isVisible());
    }

    void double_click_on_a_page_or_label_does_nothing_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("tab sheet free area") << "TabSheet1";
        QTest::newRow("heading label") << "Label3";
        QTest::newRow("result label") << "Label1";
        QTest::newRow("band label") << "Label4";
        QTest::newRow("tab bar") << "tabbar";
    }

    void double_click_on_a_page_or_label_does_nothing()
    {
        QFETCH(QString, target);
        // The tab bar is reached through the page control; the other targets are found by object
        // name.
        QWidget* widget
            = target == "tabbar" ? pageControl(*window).tabBar() : child<QWidget>(*window, target);
        QVERIFY(widget);
        const QPoint at = target == "TabSheet1" ? QPoint(150, 150) : QPoint(3, 3);
        // Makes sure the click lands on the bare sheet and not on a control lying over that point.
        if (target == "TabSheet1")
            QCOMPARE(widget->childAt(at), nullptr);
        int seen = 0;
        // No box is expected, but one that does open is closed here, so the test reports a failure
        // instead of hanging.
        ModalCatcher catcher([&seen](QWidget* modal) {
            ++seen;
            modal->close();
        });
        catcher.run([&] { QTest::mouseDClick(widget, Qt::LeftButton, {}, at); });
        QCOMPARE(seen, 0);
    }

    void ctrl_c_copies_the_active_page_results()
    {
        selectAll(*window, 3, {"Sarı", "Mor", "Turuncu", "Yeşil", "Mavi"});
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        const QStringList before = allCaptions(*window);
        // Emptied first, so that text left by an earlier copy cannot satisfy the check.
        QApplication::clipboard()->clear();
        QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
        // One caption per line in write order, with no line break after the last.
        QCOMPARE(QApplication::clipboard()->text(),
            QStringLiteral("Değer (F) : 47nF\nÇalışma Gerilimi (V) : 630\nTölerans (%) : 5"));
        QCOMPARE(allCaptions(*window), before);
        QCOMPARE(pageControl(*window).currentIndex(), 3);
        QCOMPARE(control<QComboBox>(*window, "ComboBox1").currentText(), QStringLiteral("Sarı"));
    }

    void exit_resets_and_ends_the_event_loop_data()
    {
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("Çıkış") << false;
        QTest::newRow("window close button") << true;
    }

    void exit_resets_and_ends_the_event_loop()
    {
        QFETCH(bool, closeButton);
        // Values a reset record does not hold, so that the check at the end can only pass if
        // leaving really reset it.
        plantRecord(*window).Digit1 = 5;
        plantRecord(*window).UnitSuffix = "nF";
        // Closing the main window is what ends the program's event loop; a
        // watchdog ends it with another code if the window stays open.
        QGuiApplication::setQuitOnLastWindowClosed(true);
        // Queued with a zero delay, so it runs once exec() has started; closing the window earlier
        // would come before the loop it is meant to end.
        QTimer::singleShot(0, window.get(), [&] {
            if (closeButton)
                window->close();
            else
                QTest::mouseClick(&control<QPushButton>(*window, "Button2"), Qt::LeftButton);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(5000);
        const int code = QApplication::exec();
        // Put back before the checks, because a failing check returns at once and would leave the
        // setting on for the tests that follow.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(code, 0);
        QVERIFY(!window->isVisible());
        // The reset is checked for the exit button only; the close button's row checks that the
        // loop ends and the window is gone.
        if (!closeButton)
            QVERIFY(isResetState(*window, window->calcState().PageIndex));
    }

    void minimise_and_restore_keep_the_selection()
    {
        selectAll(*window, 0, {"Sarı", "Mor", "Kırmızı", "Altın"});
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        window->showMinimized();
        // Lets the change of window state be processed before the next one.
        QTest::qWait(20);
        window->showNormal();
        QTest::qWait(20);
        // Restoring the window must not act like the first show, which starts from blank
        // drop-downs and idle captions.
        QCOMPARE(caption(*window, "Label1"), QStringLiteral("Değer (Ohm) : 4.7K"));
        QCOMPARE(control<QComboBox>(*window, "cb1").currentText(), QStringLiteral("Sarı"));
    }
};

// Written out instead of QTEST_MAIN because quitting on the last closed window has to be off
// before any test runs: each test ends by destroying its window, which could otherwise ask the
// application to quit.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false); // the exit test closes the window
    LifecycleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LifecycleTest.moc"
