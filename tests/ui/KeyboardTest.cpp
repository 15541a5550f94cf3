// SPDX-License-Identifier: GPL-3.0-or-later
// The window without a mouse and through a screen reader: the keys that
// calculate, open About, close, switch pages and reach a band; results that
// no longer match their bands; what each control tells a screen reader.
#include "WindowFixture.h"

#include "PictureBox.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolButton>
#include <QToolTip>

using namespace testing_ui;

namespace {

// Both numbers count from zero, so the fourth band of the first page is band(window, 0, 3). The
// stored pointer is dereferenced unchecked, so the position must exist on that page.
QComboBox& band(const MainWindow& window, int page, int index)
{
    return *window.page(std::size_t(page)).bands[std::size_t(index)];
}

// In band order: yellow 4, violet 7, red times 100, gold 5 %. 47 × 100 = 4700, which the captions
// show as 4.7K with a tolerance of 5.
const QStringList Resistor47K = {"Sarı", "Mor", "Kırmızı", "Altın"};

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the rows for
// the slot of the same name without the suffix. init() and cleanup() surround every row, so no row
// sees another's window. The helpers stay out of the slots section, or they would be candidates
// for running as tests.
class KeyboardTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;

    // Keys go where a person's would: to the control with the focus.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // focusWidget() is null when no widget of the application has the focus; the window itself
        // then gets the key. The int is cast back to Qt::Key because the data tables carry keys as
        // int.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window.get(), Qt::Key(key), modifiers);
    }

    // Gives the widget the focus and waits up to a second for it to arrive, since a widget gains
    // it only while its window is active. Returns false on timeout, so callers wrap it in QVERIFY.
    bool focusOn(QWidget& widget)
    {
        widget.setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([&] { return widget.hasFocus(); }, 1000);
    }

