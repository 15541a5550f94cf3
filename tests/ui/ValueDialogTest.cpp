// SPDX-License-Identifier: GPL-3.0-or-later
// From a value to the page's colours: the "Değerden renkler" dialog as a
// person types, Enter, Esc and the offer of the other resistor page; Ctrl+V
// with good and bad text; what the value label says after "Hesapla"; the
// printed codes listed under the colours; the page's context menu.
#include "WindowFixture.h"

#include "ColourSwatches.h"
#include "PictureBox.h"
#include "Pictures.h"
#include "ValueDialog.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QToolTip>

using namespace testing_ui;

namespace {

// What the dialog shows: "Renkler: a, b, c" or the problem's text.
QString shown(const QDialog& dialog)
{
    const auto* colours = child<QWidget>(dialog, "colours");
    const auto* problem = child<QLabel>(dialog, "problem");
    // A missing part gives a text that is not empty, so even a row that expects nothing to be
    // shown fails instead of passing by accident.
    if (!colours || !problem)
        return QStringLiteral("<dialog without its parts>");
    // isVisibleTo() asks whether the widget would be seen if the dialog were. The table-driven
    // tests never show their dialog, so isVisible() would be false there whatever the dialog had
    // decided.
    if (colours->isVisibleTo(&dialog))
        return colours->accessibleName();
    return problem->isVisibleTo(&dialog) ? problem->text() : QString();
}

// Types `text` one character at a time; QTest has keys for ASCII only, so
// other characters arrive as a keyboard layout would insert them.
void typeInto(QLineEdit* edit, const QString& text)
{
    // Going one character at a time takes the dialog through the half-typed texts as well: "4k7"
    // passes by "4" and "4k". Callers look only at the state after the last one.
    for (const QChar c : text) {
        // For "4,7 kΩ" the first five characters are sent as keys and Ω is inserted at the cursor,
        // where the keys before it left off.
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else
            edit->insert(QString(c));
    }
}

} // namespace

// Some tests build a ValueDialog themselves and never show it; they check what it makes of a text.
// The others work in the real window through its shortcuts, with withDialog() handling the modal
// dialog, and compare the page's selections, captions and messages afterwards. Each test function,
// and each row of its data, starts from a new window.
class ValueDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;
    // One cache serves every dialog the tests build. As a member it outlives those dialogs, which
    // are local to their test functions.
    telvino::SwatchCache swatches{QColor(0x60, 0x60, 0x60)};

    // Opens the dialog with Ctrl+F and lets `use` work in it; the dialog
    // must close by what `use` does.
    int withDialog(const std::function<void(QDialog&)>& use)
    {
        // The catcher is set up before the key is pressed, because the modal dialog is worked on
        // while that key press is still being handled. A modal other than the expected one is
        // closed and never reaches `use`, so it cannot hold up the test.
        ModalCatcher catcher([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QDialog*>(modal);
                dialog && dialog->objectName() == "ValueDialog")
                use(*dialog);
            else
                ModalCatcher::forceClose(modal);
        });
        catcher.run([&] { QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier); });
        // A dialog that `use` failed to close turns the count into -1, so the callers' single
        // comparison with 1 catches both a dialog that never came and one that stayed.
        return catcher.stuck() == 0 ? catcher.seen() : -1;
    }

