// SPDX-License-Identifier: GPL-3.0-or-later
// "Diğer işaretler" over the window: made when first opened and kept; the
// band kinds beside the pages with the pages' own entries, their results
// once every band is chosen and their drawing; a printed code read every
// way, narrowed by the choice of kind, or the one sentence for text no
// scheme reads; the page button that sets a page's drop-downs and
// calculates nothing; Esc and "Kapat" leaving the pages alone; every
// control reached by Tab and named.
#include "WindowFixture.h"

#include "MarkingsDialog.h"

#include <QAccessible>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>

using namespace testing_ui;
using telvino::MarkingsDialog;

namespace {

// The name a screen reader is given, or an empty string when the widget has no accessible
// interface, which the Tab test then treats as unnamed. Qt keeps the interface, so it is not
// deleted here.
QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// The reading lines listed for the code, and the text of each one's page
// button ("" for a reading no page shows).
struct Listed {
    // The two lists run in parallel: buttons[i] belongs to lines[i].
    QStringList lines;
    QStringList buttons;
};

// Finds the rows by their numbered names, "reading1", "reading2" and so on, and stops at the first
// number that is not there. The dialog must therefore number its rows from 1 without gaps and
// remove rows of an earlier code, or the list comes out too short or too long.
Listed listed(const QDialog& dialog)
{
    Listed shown;
    for (int row = 1;; ++row) {
        const auto* line = child<QLabel>(dialog, QStringLiteral("reading%1").arg(row));
        if (!line)
            break;
        shown.lines << line->text();
        const auto* button = child<QPushButton>(dialog, QStringLiteral("reading%1ToPage").arg(row));
        // An empty entry is added when there is no button, which keeps both lists the same length.
        shown.buttons << (button ? button->text() : QString());
    }
    return shown;
}

} // namespace

// Opens the dialog with its shortcut, fills it by object name, and reads back both the dialog and
// the pages behind it. The helpers open(), chooseBands() and readCode() do the steps a person
// would; the tests then check what is shown, what is kept between openings and what reaches the
// pages.
class MarkingsDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;

    // Ctrl+K on the window, as a person opens the dialog; null when it did
    // not open.
    MarkingsDialog* open()
    {
        // Shortcuts work while the window is active; a dialog just closed
        // may have left no window active on the offscreen platform.
        window->activateWindow();
        // Waits for the activation to arrive; a key sent earlier would not trigger the shortcut.
        if (!QTest::qWaitForWindowActive(window.get()))
            return nullptr;
        // The helper depends on this returning while the dialog is still open, so the dialog must
        // not block in a loop of its own.
        QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
        // A dialog that was closed is still found, as it stays a child of the window; the wait for
        // exposure tells whether it is really showing.
        auto* dialog = window->findChild<MarkingsDialog*>("MarkingsDialog");
        if (!dialog || !QTest::qWaitForWindowExposed(dialog))
            return nullptr;
        return dialog;
    }

    // Makes `kind` (an index into OtherBandKinds) the kind shown and picks
    // its colours; an empty name leaves that band blank.
    static bool chooseBands(MarkingsDialog& dialog, int kind, const QStringList& colours)
    {
        // Switches the kind first, as a person would before reaching its drop-downs.
        child<QComboBox>(dialog, "kind")->setCurrentIndex(kind);
        // The alias begins the names of the kind's controls: kind 1 has "r6", so its first band is
        // "r6Band1".
        const QString alias = QString::fromUtf8(telvino::OtherBandKinds[std::size_t(kind)].alias);
        // Only as many bands as there are colours are touched; a list with one colour leaves the
        // others as they are.
        for (int band = 0; band < colours.size(); ++band) {
            const QString name = QStringLiteral("%1Band%2").arg(alias).arg(band + 1);
            // Blank is chosen by index, since it is entry 0 and has no colour name to look for.
            if (colours[band].isEmpty()) {
                auto* combo = child<QComboBox>(dialog, name);
                if (!combo)
                    return false;
                combo->setCurrentIndex(0);
            } else if (!pick(dialog, name, colours[band])) {
                return false;
            }
        }
        return true;
    }

    // Types the code and then chooses which kinds are read; `filter` is the object name of a radio
    // button, such as "bothKinds" or "onlyResistors".
    static void readCode(MarkingsDialog& dialog, const QString& text, const char* filter)
    {
        auto* edit = child<QLineEdit>(dialog, "codeEdit");
        // The dialog is kept between openings, so the field may still hold an earlier code.
        edit->clear();
        // Sent key by key, so the dialog goes through each partly typed code on the way to the
        // full one.
        QTest::keyClicks(edit, text);
        // After the text, so that the list is read again for the new choice.
        child<QRadioButton>(dialog, filter)->click();
    }