private slots:
    void init()
    {
        window = showActiveWindow();
        // Every key test relies on real focus, which needs an active window. Failing here makes Qt
        // Test skip the test function, instead of letting it fail later with a misleading key or
        // focus error.
        QVERIFY(QApplication::activeWindow() == window.get());
    }
    // Runs after a failed check too, so the window is gone before the next init() shows another
    // one.
    void cleanup() { window.reset(); }

    // `focus` is an object name, except for "tabbar", which the test resolves through the page
    // control. The column types must match the QFETCH types exactly, hence the casts of the keys
    // to int.
    void return_and_enter_calculate_from_a_drop_down_or_the_page_control_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focus");
        QTest::newRow("Return on a drop-down") << int(Qt::Key_Return) << "CB3";
        QTest::newRow("Enter on a drop-down") << int(Qt::Key_Enter) << "cb1";
        QTest::newRow("Return on the tab bar") << int(Qt::Key_Return) << "tabbar";
        QTest::newRow("Return on Hesapla") << int(Qt::Key_Return) << "Button3";
        QTest::newRow("Enter on Hesapla") << int(Qt::Key_Enter) << "Button3";
    }

    void return_and_enter_calculate_from_a_drop_down_or_the_page_control()
    {
        QFETCH(int, key);
        QFETCH(QString, focus);
        QVERIFY(choose(*window, 0, Resistor47K));
        QWidget* target = focus == "tabbar" ? static_cast<QWidget*>(pageControl(*window).tabBar())
                                            : child<QWidget>(*window, focus);
        QVERIFY(target);
        QVERIFY(focusOn(*target));
        // Qt::Key_Enter is the key on the numeric keypad, which Qt reports with KeypadModifier;
        // Return comes without it. Sending the same pair keeps the event like a real key press.
        press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(pageCaptions(*window, 0), (QStringList{"Değer (Ohm) : 4.7K", "Tölerans (%) : 5"}));
        QVERIFY(target->hasFocus()); // the focus stays where it was
        QVERIFY(window->isVisible());
    }

    // All four bands are chosen first, so a calculation would have a value to write. Captions that
    // are still empty afterwards show that Return worked the focused button and did not also
    // calculate.
    void return_on_exit_closes_the_window()
    {
        QVERIFY(choose(*window, 0, Resistor47K));
        QVERIFY(focusOn(control<QPushButton>(*window, "Button2")));
        press(Qt::Key_Return);
        QVERIFY(!window->isVisible());
        QCOMPARE(pageCaptions(*window, 0), (QStringList{"Değer (Ohm) : ", "Tölerans (%) :"}));
    }

    void return_in_an_open_list_picks_the_entry_without_calculating()
    {
        QComboBox& multiplier = band(*window, 0, 2);
        // The third band starts blank and the list supplies it. Once red is picked all four bands
        // are set, so a Return that also calculated would show up as 4.7K in the captions below.
        QVERIFY(choose(*window, 0, {"Sarı", "Mor", "", "Altın"}));
        QVERIFY(focusOn(multiplier));
        multiplier.showPopup();
        QAbstractItemView* list = multiplier.view();
        QTRY_VERIFY(list->isVisible());
        // Moves only the highlight in the open list; the drop-down keeps its old entry until
        // Return confirms. Position in the drop-down and row in the list model are the same
        // number, so findText() gives the row.
        list->setCurrentIndex(list->model()->index(multiplier.findText("Kırmızı"), 0));
        // The key is sent to the list by name and not through press(), because the open list is
        // what must handle it.
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(multiplier.currentText(), QStringLiteral("Kırmızı"));
        QCOMPARE(pageCaptions(*window, 0), (QStringList{"Değer (Ohm) : ", "Tölerans (%) :"}));
    }

    void f1_opens_about()
    {
        QVERIFY(focusOn(band(*window, 0, 1)));
        QStringList titles;
        ModalCatcher catcher([&](QWidget* modal) {
            titles << modal->windowTitle();
            ModalCatcher::forceClose(modal);
        });
        // The key press happens inside run(), so the catcher is already polling if the dialog
        // blocks until it is closed.
        catcher.run([&] { press(Qt::Key_F1); });
        QCOMPARE(catcher.stuck(), 0);
        // Comparing the whole list also fails when no dialog or a second one appeared.
        QCOMPARE(titles, QStringList{"Information"});
    }

    void ctrl_q_and_ctrl_w_close_the_window_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q);
        QTest::newRow("Ctrl+W") << int(Qt::Key_W);
    }

    void ctrl_q_and_ctrl_w_close_the_window()
    {
        QFETCH(int, key);
        QVERIFY(focusOn(band(*window, 0, 0)));
        press(key, Qt::ControlModifier);
        QVERIFY(!window->isVisible());
        // `window` still owns the object after it is closed, so its state can be read. The
        // expected state comes from ResetCalcState() itself, so the check covers whatever
        // CalcState compares.
        telvino::CalcState reset;
        telvino::ResetCalcState(reset);
        QCOMPARE(window->calcState(), reset);
    }

    // `from` and `to` are page numbers from 0 to 4, so wrapping goes from 4 to 0 and back. "band"
    // means the first band of the `from` page. Shift+Tab is listed as Key_Backtab because that is
    // the key Qt reports for it.
    void page_keys_switch_pages_from_anywhere_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        const int ctrl = int(Qt::ControlModifier),
                  ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+Tab on a drop-down") << int(Qt::Key_Tab) << ctrl << "band" << 0 << 1;
        QTest::newRow("Ctrl+Tab wraps round") << int(Qt::Key_Tab) << ctrl << "band" << 4 << 0;
        QTest::newRow("Ctrl+Shift+Tab on a drop-down")
            << int(Qt::Key_Backtab) << ctrlShift << "band" << 2 << 1;
        QTest::newRow("Ctrl+Shift+Tab wraps round")
            << int(Qt::Key_Backtab) << ctrlShift << "band" << 0 << 4;
        QTest::newRow("Ctrl+PgDn on a drop-down")
            << int(Qt::Key_PageDown) << ctrl << "band" << 1 << 2;
        QTest::newRow("Ctrl+PgUp on a drop-down")
            << int(Qt::Key_PageUp) << ctrl << "band" << 3 << 2;
        QTest::newRow("Ctrl+PgDn on Hesapla")
            << int(Qt::Key_PageDown) << ctrl << "Button3" << 0 << 1;
        QTest::newRow("Ctrl+PgUp on the tab bar")
            << int(Qt::Key_PageUp) << ctrl << "tabbar" << 0 << 4;
    }

    void page_keys_switch_pages_from_anywhere()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focus);
        QFETCH(int, from);
        QFETCH(int, to);
        // The page is switched before the target gets the focus: a drop-down on a hidden page
        // cannot take it, and the switch would reset a colour chosen earlier.
        pageControl(*window).setCurrentIndex(from);
        QComboBox& first = band(*window, from, 0);
        QWidget* target = focus == "band" ? &first
            : focus == "tabbar"           ? static_cast<QWidget*>(pageControl(*window).tabBar())
                                          : child<QWidget>(*window, focus);
        QVERIFY(target && focusOn(*target));
        // Leaves the drop-down on an entry other than 0. Otherwise the check for index 0 at the
        // end would pass without any reset.
        QVERIFY(pick(*window, first.objectName(), "Kırmızı"));
        press(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(pageControl(*window).currentIndex(), to);
        // The drop-down did not take the key for itself; the switch then
        // reset every page, as any page change does.
        QCOMPARE(first.currentIndex(), 0);
        QCOMPARE(window->results(std::size_t(to)), MainWindow::Results::Idle);
    }

    // Pages count from 0 but digits from 1, so Alt+3 on page 1 means the band at index 2. The
    // object names follow no common pattern across pages, so each row spells out the expected one.
    void alt_digit_focuses_that_band_of_the_active_page_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("digit");
        QTest::addColumn<QString>("focused"); // empty: the focus stays
        QTest::newRow("Alt+1 on Direnç(4)") << 0 << 1 << "cb1";
        QTest::newRow("Alt+4 on Direnç(4)") << 0 << 4 << "CB4";
        QTest::newRow("Alt+5 on Direnç(4), which has four bands") << 0 << 5 << "";
        QTest::newRow("Alt+3 on Direnç(5)") << 1 << 3 << "cb5_3";
        QTest::newRow("Alt+2 on Kondansatör(4)") << 2 << 2 << "ComboBox7";
        QTest::newRow("Alt+5 on Kondansatör(5)") << 3 << 5 << "ComboBox5";
        QTest::newRow("Alt+6 on Kondansatör(6)") << 4 << 6 << "ComboBox15";
    }

    void alt_digit_focuses_that_band_of_the_active_page()
    {
        QFETCH(int, page);
        QFETCH(int, digit);
        QFETCH(QString, focused);
        pageControl(*window).setCurrentIndex(page);
        QPushButton& calculate = calculateButton(*window);
        // Starting on the button, which is no band, makes a move to any band visible. It is also
        // the expected place when the digit has no band.
        QVERIFY(focusOn(calculate));
        QStringList labels;
        // Taken before the key press. A mnemonic would put an ampersand into a label's text, which
        // the comparison at the end would notice.
        for (const QLabel* label : window->page(std::size_t(page)).sheet->findChildren<QLabel*>())
            labels << label->text();
        // The digit keys have consecutive codes in Qt, so Key_0 + 4 is Key_4.
        press(Qt::Key_0 + digit, Qt::AltModifier);
        QWidget* expected = focused.isEmpty() ? &calculate : child<QWidget>(*window, focused);
        QVERIFY(expected);
        QTRY_COMPARE(QApplication::focusWidget(), expected);
        QStringList after;
        for (const QLabel* label : window->page(std::size_t(page)).sheet->findChildren<QLabel*>())
            after << label->text();
        QCOMPARE(after, labels); // no mnemonic was added to a band label
    }

    void hesapla_with_a_blank_band_moves_the_focus_to_it_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QString>("focused");
        // The first and third bands are both blank here and cb1 is expected: the first blank band
        // in order wins. The next row does the same with the third and fifth.
        QTest::newRow("first band") << 0 << QStringList{"", "Mor", "", "Altın"} << "cb1";
        QTest::newRow("third band of five")
            << 1 << QStringList{"Sarı", "Mor", "", "Kırmızı", ""} << "cb5_3";
        QTest::newRow("sixth band")
            << 4 << QStringList{"Sarı", "Mor", "Kırmızı", "Yeşil", "Mavi", ""} << "ComboBox15";
    }

    void hesapla_with_a_blank_band_moves_the_focus_to_it()
    {
        QFETCH(int, page);
        QFETCH(QStringList, colours);
        QFETCH(QString, focused);
        QVERIFY(choose(*window, page, colours));
        const QStringList before = pageCaptions(*window, page);
        QPushButton& calculate = calculateButton(*window);
        QVERIFY(focusOn(calculate));
        // Space presses and releases the focused button, so this goes through an ordinary button
        // click, not the Return handling.
        press(Qt::Key_Space);
        QCOMPARE(pageCaptions(*window, page), before); // nothing is written, as designed
        QWidget* expected = child<QWidget>(*window, focused);
        QVERIFY(expected);
        QTRY_COMPARE(QApplication::focusWidget(), expected);
    }

    void changed_band_marks_the_results_out_of_date_until_the_next_calculation()
    {
        QVERIFY(choose(*window, 0, Resistor47K));
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        const QStringList shown = pageCaptions(*window, 0);
        QCOMPARE(window->results(0), MainWindow::Results::Current);
        QLabel& value = control<QLabel>(*window, "Label1");
        // The colour group is named explicitly, so the comparisons do not depend on whether the
        // window is active at that moment.
        const QColor normal = value.palette().color(QPalette::Active, QPalette::WindowText);

        QVERIFY(pick(*window, "CB3", "Turuncu"));
        QCOMPARE(window->results(0), MainWindow::Results::OutOfDate);
        QCOMPARE(pageCaptions(*window, 0), shown); // the texts stay, as designed
        for (const QLabel* label : window->page(0).results) {
            QVERIFY2(label->toolTip().startsWith("Güncel değil"), qPrintable(label->toolTip()));
            QVERIFY(label->toolTip().contains("Hesapla"));
            QCOMPARE(label->accessibleDescription(), label->toolTip());
            // Out-of-date results are drawn in the label's own disabled text colour, although the
            // label itself is not disabled.
            QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText),
                label->palette().color(QPalette::Disabled, QPalette::WindowText));
        }
        // Guards the comparison above: if the disabled and normal colours were equal, it would
        // hold without any visible change.
        QVERIFY(value.palette().color(QPalette::Active, QPalette::WindowText) != normal);

        // Ctrl+C copies nothing while the results are out of date, and says so.
        QApplication::clipboard()->setText("before");
        QVERIFY(focusOn(band(*window, 0, 2)));
        press(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        // Polled, because the tooltip may appear a little after the key.
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains("güncel değil"), qPrintable(QToolTip::text()));

        // A blank-band press writes nothing and leaves the mark.
        band(*window, 0, 0).setCurrentIndex(0);
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        QCOMPARE(window->results(0), MainWindow::Results::OutOfDate);

        // Putting the colour back does not clear the mark; only the click does. CB3 is still
        // orange, times 1000, so the new value is 47 × 1000 = 47K and not the 4.7K shown first.
        QVERIFY(pick(*window, "cb1", "Sarı"));
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        QCOMPARE(window->results(0), MainWindow::Results::Current);
        QCOMPARE(caption(*window, "Label1"), QStringLiteral("Değer (Ohm) : 47K"));
        for (const QLabel* label : window->page(0).results) {
            // Only the out-of-date text must be gone. Current results may have a tooltip of their
            // own, unlike after a page reset, where it must be empty.
            QVERIFY(!label->toolTip().startsWith("Güncel değil"));
            QVERIFY(!label->accessibleDescription().startsWith("Güncel değil"));
        }
        QCOMPARE(value.palette().color(QPalette::Active, QPalette::WindowText), normal);
        press(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
            QStringLiteral("Değer (Ohm) : 47K\nTölerans (%) : 5"));
    }

    void page_reset_clears_the_out_of_date_mark()
    {
        QVERIFY(choose(*window, 2, {"Sarı", "Mor", "Turuncu", "Mavi"}));
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        QVERIFY(pick(*window, "ComboBox6", "Kırmızı"));
        QCOMPARE(window->results(2), MainWindow::Results::OutOfDate);
        // Leaving the page and coming back resets it, so the results end as Idle, neither Current
        // nor OutOfDate.
        pageControl(*window).setCurrentIndex(3);
        pageControl(*window).setCurrentIndex(2);
        QCOMPARE(window->results(2), MainWindow::Results::Idle);
        for (const QLabel* label : window->page(2).results) {
            QVERIFY(label->toolTip().isEmpty());
            // Matching the window's own text colour shows that the dimming was removed from the
            // label.
            QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText),
                window->palette().color(QPalette::Active, QPalette::WindowText));
        }
    }

    void each_band_says_its_role_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("role");
        // A band's role depends on its page as well as its position: the third band is the
        // multiplier for CB3 but a third digit for cb5_3. The roles hold Turkish letters, so they
        // are decoded as UTF-8 below.
        const struct {
            const char* combo;
            const char* label;
            const char* role;
        } rows[] = {
            {"cb1", "Label4", "1. basamak"},
            {"CB2", "Label5", "2. basamak"},
            {"CB3", "Label6", "çarpan"},
            {"CB4", "Label7", "tolerans"},
            {"cb5_3", "Label13", "3. basamak"},
            {"cb5_4", "Label14", "çarpan"},
            {"cb5_5", "Label15", "tolerans"},
            {"ComboBox8", "Label19", "çarpan"},
            {"ComboBox9", "Label20", "çalışma gerilimi"},
            {"ComboBox4", "Label25", "tolerans"},
            {"ComboBox5", "Label26", "çalışma gerilimi"},
            {"ComboBox10", "Label28", "1. basamak"},
            {"ComboBox14", "Label32", "çalışma gerilimi"},
            {"ComboBox15", "Label37", "sıcaklık katsayısı"},
        };
        for (const auto& row : rows)
            QTest::newRow(row.combo) << row.combo << row.label << QString::fromUtf8(row.role);
    }

    void each_band_says_its_role()
    {
        QFETCH(QString, combo);
        QFETCH(QString, label);
        QFETCH(QString, role);
        auto* box = child<QComboBox>(*window, combo);
        // This local hides the caption() helper for the rest of the function.
        auto* caption = child<QLabel>(*window, label);
        QVERIFY(box && caption);
        QCOMPARE(box->accessibleDescription(), role);
        QCOMPARE(caption->toolTip(), role);
        // Asks Qt's accessibility layer for what a screen reader would receive, beyond the widget
        // property checked above. Qt keeps ownership of the interface, so it is not deleted here.
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(box);
        QVERIFY(access);
        QCOMPARE(access->text(QAccessible::Description), role);
    }

    void every_list_entry_describes_its_meaning()
    {
        // Entries are checked from 1 because entry 0 is the blank one, which has no colour to
        // explain. Each description must open with the entry's own text and a colon, and equal its
        // tooltip.
        for (std::size_t p = 0; p < telvino::PageCount; ++p)
            for (const QComboBox* combo : window->page(p).bands)
                for (int item = 1; item < combo->count(); ++item) {
                    const QString meaning
                        = combo->itemData(item, Qt::AccessibleDescriptionRole).toString();
                    QVERIFY2(meaning.startsWith(combo->itemText(item) + ": "),
                        qPrintable(combo->objectName() + ": " + meaning));
                    QCOMPARE(meaning, combo->itemData(item, Qt::ToolTipRole).toString());
                }
        // One meaning is checked in full, since the loop tests only the beginning: red as a
        // multiplier is 10 to the power of 2, so ×100.
        QComboBox& multiplier = band(*window, 0, 2);
        QCOMPARE(multiplier.itemData(multiplier.findText("Kırmızı"), Qt::AccessibleDescriptionRole)
                     .toString(),
            QStringLiteral("Kırmızı: ×100"));
    }

    void picture_description_follows_the_chosen_colours()
    {
        QWidget* picture = window->page(0).picture;
        QVERIFY(picture->accessibleDescription().endsWith(
            "1. bant seçilmedi, 2. bant seçilmedi, 3. bant seçilmedi, 4. bant seçilmedi."));
        QVERIFY(choose(*window, 0, {"Sarı", "Mor", "", "Altın"}));
        QVERIFY2(picture->accessibleDescription().endsWith(
                     "1. bant Sarı, 2. bant Mor, 3. bant seçilmedi, 4. bant Altın."),
            qPrintable(picture->accessibleDescription()));
        QVERIFY(picture->accessibleDescription().startsWith("Dört renk bantlı"));
        // Changing pages resets the bands, so the fourth goes from gold back to not chosen, and
        // the description must follow that reset as well as choices made by hand.
        pageControl(*window).setCurrentIndex(1);
        pageControl(*window).setCurrentIndex(0);
        QVERIFY(picture->accessibleDescription().endsWith("4. bant seçilmedi."));
    }
};

// Supplies main(), which creates the application object and runs the class's slots. The moc file
// is included after it because a Q_OBJECT class defined in a .cpp file needs its generated code in
// the same file.
QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