private slots:
    void init()
    {
        window = showActiveWindow();
        // Shortcuts such as Ctrl+F and Ctrl+V fire only in the active window, so without this the
        // later key clicks could go by with no effect.
        QVERIFY(QApplication::activeWindow() == window.get());
    }
    void cleanup() { window.reset(); }

    // `shows` is looked for inside the text shown, so a row may give just the telling part of a
    // message; an empty `shows` demands that nothing is shown at all.
    void typing_shows_the_colours_or_what_is_wrong_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<bool>("applicable");
        QTest::addColumn<bool>("widerPage");
        QTest::newRow("4k7") << 0 << "4k7"
                             << "Renkler: Sarı, Mor, Kırmızı" << true << false;
        QTest::newRow("4,7 kΩ") << 0 << "4,7 kΩ"
                                << "Renkler: Sarı, Mor, Kırmızı" << true << false;
        // Two digit bands need two digits, so 1 is written as 10 × 0.1: Kahverengi, Siyah and then
        // Altın as the multiplier.
        QTest::newRow("1 ohm") << 0 << "1"
                               << "Renkler: Kahverengi, Siyah, Altın" << true << false;
        // This page has three digit bands: 4750 = 475 × 10, hence Sarı, Mor, Yeşil and Kahverengi
        // as the multiplier.
        QTest::newRow("4k75 on five bands")
            << 1 << "4k75"
            << "Renkler: Sarı, Mor, Yeşil, Kahverengi" << true << false;
        // Capacitor bands count in picofarads: 100 nF = 100 000 pF = 10 × 10⁴, and the 4 is Sarı.
        QTest::newRow("100n") << 2 << "100n"
                              << "Renkler: Kahverengi, Siyah, Sarı" << true << false;
        QTest::newRow("bare 470 is picofarads")
            << 3 << "470"
            << "Renkler: Sarı, Mor, Kahverengi" << true << false;
        QTest::newRow("empty") << 0 << ""
                               << "" << false << false;
        QTest::newRow("not a number") << 0 << "abc"
                                      << "Bu bir sayı değil" << false << false;
        QTest::newRow("capacitor unit on a resistor page")
            << 0 << "4.7 µF"
            << "kondansatör birimidir" << false << false;
        // 475 has one digit more than this page's two digit bands hold. It is the only row where
        // the value cannot be applied here and yet the other page is offered.
        QTest::newRow("three digits on four bands")
            << 0 << "4.75k"
            << "Direnç(5) bu değeri gösterir" << false << true;
        // 1 F is 10¹² pF, that is 10 × 10¹¹, an exponent beyond the digits 0 to 9 that colours
        // stand for.
        QTest::newRow("too large") << 2 << "1F"
                                   << "çok büyük" << false << false;
    }

    void typing_shows_the_colours_or_what_is_wrong()
    {
        QFETCH(int, page);
        QFETCH(QString, typed);
        QFETCH(QString, shows);
        QFETCH(bool, applicable);
        QFETCH(bool, widerPage);
        telvino::ValueDialog dialog(
            telvino::PageLayouts[std::size_t(page)], ".", swatches, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Değerden renkler"));
        auto* edit = child<QLineEdit>(dialog, "valueEdit");
        QVERIFY(edit);
        typeInto(edit, typed);
        // The empty case needs its own check: every string contains the empty one, so contains()
        // alone would pass whatever was shown.
        QVERIFY2(shows.isEmpty() ? shown(dialog).isEmpty() : shown(dialog).contains(shows),
            qPrintable(shown(dialog)));
        QCOMPARE(child<QPushButton>(dialog, "apply")->isEnabled(), applicable);
        QCOMPARE(child<QPushButton>(dialog, "widerPage")->isVisibleTo(&dialog), widerPage);
    }

    // The codes printed on a part of the typed value, whether or not the
    // page's bands show it; none for text that is no value.
    void the_printed_codes_of_the_value_are_listed_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("codes"); // empty: no list
        // 4700 is 47 × 10² for three digits and 470 × 10¹ for four, hence 472 and 4701; in 4K7 the
        // letter takes the place of the decimal point.
        QTest::newRow("resistor")
            << 0 << "4k7"
            << "SMD direnç, 3 rakam : 472\nSMD direnç, 4 rakam : 4701\nharf-rakam kodu : 4K7";
        // In EIA-96 the number picks the three digits and the letter the multiplier: 01 is 100 and
        // C is × 100, which makes 10 000.
        QTest::newRow("an E96 value has its EIA-96 code")
            << 0 << "10k"
            << "SMD direnç, 3 rakam : 103\nSMD direnç, 4 rakam : 1002\nEIA-96 : 01C\n"
               "harf-rakam kodu : 10K";
        // The three-digit code is left out because it has room for two significant digits only.
        // The others hold 475 × 10, as 4751 and as 66B.
        QTest::newRow("a value the page cannot show still has codes")
            << 0 << "4.75k"
            << "SMD direnç, 4 rakam : 4751\nEIA-96 : 66B\nharf-rakam kodu : 4K75";
        QTest::newRow("capacitor") << 2 << "100n"
                                   << "kondansatör kodu : 104\nharf-rakam kodu : 100n";
        // A value with too many digits for any code keeps the list in view with a sentence saying
        // so; only text that is no value hides the row.
        QTest::newRow("no code shows it") << 0 << "1.2345k"
                                          << "Hiçbir basılı kod 1.2345K değerini göstermiyor.";
        QTest::newRow("not a value") << 0 << "abc"
                                     << "";
        QTest::newRow("empty") << 2 << ""
                               << "";
    }

    void the_printed_codes_of_the_value_are_listed()
    {
        QFETCH(int, page);
        QFETCH(QString, typed);
        QFETCH(QString, codes);
        telvino::ValueDialog dialog(
            telvino::PageLayouts[std::size_t(page)], ".", swatches, nullptr);
        typeInto(child<QLineEdit>(dialog, "valueEdit"), typed);
        const auto* list = child<QLabel>(dialog, "codes");
        QVERIFY(list);
        // The whole row is checked, not the label alone, so that nothing belonging to the list is
        // left standing when there are no codes.
        QCOMPARE(child<QWidget>(dialog, "codesRow")->isVisibleTo(&dialog), !codes.isEmpty());
        if (!codes.isEmpty())
            QCOMPARE(list->text(), codes);
        QCOMPARE(list->accessibleName(), QStringLiteral("Basılı kodlar"));
    }

    // The numbers in `entries` are positions in the drop-downs, so reordering a drop-down's
    // colours changes what these rows expect.
    void the_preview_shows_the_other_bands_chosen_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("typed");
        // The entry chosen in each band after the value's; 0 leaves it as it is.
        QTest::addColumn<QList<int>>("entries");
        QTest::addColumn<QString>("shows");
        QTest::newRow("resistor tolerance")
            << 0 << "4k7" << QList<int>{7} << "Renkler: Sarı, Mor, Kırmızı, Altın";
        QTest::newRow("five bands")
            << 1 << "4k75" << QList<int>{1} << "Renkler: Sarı, Mor, Yeşil, Kahverengi, Kahverengi";
        QTest::newRow("capacitor voltage")
            << 2 << "100n" << QList<int>{4} << "Renkler: Kahverengi, Siyah, Sarı, Mavi";
        QTest::newRow("every band of the six-band page")
            << 4 << "6.8p" << QList<int>{5, 1, 6}
            << "Renkler: Mavi, Gri, Altın, Beyaz, Kahverengi, Yeşil";
        // Bands left unchosen are passed over in the text without a gap: Yeşil of the sixth band
        // comes straight after Altın of the third.
        QTest::newRow("only the last band")
            << 4 << "6.8p" << QList<int>{0, 0, 6} << "Renkler: Mavi, Gri, Altın, Yeşil";
        QTest::newRow("all left as they are")
            << 4 << "6.8p" << QList<int>{0, 0, 0} << "Renkler: Mavi, Gri, Altın";
    }

    void the_preview_shows_the_other_bands_chosen()
    {
        QFETCH(int, page);
        QFETCH(QString, typed);
        QFETCH(QList<int>, entries);
        QFETCH(QString, shows);
        const telvino::PageLayout& layout = telvino::PageLayouts[std::size_t(page)];
        telvino::ValueDialog dialog(layout, ".", swatches, nullptr);
        typeInto(child<QLineEdit>(dialog, "valueEdit"), typed);
        // The drop-downs are numbered from 1 and the value's come first. With three value bands
        // the first of the others is band4; on the five-band page, with four, it is band5.
        const int first = int(telvino::valueBandCount(layout)) + 1;
        for (int i = 0; i < entries.size(); ++i) {
            auto* band = child<QComboBox>(dialog, QStringLiteral("band%1").arg(first + i));
            QVERIFY(band);
            band->setCurrentIndex(entries[i]);
        }
        // An exact comparison, unlike the substring check of the typing test, so a band too many
        // or out of order fails.
        QCOMPARE(shown(dialog), shows);
    }

    void enter_sets_the_page_and_closes_the_dialog()
    {
        // The page is chosen before Ctrl+F, since the dialog works for the page that is open at
        // that moment.
        pageControl(*window).setCurrentIndex(4);
        const int seen = withDialog([](QDialog& dialog) {
            typeInto(child<QLineEdit>(dialog, "valueEdit"), "6.8p");
            child<QComboBox>(dialog, "band4")->setCurrentIndex(5); // Beyaz: ±10 %
            child<QComboBox>(dialog, "band6")->setCurrentIndex(6); // Yeşil: 5
            QTest::keyClick(child<QLineEdit>(dialog, "valueEdit"), Qt::Key_Return);
        });
        QCOMPARE(seen, 1);
        // 6.8 pF is 68 × 0.1: Mavi, Gri, Altın. The fifth band was not touched in the dialog and
        // must arrive blank, not filled with some default.
        QCOMPARE(
            pageSelection(*window, 4), (QStringList{"Mavi", "Gri", "Altın", "Beyaz", "", "Yeşil"}));
        // The picture shows them, and "Hesapla" works as always (the voltage
        // band was left to choose).
        QVERIFY(window->page(4).picture->shownImage() != telvino::pictures::embeddedPicture(4));
        QVERIFY(pick(*window, "ComboBox14", "Kahverengi"));
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        QCOMPARE(pageCaptions(*window, 4),
            (QStringList{"Değer (F) : 6.8pF", "Çalışma Gerilimi (V) : 100", "Tölerans (%) : 10",
                "Sıcaklık Katsayısı : 5"}));
    }

    void escape_leaves_everything_as_it_was()
    {
        // Colours are picked first so that a page wrongly cleared or overwritten would differ from
        // `before`; on a blank page a reset would go unseen.
        QVERIFY(pick(*window, "cb1", "Mavi"));
        QVERIFY(pick(*window, "CB4", "Gümüş"));
        const QStringList before = pageSelection(*window, 0);
        const int seen = withDialog([](QDialog& dialog) {
            typeInto(child<QLineEdit>(dialog, "valueEdit"), "4k7");
            QTest::keyClick(child<QLineEdit>(dialog, "valueEdit"), Qt::Key_Escape);
        });
        QCOMPARE(seen, 1);
        QCOMPARE(pageSelection(*window, 0), before);
    }

    void enter_on_a_value_that_does_not_fit_keeps_the_dialog_open()
    {
        // The state is noted inside and checked outside. A failing QVERIFY in the lambda would
        // return before reject(), and the dialog would stay open.
        bool stillOpen = false;
        const int seen = withDialog([&](QDialog& dialog) {
            typeInto(child<QLineEdit>(dialog, "valueEdit"), "4.75k");
            QTest::keyClick(child<QLineEdit>(dialog, "valueEdit"), Qt::Key_Return);
            stillOpen = dialog.isVisible();
            // Return must not have closed the dialog, so the test has to do it to let withDialog()
            // come back.
            dialog.reject();
        });
        QCOMPARE(seen, 1);
        QVERIFY(stillOpen);
        QCOMPARE(pageSelection(*window, 0), (QStringList{" ", " ", " ", " "}));
    }

    // The click has to do three things: close the dialog, switch the page and carry over both the
    // value and the tolerance chosen. That tolerance moves from the fourth band to the fifth, as
    // the wider page has one more digit band.
    void the_other_resistor_page_is_offered_where_the_value_needs_it()
    {
        QVERIFY(pick(*window, "cb1", "Mavi")); // reset by the switch, like any page change
        const int seen = withDialog([](QDialog& dialog) {
            typeInto(child<QLineEdit>(dialog, "valueEdit"), "4.75k");
            child<QComboBox>(dialog, "band4")->setCurrentIndex(1); // Kahverengi: ±1 %
            auto* offer = child<QPushButton>(dialog, "widerPage");
            QVERIFY(offer->text().contains("Direnç(5)"));
            QTest::mouseClick(offer, Qt::LeftButton);
        });
        QCOMPARE(seen, 1);
        QCOMPARE(pageControl(*window).currentIndex(), 1);
        QCOMPARE(pageSelection(*window, 0), (QStringList{" ", " ", " ", " "}));
        // 4.75K is 475 × 10 at ±1 %, so Kahverengi stands here twice: first as the multiplier,
        // then as the tolerance.
        QCOMPARE(pageSelection(*window, 1),
            (QStringList{"Sarı", "Mor", "Yeşil", "Kahverengi", "Kahverengi"}));
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        QCOMPARE(
            pageCaptions(*window, 1), (QStringList{"Değer (Ohm) : 4.75K", "Tölerans (%) : 1"}));
    }

    void ctrl_v_sets_the_value_bands_at_once_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("colours");
        QTest::newRow("4k7") << 0 << "4k7" << QStringList{"Sarı", "Mor", "Kırmızı", "Gümüş"};
        QTest::newRow("with spaces and unit") << 0 << "  4,7 kΩ\n"
                                              << QStringList{"Sarı", "Mor", "Kırmızı", "Gümüş"};
        // The copied text has a line for each result. Only the value is taken, 10 × 1, and the
        // tolerance line leaves the fourth band at Gümüş.
        QTest::newRow("what Ctrl+C copies") << 0 << "Değer (Ohm) : 10 \nTölerans (%) : 1"
                                            << QStringList{"Kahverengi", "Siyah", "Siyah", "Gümüş"};
        QTest::newRow("capacitor")
            << 2 << "100nF" << QStringList{"Kahverengi", "Siyah", "Sarı", ""};
    }

    void ctrl_v_sets_the_value_bands_at_once()
    {
        QFETCH(int, page);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, colours);
        pageControl(*window).setCurrentIndex(page);
        // Only page 0 gets a colour beforehand; on the capacitor page the untouched fourth band is
        // expected to stay blank.
        if (page == 0)
            QVERIFY(pick(*window, "CB4", "Gümüş")); // the other bands keep theirs
        QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pageSelection(*window, page), colours);
    }

    void ctrl_v_with_no_value_changes_nothing_and_says_why_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("waitTillGone"); // once is enough: it takes seconds
        QTest::newRow("words") << "merhaba"
                               << "sayı değil" << true;
        QTest::newRow("empty") << ""
                               << "boş" << false;
        QTest::newRow("does not fit the page") << "4.75k"
                                               << "Direnç(5)" << false;
        QTest::newRow("negative") << "-47"
                                  << "negatif" << false;
    }

    void ctrl_v_with_no_value_changes_nothing_and_says_why()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, says);
        QFETCH(bool, waitTillGone);
        // A colour to lose: a paste that cleared the page before finding the text wrong would show
        // up against `before`.
        QVERIFY(pick(*window, "cb1", "Mavi"));
        const QStringList before = pageSelection(*window, 0);
        QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pageSelection(*window, 0), before);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains(says), qPrintable(QToolTip::text()));
        // Near the drop-downs, and it goes away by itself.
        const QWidget* last = window->page(0).bands.back();
        const QRect bands(last->mapToGlobal(QPoint(0, 0)), last->size());
        QWidget* message = nullptr;
        // QTipLabel is a class private to Qt, so the message's window can be found only by its
        // class name among the top-level widgets.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->inherits("QTipLabel"))
                message = top;
        QVERIFY(message);
        const QRect where = message->frameGeometry();
        // The message must begin no higher than the last drop-down's bottom edge, less than 40
        // pixels below it, and overlap it sideways. With the edge at 123, a top from 123 to 162
        // passes.
        QVERIFY2(where.top() >= bands.bottom() && where.top() - bands.bottom() < 40
                && where.left() < bands.right() && where.right() > bands.left(),
            qPrintable(QStringLiteral("message at %1,%2, last drop-down at %3,%4")
                           .arg(where.x())
                           .arg(where.y())
                           .arg(bands.x())
                           .arg(bands.y())));
        // Rows that do not wait ask for the message to be hidden, because one left on screen could
        // answer the next row's wait for a message.
        if (waitTillGone)
            QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 8000);
        else
            QToolTip::hideText();
    }

    void value_label_says_what_the_reading_means_after_hesapla()
    {
        // 10 × 100 at ±1 % gives 1000 Ω, from 990 to 1010. Read from the other end the same bands
        // are 12 × 1 = 12 Ω, also a possible resistor, which makes this a good case for the
        // reversed reading.
        const QStringList colours = {"Kahverengi", "Siyah", "Kırmızı", "Kahverengi"};
        for (int b = 0; b < 4; ++b)
            QVERIFY(pick(*window, window->page(0).bands[std::size_t(b)]->objectName(), colours[b]));
        QLabel& value = control<QLabel>(*window, "Label1");
        // Nothing is explained before "Hesapla", so the text found below must come from the click.
        QVERIFY(value.toolTip().isEmpty());
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        const QString says = value.toolTip();
        for (const char* part : {"Aralık (Ohm) : 990 – 1.01K", "Standart seriler : E3, E6, E12",
                 "Ters okuma : Kahverengi Kırmızı Siyah Kahverengi = 12 (Ohm)", "Dikkat"})
            QVERIFY2(says.contains(QString::fromUtf8(part)), qPrintable(says));
        QCOMPARE(value.accessibleDescription(), says);
        // Asks through the accessibility interface as well, the way a screen reader gets at the
        // description, and not only through the widget's property.
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&value);
        QVERIFY(access);
        QCOMPARE(access->text(QAccessible::Description), says);
        QCOMPARE(value.text(), QStringLiteral("Değer (Ohm) : 1K")); // the label's text is its own

        // A capacitor without a reversed reading, and a value in no series.
        pageControl(*window).setCurrentIndex(3);
        // 49 × 10³ pF is 49 nF, and ±5 % of it is 2.45 nF either way. 49 lies 2 from both 47 and
        // 51 in E24, but 51 is nearer by ratio: 51/49 is about 1.041, 49/47 about 1.043.
        for (const auto& [combo, colour] : {std::pair{"ComboBox1", "Sarı"}, {"ComboBox2", "Beyaz"},
                 {"ComboBox3", "Turuncu"}, {"ComboBox4", "Yeşil"}, {"ComboBox5", "Mavi"}})
            QVERIFY(pick(*window, combo, colour));
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        const QString capacitor = control<QLabel>(*window, "Label34").toolTip();
        QVERIFY2(capacitor.contains("Aralık (F) : 46.55nF – 51.45nF"), qPrintable(capacitor));
        QVERIFY2(
            capacitor.contains("Standart seri yok; en yakın E24: 51nF"), qPrintable(capacitor));
        QVERIFY(!capacitor.contains("Ters okuma"));
    }

    void context_menu_holds_the_five_commands_with_their_shortcuts()
    {
        for (std::size_t p = 0; p < telvino::PageCount; ++p) {
            QWidget* sheet = window->page(p).sheet;
            // With this policy Qt builds the menu from the widget's own actions in their order, so
            // reading actions() below checks the menu without opening it.
            QCOMPARE(sheet->contextMenuPolicy(), Qt::ActionsContextMenu);
            QStringList entries;
            for (const QAction* action : sheet->actions()) {
                // Qt can leave shortcuts out of context menus, so having one set on the action is
                // not enough for it to be seen there.
                QVERIFY(action->isShortcutVisibleInContextMenu());
                entries << action->text() + " " + action->shortcut().toString();
            }
            QCOMPARE(entries,
                (QStringList{"&Değerden renkler… Ctrl+F", "Diğer &işaretler… Ctrl+K",
                    "&Fotoğraftan oku… Ctrl+O", "Sonuçları &kopyala Ctrl+C",
                    "Değeri &yapıştır Ctrl+V"}));
        }
    }

    void dialog_for_a_look()
    {
        // With TELVINO_SHOT_DIR set, saves the dialog with a value and with
        // a problem, for a person to look at.
        const QString dir = qEnvironmentVariable("TELVINO_SHOT_DIR");
        if (dir.isEmpty())
            QSKIP("set TELVINO_SHOT_DIR to save pictures of the dialog");
        telvino::ValueDialog dialog(telvino::PageLayouts[4], ".", swatches, window.get());
        // show() and not exec(): the call returns at once, and the test goes on to fill in and
        // photograph the dialog.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.setValueText("6.8p");
        child<QComboBox>(dialog, "band4")->setCurrentIndex(5);
        // Runs the event loop for a moment so that pending layout and painting are done before the
        // picture is taken.
        QTest::qWait(50);
        dialog.grab().save(QDir(dir).filePath("value-dialog.png"));
        // 685 is one digit too many for this page's two digit bands, which brings up the problem
        // text for the second picture.
        dialog.setValueText("6.85p");
        QTest::qWait(50);
        dialog.grab().save(QDir(dir).filePath("value-dialog-problem.png"));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included at the end; the test
// runner finds the private slots, and the _data function of each, by name through it.
QTEST_MAIN(ValueDialogTest)
#include "ValueDialogTest.moc"