private slots:
    void init()
    {
        // The window has to be active, not merely shown, because the dialog is opened by a
        // keyboard shortcut.
        window = showActiveWindow();
        QVERIFY(QApplication::activeWindow() == window.get());
    }
    // The dialog is a child of the window and is destroyed with it, so each test starts with none.
    void cleanup() { window.reset(); }

    void the_dialog_is_made_when_first_opened_and_kept()
    {
        // Nothing is made at start-up; the first opening creates the dialog.
        QVERIFY(!window->findChild<MarkingsDialog*>());
        MarkingsDialog* dialog = open();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Diğer işaretler"));
        QVERIFY(dialog->isModal());
        QTest::keyClicks(child<QLineEdit>(*dialog, "codeEdit"), "103");
        QVERIFY(chooseBands(*dialog, 1, {"Turuncu"}));
        // Escape is sent to the code field, so the field must let the key through to close the
        // dialog.
        QTest::keyClick(child<QLineEdit>(*dialog, "codeEdit"), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());

        // The same object comes back, with its text, bands and readings as they were left.
        QCOMPARE(open(), dialog);
        QCOMPARE(window->findChildren<MarkingsDialog*>().size(), 1);
        QCOMPARE(child<QLineEdit>(*dialog, "codeEdit")->text(), QStringLiteral("103"));
        QCOMPARE(child<QComboBox>(*dialog, "r6Band1")->currentText(), QStringLiteral("Turuncu"));
        // "103" still lists its two readings although nothing was typed after reopening.
        QCOMPARE(listed(*dialog).lines.size(), 2);
    }

    void each_kind_has_its_bands_as_the_pages_have_them_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("roles");
        // A band with the same role on a page, and that page's drop-down.
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("pageCombo");
        // One entry of the band and what it says it stands for.
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("meaning");
        QTest::newRow("three-band resistor")
            << 0 << "Direnç (3 bant)" << QStringList{"1. basamak", "2. basamak", "çarpan"} << 3
            << "CB3"
            << "Kırmızı"
            << "Kırmızı: ×100";
        QTest::newRow("six-band resistor") << 1 << "Direnç (6 bant)"
                                           << QStringList{"1. basamak", "2. basamak", "3. basamak",
                                                  "çarpan", "tolerans", "sıcaklık katsayısı"}
                                           << 5 << "cb5_5"
                                           << "Kırmızı"
                                           << "Kırmızı: ±2 %";
        // No page has a drop-down to compare with this band, so `pageCombo` is empty and only the
        // one entry is checked.
        QTest::newRow("six-band resistor, temperature coefficient")
            << 1 << "Direnç (6 bant)"
            << QStringList{"1. basamak", "2. basamak", "3. basamak", "çarpan", "tolerans",
                   "sıcaklık katsayısı"}
            << 6 << ""
            << "Kırmızı"
            << "Kırmızı: 50 ppm/K";
        QTest::newRow("inductor") << 2 << "Bobin (4 bant)"
                                  << QStringList{"1. basamak", "2. basamak", "çarpan", "tolerans"}
                                  << 3 << ""
                                  << "Altın"
                                  << "Altın: ×0.1";
    }

    void each_kind_has_its_bands_as_the_pages_have_them()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QStringList, roles);
        QFETCH(int, band);
        QFETCH(QString, pageCombo);
        QFETCH(QString, colour);
        QFETCH(QString, meaning);
        MarkingsDialog* dialog = open();
        QVERIFY(dialog);
        auto* kinds = child<QComboBox>(*dialog, "kind");
        QCOMPARE(kinds->count(), 3);
        QCOMPARE(kinds->itemText(kind), caption);
        kinds->setCurrentIndex(kind);
        const QString alias = QString::fromUtf8(telvino::OtherBandKinds[std::size_t(kind)].alias);
        // The stacked widget must follow the kind chosen, and each sheet is named by its alias.
        QWidget* sheet = child<QStackedWidget>(*dialog, "kinds")->currentWidget();
        QCOMPARE(sheet->objectName(), alias);

        const auto combos = sheet->findChildren<QComboBox*>();
        // Counts every drop-down on the sheet, so a band too many is caught as well as one that is
        // absent.
        QCOMPARE(combos.size(), roles.size());
        for (int b = 0; b < roles.size(); ++b) {
            const auto* combo
                = child<QComboBox>(*sheet, QStringLiteral("%1Band%2").arg(alias).arg(b + 1));
            QVERIFY(combo);
            // The accessible name gives only the band's position; its role is in the description.
            QCOMPARE(combo->accessibleName(), QStringLiteral("%1. Renk :").arg(b + 1));
            QCOMPARE(combo->accessibleDescription(), roles[b]);
            // Entry 0 is blank apart from spaces.
            QCOMPARE(combo->itemText(0).trimmed(), QString());
        }
        const auto* combo
            = child<QComboBox>(*sheet, QStringLiteral("%1Band%2").arg(alias).arg(band));
        const int entry = combo->findText(colour);
        // Above 0 means that the colour was found, as findText() gives -1 otherwise, and that it
        // is not the blank entry.
        QVERIFY(entry > 0);
        // The meaning is given twice, as a tooltip for the mouse and as a description for screen
        // readers, and both must agree.
        QCOMPARE(combo->itemData(entry, Qt::ToolTipRole).toString(), meaning);
        QCOMPARE(combo->itemData(entry, Qt::AccessibleDescriptionRole).toString(), meaning);
        QVERIFY(!combo->itemIcon(entry).isNull());
        // The same entries as the page's drop-down of that role.
        if (!pageCombo.isEmpty()) {
            const auto* page = child<QComboBox>(*window, pageCombo);
            QVERIFY(page);
            // Name and meaning are joined for each entry, so the comparison covers the colours,
            // their order and their values. The blank entry 0 is left out.
            QStringList mine, theirs;
            for (int i = 1; i < combo->count(); ++i)
                mine << combo->itemText(i) + " " + combo->itemData(i, Qt::ToolTipRole).toString();
            for (int i = 1; i < page->count(); ++i)
                theirs << page->itemText(i) + " " + page->itemData(i, Qt::ToolTipRole).toString();
            QCOMPARE(mine, theirs);
        }
    }

    void every_band_chosen_shows_the_results_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QString>("results"); // empty: none yet
        QTest::addColumn<QString>("button");  // empty: none
        // 47 × 100 is 4.7K. Three bands have no tolerance band and count as ±20 %, so the range is
        // 4700 × 0.8 = 3760 to 4700 × 1.2 = 5640.
        QTest::newRow("three bands are ±20 %")
            << 0 << QStringList{"Sarı", "Mor", "Kırmızı"}
            << "Değer (Ohm) : 4.7K\nTölerans (%) : 20\nAralık (Ohm) : 3.76K – 5.64K\n"
               "Standart seriler : E3, E6, E12, E24, E192"
            << "Direnç(4) sayfasına geç";
        // 390 × 1000 is 390K, and 1 % of it is 3.9K, which gives 386.1K to 393.9K. The third digit
        // is 0, so two digits are enough and the four-band page is offered.
        QTest::newRow("six bands with the coefficient")
            << 1 << QStringList{"Turuncu", "Beyaz", "Siyah", "Turuncu", "Kahverengi", "Kırmızı"}
            << "Değer (Ohm) : 390K\nTölerans (%) : 1\nSıcaklık Katsayısı (ppm/K) : 50\n"
               "Aralık (Ohm) : 386.1K – 393.9K\nStandart seriler : E12, E24"
            << "Direnç(4) sayfasına geç";
        // With the warning when the bands read backwards give a value too.
        QTest::newRow("three digits need the five-band page")
            << 1 << QStringList{"Sarı", "Mor", "Yeşil", "Kahverengi", "Kahverengi", "Kırmızı"}
            << "Değer (Ohm) : 4.75K\nTölerans (%) : 1\nSıcaklık Katsayısı (ppm/K) : 50\n"
               "Aralık (Ohm) : 4.7025K – 4.7975K\nStandart seriler : E96, E192\n"
               "Ters okuma : Kırmızı Kahverengi Kahverengi Yeşil Mor Sarı = 21.1M (Ohm), ±0.1 %, "
               "standart seri yok\n"
               "Dikkat: bantlar ters sırayla da geçerli bir değer veriyor; tolerans bandının "
               "hangi uçta olduğuna bakın."
            << "Direnç(5) sayfasına geç";
        // 47 × 0.1 is 4.7uH. An inductor may leave its tolerance band blank and then counts as ±20
        // %. No page shows inductors, so there is no button.
        QTest::newRow("inductor without its tolerance band")
            << 2 << QStringList{"Sarı", "Mor", "Altın", ""}
            << "Değer (H) : 4.7uH\nTölerans (%) : 20\nAralık (H) : 3.76uH – 5.64uH\n"
               "Standart seriler : E3, E6, E12, E24, E192"
            << "";
        // 10 × 100uH is 1mH. Each limit picks its own unit: the lower one falls below 1mH and is
        // written 900uH, the upper one 1.1mH.
        QTest::newRow("inductor in millihenries")
            << 2 << QStringList{"Kahverengi", "Siyah", "Kırmızı", "Gümüş"}
            << "Değer (H) : 1mH\nTölerans (%) : 10\nAralık (H) : 900uH – 1.1mH\n"
               "Standart seriler : E3, E6, E12, E24, E48, E96, E192"
            << "";
        // Unlike the inductor, six bands need their tolerance, so nothing is shown yet.
        QTest::newRow("a band of six still to choose")
            << 1 << QStringList{"Turuncu", "Beyaz", "Siyah", "Turuncu", "", "Kırmızı"} << ""
            << "";
        // Only the inductor's tolerance may be left out; without the multiplier there is no value.
        QTest::newRow("the inductor's multiplier still to choose")
            << 2 << QStringList{"Sarı", "Mor", "", "Altın"} << ""
            << "";
    }

    void every_band_chosen_shows_the_results()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, colours);
        QFETCH(QString, results);
        QFETCH(QString, button);
        MarkingsDialog* dialog = open();
        QVERIFY(dialog);
        QVERIFY(chooseBands(*dialog, kind, colours));
        const QString alias = QString::fromUtf8(telvino::OtherBandKinds[std::size_t(kind)].alias);
        // Compared as one text, so the order of the lines counts. In the three-digit row 475 × 10
        // is 4.75K; read backwards, the digits 2, 1, 1 with green ×100000 give 21.1M, which brings
        // the added reading and the warning.
        QCOMPARE(child<QLabel>(*dialog, alias + "Results")->text(), results);
        // A button that is absent reads as an empty string, which matches the empty column.
        auto* toPage = child<QPushButton>(*dialog, alias + "ToPage");
        QCOMPARE(toPage ? toPage->text() : QString(), button);
        // Nothing on the pages moved.
        QCOMPARE(pageControl(*window).currentIndex(), 0);
        // A single space is the text of the blank entry on this page.
        QCOMPARE(pageSelection(*window, 0), (QStringList{" ", " ", " ", " "}));
    }

    // The numbers are written as the window writes them, with the
    // separator of the regional settings as they are when it opens.
    void results_and_entries_use_the_windows_decimal_separator()
    {
        // Set before the opening, because that is when the dialog takes the separator.
        window->setDecimalSeparatorSource([] { return QStringLiteral(","); });
        MarkingsDialog* dialog = open();
        QVERIFY(dialog);
        QVERIFY(chooseBands(
            *dialog, 1, {"Turuncu", "Beyaz", "Siyah", "Turuncu", "Kahverengi", "Kırmızı"}));
        // The text is passed along so that a failure shows what the label really said.
        QVERIFY2(child<QLabel>(*dialog, "r6Results")->text().contains("386,1K – 393,9K"),
            qPrintable(child<QLabel>(*dialog, "r6Results")->text()));
        // The meanings listed in the drop-downs have to follow the separator too, not just the
        // results.
        const auto* tolerance = child<QComboBox>(*dialog, "r6Band5");
        QCOMPARE(tolerance->itemData(tolerance->findText("Yeşil"), Qt::ToolTipRole).toString(),
            QStringLiteral("Yeşil: ±0,5 %"));
        readCode(*dialog, "47R", "bothKinds");
        // value(0) gives an empty string when nothing is listed, so the check fails with a message
        // instead of reading past the end.
        QVERIFY2(listed(*dialog).lines.value(0).startsWith("EIA-96 (Ohm) : 3,01."),
            qPrintable(listed(*dialog).lines.value(0)));

        // Back to a point for the next opening.
        QTest::keyClick(child<QLineEdit>(*dialog, "codeEdit"), Qt::Key_Escape);
        window->setDecimalSeparatorSource([] { return QStringLiteral("."); });
        QCOMPARE(open(), dialog);
        // Nothing was picked or typed since, so opening the dialog must rewrite the results and
        // readings it kept.
        QVERIFY(child<QLabel>(*dialog, "r6Results")->text().contains("386.1K – 393.9K"));
        QVERIFY(listed(*dialog).lines.value(0).startsWith("EIA-96 (Ohm) : 3.01."));
    }

    void the_drawing_shows_the_chosen_colours()
    {
        MarkingsDialog* dialog = open();
        QVERIFY(dialog);
        auto* drawing = child<QLabel>(*dialog, "r3Drawing");
        QVERIFY(drawing);
        // Taken before any pick, for comparison with the drawing once bands are chosen.
        const QImage blank = drawing->pixmap().toImage();
        QVERIFY(!blank.isNull());
        // Band 2 stays blank, so a drawing with only part of its bands chosen is covered.
        QVERIFY(chooseBands(*dialog, 0, {"Mavi", "", "Kırmızı"}));
        const QImage chosen = drawing->pixmap().toImage();
        QCOMPARE(chosen.size(), blank.size());
        QVERIFY(chosen != blank);
        // Band 1 sits on the upper cap, the last apart near the lower one.
        const qreal ratio = chosen.devicePixelRatio();
        // Takes positions in the drawing's own units and scales them to the pixmap: at a ratio of
        // 2 the point (53, 18) is read at pixel (106, 36).
        const auto at
            = [&](int x, int y) { return QColor(chosen.pixel(int(x * ratio), int(y * ratio))); };
        // Asks only that the wanted colour clearly outweighs another, so the exact shade may
        // change without breaking the test.
        QVERIFY2(at(53, 18).blue() > at(53, 18).red() + 60, "band 1 is not blue");
        QVERIFY2(at(53, 53).red() > at(53, 53).green() + 80, "the last band is not red");
        // The description has to say which bands are chosen and name the blank one as not chosen.
        QCOMPARE(drawing->accessibleDescription(),
            QStringLiteral(
                "Üç renk bantlı dikey direnç çizimi. 1. bant Mavi, 2. bant seçilmedi, 3. "
                "bant Kırmızı."));
    }

    void a_printed_code_lists_every_reading_data()
    {
        QTest::addColumn<QString>("code");
        // The object name of the radio button that readCode() clicks.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("lines");
        // One entry for each line, empty for a reading that has no page.
        QTest::addColumn<QStringList>("buttons");
        // The sentence shown when nothing reads the code; empty when none is expected.
        QTest::addColumn<QString>("problem");
        const QString r4 = "Direnç(4) sayfasına geç";
        const QString r5 = "Direnç(5) sayfasına geç";
        const QString c4 = "Kondansatör(4) sayfasına geç";
        QTest::newRow("three ways")
            << "4R7"
            << "bothKinds"
            << QStringList{"SMD direnç, 3 rakam (Ohm) : 4.7", "harf-rakam kodu (Ohm) : 4.7",
                   "kondansatör kodu (F) : 4.7pF"}
            << QStringList{r4, r4, c4} << "";
        // Both resistor readings give 4.7 and are still listed separately, since each names its
        // own scheme.
        QTest::newRow("resistors only")
            << "4R7"
            << "onlyResistors"
            << QStringList{"SMD direnç, 3 rakam (Ohm) : 4.7", "harf-rakam kodu (Ohm) : 4.7"}
            << QStringList{r4, r4} << "";
        QTest::newRow("capacitors only")
            << "4R7"
            << "onlyCapacitors" << QStringList{"kondansatör kodu (F) : 4.7pF"} << QStringList{c4}
            << "";
        // The two readings lead to different pages: 3.01 has three digits and needs five bands,
        // while 47 fits in four. The maker's note is part of the reading's line.
        QTest::newRow("a maker's note")
            << "47R"
            << "bothKinds"
            << QStringList{"EIA-96 (Ohm) : 3.01. Bazı üreticiler R harfini ×0.1 olarak "
                           "kullanır; o zaman değer 30.1 olur.",
                   "harf-rakam kodu (Ohm) : 47"}
            << QStringList{r5, r4} << "";
        // 104 is 10 × 10000 pF, or 100nF; K is ±10 %, hence 90nF to 110nF, and 2A is 100 V. It
        // goes to the five-band page, which has both a tolerance and a voltage.
        QTest::newRow("tolerance and voltage")
            << "104K 2A"
            << "bothKinds"
            << QStringList{"kondansatör kodu (F) : 100nF, ±10 % (90nF – 110nF), 100 V"}
            << QStringList{"Kondansatör(5) sayfasına geç"} << "";
        // This is a reading but has no value to set on a page, so its button is absent.
        QTest::newRow("a dielectric names no value")
            << "X7R"
            << "bothKinds"
            << QStringList{"dielektrik kodu : sınıf 2, −55 °C – +125 °C, kapasite değişimi ±15 %"}
            << QStringList{""} << "";
        QTest::newRow("no scheme reads it") << "zzz"
                                            << "bothKinds" << QStringList{} << QStringList{}
                                            << "Hiçbir basılı kod bu yazıyı okumuyor.";
        // The code read as a capacitor two rows above; with only resistors allowed nothing is
        // left, and the sentence speaks of resistor codes only.
        QTest::newRow("no resistor scheme reads it")
            << "104K 2A"
            << "onlyResistors" << QStringList{} << QStringList{}
            << "Hiçbir direnç kodu bu yazıyı okumuyor.";
        // Blank text is no failed code: neither a list nor a sentence may appear.
        QTest::newRow("spaces are no code yet")
            << "   "
            << "bothKinds" << QStringList{} << QStringList{} << "";
    }

    void a_printed_code_lists_every_reading()
    {
        QFETCH(QString, code);
        QFETCH(QString, filter);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, buttons);
        QFETCH(QString, problem);
        MarkingsDialog* dialog = open();
        QVERIFY(dialog);
        readCode(*dialog, code, qPrintable(filter));
        const Listed shown = listed(*dialog);
        QCOMPARE(shown.lines, lines);
        QCOMPARE(shown.buttons, buttons);
        // The area for the readings is shown only when there is at least one.
        QCOMPARE(child<QWidget>(*dialog, "readings")->isVisibleTo(dialog), !lines.isEmpty());
        const auto* said = child<QLabel>(*dialog, "codeProblem");
        // A hidden label counts as no message, whatever text it still holds.
        QCOMPARE(said->isVisibleTo(dialog) ? said->text() : QString(), problem);
    }

    void the_page_button_sets_that_pages_bands_and_calculates_nothing_data()
    {
        QTest::addColumn<QString>("code"); // empty: the bands below
        // Used with `colours` only when `code` is empty.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("selection");
        // 47 × 100 becomes yellow, violet, red. The code gives no tolerance, so the last band
        // stays blank.
        QTest::newRow("a chip code") << "472" << 0 << QStringList{} << "reading1ToPage" << 0
                                     << QStringList{"Sarı", "Mor", "Kırmızı", " "};
        // 3.01 is 301 × 0.01: orange, black, brown and silver as the multiplier.
        QTest::newRow("three digits go to five bands")
            << "47R" << 0 << QStringList{} << "reading1ToPage" << 1
            << QStringList{"Turuncu", "Siyah", "Kahverengi", "Gümüş", " "};
        // Yellow is ×10000, white the ±10 % of K, and brown the 100 V of 2A.
        QTest::newRow("the page with the tolerance and the voltage")
            << "104K 2A" << 0 << QStringList{} << "reading1ToPage" << 3
            << QStringList{"Kahverengi", "Siyah", "Sarı", "Beyaz", "Kahverengi"};
        // With neither tolerance nor voltage the four-band page is enough. The blank entry of its
        // last band has an empty text, not a space.
        QTest::newRow("the first page where the code says nothing more")
            << "104" << 0 << QStringList{} << "reading2ToPage" << 2
            << QStringList{"Kahverengi", "Siyah", "Sarı", ""};
        QTest::newRow("the capacitor reading of three")
            << "4R7" << 0 << QStringList{} << "reading3ToPage" << 2
            << QStringList{"Sarı", "Mor", "Altın", ""};
        // 390 × 1000 has to be written with two digits, as 39 × 10000, so the multiplier turns
        // from orange to yellow. The temperature coefficient has no band on this page and is
        // dropped.
        QTest::newRow("six bands with their tolerance")
            << "" << 1
            << QStringList{"Turuncu", "Beyaz", "Siyah", "Turuncu", "Kahverengi", "Kırmızı"}
            << "r6ToPage" << 0 << QStringList{"Turuncu", "Beyaz", "Sarı", "Kahverengi"};
        // Three bands imply ±20 %, which the page cannot show, so its tolerance is left blank for
        // the user to choose.
        QTest::newRow("±20 % is no colour of the page")
            << "" << 0 << QStringList{"Sarı", "Mor", "Kırmızı"} << "r3ToPage" << 0
            << QStringList{"Sarı", "Mor", "Kırmızı", " "};
    }

    void the_page_button_sets_that_pages_bands_and_calculates_nothing()
    {
        QFETCH(QString, code);
        QFETCH(int, kind);
        QFETCH(QStringList, colours);
        QFETCH(QString, button);
        QFETCH(int, page);
        QFETCH(QStringList, selection);
        // Starts on page 3, so the rows that lead elsewhere show a real change of page; the row
        // with tolerance and voltage covers a page that is already in front.
        pageControl(*window).setCurrentIndex(3);
        MarkingsDialog* dialog = open();
        QVERIFY(dialog);
        if (code.isEmpty())
            QVERIFY(chooseBands(*dialog, kind, colours));
        else
            readCode(*dialog, code, "bothKinds");
        auto* toPage = child<QPushButton>(*dialog, button);
        QVERIFY(toPage);
        QTest::mouseClick(toPage, Qt::LeftButton);
        // Pressing the button also closes the dialog.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(pageControl(*window).currentIndex(), page);
        // A page change blanks every drop-down, so the bands have to be set after the switch for
        // this selection to be there.
        QCOMPARE(pageSelection(*window, page), selection);
        // Setting the bands must not count as pressing the calculate button: no result is shown
        // and the captions are the idle ones.
        QCOMPARE(window->results(std::size_t(page)), MainWindow::Results::Idle);
        QCOMPARE(pageCaptions(*window, page), DesignedPages[std::size_t(page)].idleCaptions);
        // The dialog opens again with no choice of its own left over.
        QCOMPARE(open(), dialog);
        // A choice still held here could be taken for a new one when the dialog is next closed.
        QVERIFY(!dialog->choice());
    }

    void closing_leaves_the_pages_as_they_were_data()
    {
        QTest::addColumn<bool>("escape"); // else "Kapat"
        QTest::newRow("Esc") << true;
        QTest::newRow("Kapat") << false;
    }

    void closing_leaves_the_pages_as_they_were()
    {
        QFETCH(bool, escape);
        // Gives the page a selection and a result of its own, so that there is something the
        // dialog could disturb.
        selectAll(*window, 0, {"Mavi", "Gri", "Kırmızı", "Gümüş"});
        QTest::mouseClick(&calculateButton(*window), Qt::LeftButton);
        const QStringList captions = pageCaptions(*window, 0);
        MarkingsDialog* dialog = open();
        QVERIFY(dialog);
        // Both halves of the dialog are filled with other values, 4.7K by bands and by code,
        // before it is closed.
        QVERIFY(chooseBands(*dialog, 0, {"Sarı", "Mor", "Kırmızı"}));
        readCode(*dialog, "472", "bothKinds");
        if (escape)
            QTest::keyClick(child<QLineEdit>(*dialog, "codeEdit"), Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>(*dialog, "close"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(pageControl(*window).currentIndex(), 0);
        QCOMPARE(pageSelection(*window, 0), (QStringList{"Mavi", "Gri", "Kırmızı", "Gümüş"}));
        // The result must still count as current, not merely have its text left on the page.
        QCOMPARE(window->results(0), MainWindow::Results::Current);
        QCOMPARE(pageCaptions(*window, 0), captions);
    }

    void every_control_is_reached_by_tab_and_named()
    {
        MarkingsDialog* dialog = open();
        QVERIFY(dialog);
        // Bands and code are filled in first because the page buttons exist only once there is a
        // value to take over.
        QVERIFY(chooseBands(*dialog, 0, {"Sarı", "Mor", "Kırmızı"}));
        readCode(*dialog, "4R7", "bothKinds");
        auto* start = child<QComboBox>(*dialog, "kind");
        start->setFocus(Qt::TabFocusReason);
        // Focus may arrive with a delay, so this retries for a while before failing.
        QTRY_VERIFY(start->hasFocus());
        QStringList reached;
        // The limit ends the walk if Tab never comes back to the start; the comparison below then
        // fails.
        for (int step = 0; step < 40; ++step) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QVERIFY2(!accessibleName(focus).isEmpty(), qPrintable(focus->objectName()));
            // At step 0 the focus is on the start by design; meeting it again later means that the
            // circle is closed.
            if (step > 0 && focus == start)
                break;
            // One stop for the choice of kind, on whichever of its buttons
            // Qt puts it; the arrow keys move within it.
            const bool choice = qobject_cast<QRadioButton*>(focus);
            reached << (choice ? QStringLiteral("a choice of kind") : focus->objectName());
            // Sent to the widget that has the focus, so one that swallows Tab would show up as a
            // repeated name.
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        // Checks the order as well as the names, so a control moved or added in the dialog has to
        // be placed in the Tab order on purpose.
        QCOMPARE(reached,
            (QStringList{"kind", "r3Band1", "r3Band2", "r3Band3", "r3ToPage", "codeEdit",
                "a choice of kind", "reading1ToPage", "reading2ToPage", "reading3ToPage",
                "close"}));
    }

    void dialog_for_a_look()
    {
        // With TELVINO_SHOT_DIR set, saves the dialog with six bands chosen
        // and a code that reads three ways, for a person to look at.
        const QString dir = qEnvironmentVariable("TELVINO_SHOT_DIR");
        // Reported as skipped, not passed, since nothing is checked without a folder to save to.
        if (dir.isEmpty())
            QSKIP("set TELVINO_SHOT_DIR to save pictures of the dialog");
        MarkingsDialog* dialog = open();
        QVERIFY(dialog);
        QVERIFY(chooseBands(
            *dialog, 1, {"Turuncu", "Beyaz", "Siyah", "Turuncu", "Kahverengi", "Kırmızı"}));
        readCode(*dialog, "4R7", "bothKinds");
        // Gives the dialog time to lay out and paint the new rows before it is grabbed.
        QTest::qWait(50);
        dialog->grab().save(QDir(dir).filePath("markings-dialog.png"));
    }
};

QTEST_MAIN(MarkingsDialogTest)
#include "MarkingsDialogTest.moc"
