// SPDX-License-Identifier: GPL-3.0-or-later
// The built window against its design: every control's place, size and
// text, the drop-down lists, the tab order and the window's own settings.
#include "WindowFixture.h"

#include <QAccessible>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "Artwork.h"
#include "PictureBox.h"

using namespace testing_ui;

namespace {

// A colour's place in the list is the digit it stands for, counted from 0: Beyaz, last at index 9,
// is expected to read "Beyaz: 9" in the tooltip test. The lists are compared whole, so order
// matters as much as content.
const QStringList Digits
    = {"Siyah", "Kahverengi", "Kırmızı", "Turuncu", "Sarı", "Yeşil", "Mavi", "Mor", "Gri", "Beyaz"};
// The first eight colours follow Digits, and their index is the power of ten: Kırmızı, at index 2,
// reads ×100. The last two leave that pattern, as Gümüş reads ×0.01, so this list cannot be
// derived from Digits.
const QStringList ResistorMultipliers = {
    "Siyah", "Kahverengi", "Kırmızı", "Turuncu", "Sarı", "Yeşil", "Mavi", "Mor", "Altın", "Gümüş"};
// Only colours with a tolerance appear, so an index here has no numeric meaning; Altın, for one,
// is ±5 %.
const QStringList ResistorTolerances
    = {"Kahverengi", "Kırmızı", "Yeşil", "Mavi", "Mor", "Gri", "Altın", "Gümüş"};
// Shorter than the resistor list: neither Mor nor Gümüş is offered on a capacitor page.
const QStringList CapacitorMultipliers
    = {"Siyah", "Kahverengi", "Kırmızı", "Turuncu", "Sarı", "Yeşil", "Mavi", "Altın"};
// Siyah is a tolerance here, ±20 %, though the resistor tolerance list does not offer it. The two
// lists must stay separate.
const QStringList CapacitorTolerances = {"Siyah", "Kahverengi", "Kırmızı", "Yeşil", "Beyaz"};
const QStringList WorkingVoltages = {"Kahverengi", "Kırmızı", "Sarı", "Mavi"};

} // namespace

// One window serves all the tests, which Qt Test runs in the order they are declared. The early
// ones rely on a fresh window: the first page current and blank drop-downs. Later ones turn pages,
// type and move the focus, and those that turn pages end on the first page again. A new test that
// changes the window should restore it too, or be placed with that in mind.
class WindowLayoutTest : public QObject {
    Q_OBJECT

private:
    // Filled by initTestCase() before the first test and released by cleanupTestCase() after the
    // last, while the application object still exists, which a widget needs for its destruction.
    std::unique_ptr<MainWindow> window;

private slots:
    // Waits for the window to be exposed but not to become active, so a test that needs keyboard
    // focus has to activate the window itself.
    void initTestCase() { window = showWindow(); }
    void cleanupTestCase() { window.reset(); }

    void window_is_fixed_size_and_cannot_be_maximised()
    {
        QCOMPARE(window->windowTitle(), QStringLiteral("Telvino"));
        // Size, minimum and maximum are checked apart: the size alone would pass for a window that
        // the user can still stretch, and equal limits are what pin it.
        QCOMPARE(window->size(), QSize(366, 266));
        QCOMPARE(window->minimumSize(), QSize(366, 266));
        QCOMPARE(window->maximumSize(), QSize(366, 266));
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->autoFillBackground());
        // Compares two palette roles rather than a literal colour, so the check holds under
        // whatever colour scheme the test runs with.
        QCOMPARE(
            window->palette().color(QPalette::Window), window->palette().color(QPalette::Button));
        QCOMPARE(window->font().pointSize(), 8);
        QVERIFY(!window->windowIcon().isNull());
    }

    void window_is_centred_on_the_screen()
    {
        // The available area leaves out space reserved by the desktop, such as a task bar, and the
        // frame geometry takes in the title bar, so it is the whole framed window that has to be
        // centred.
        const QRect screen = window->screen()->availableGeometry();
        const QPoint offset = window->frameGeometry().center() - screen.center();
        // One pixel is allowed for integer halving. A frame 366 wide placed at x 776 spans 776 to
        // 1141 and has its centre at 958, while a screen 1919 wide has its centre at 959.
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
            qPrintable(QStringLiteral("off centre by %1,%2").arg(offset.x()).arg(offset.y())));
    }

    // Qt Test pairs this with the test of the same name without "_data" and runs that test once
    // per row. Positions and texts are written out as literals, so a mistake in the window's own
    // tables cannot agree with itself.
    void controls_have_their_designed_place_and_text_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry"); // width/height 0: sized to the text
        QTest::addColumn<QString>("text");

        // The control's name doubles as the row's tag, so a failure report tells which control is
        // off. Names are plain ASCII and go through Latin-1; the text is taken as a QString
        // because its Turkish letters need the UTF-8 conversion.
        auto row = [](const char* name, const char* parent, QRect geometry, const QString& text) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                                << geometry << text;
        };
        // "Form1" stands for the window itself. The empty text is not compared for this control,
        // since it is neither a label, a drop-down nor a button.
        row("PageControl1", "Form1", {0, 0, 366, 233}, {});
        row("SpeedButton1", "Form1", {29, 237, 75, 25}, "Hakkında");
        row("Button3", "Form1", {158, 237, 75, 25}, "Hesapla");
        row("Button2", "Form1", {239, 237, 75, 25}, "Çıkış");

        const char* sheets[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5"};
        const char* headings[] = {"Label3", "Label10", "Label16", "Label21", "Label27"};
        // Sheets and headings are parallel arrays indexed by page. A size of 0 by 0 marks a label,
        // whose real size is checked against its size hint instead.
        for (int i = 0; i < 5; ++i)
            row(headings[i], sheets[i], {7, 8, 0, 0}, "Renk Seçimi Yapınız :");

        struct Band {
            const char* sheet;
            const char* label;
            const char* combo;
            int band;
        };
        // The last field is the band's place on its page, counted from 1. It gives both the
        // caption, "3. Renk :" for 3, and the index into the position tables below.
        const Band bands[] = {
            {"TabSheet1", "Label4", "cb1", 1},
            {"TabSheet1", "Label5", "CB2", 2},
            {"TabSheet1", "Label6", "CB3", 3},
            {"TabSheet1", "Label7", "CB4", 4},
            {"TabSheet2", "Label11", "cb5_1", 1},
            {"TabSheet2", "Label12", "cb5_2", 2},
            {"TabSheet2", "Label13", "cb5_3", 3},
            {"TabSheet2", "Label14", "cb5_4", 4},
            {"TabSheet2", "Label15", "cb5_5", 5},
            {"TabSheet3", "Label17", "ComboBox6", 1},
            {"TabSheet3", "Label18", "ComboBox7", 2},
            {"TabSheet3", "Label19", "ComboBox8", 3},
            {"TabSheet3", "Label20", "ComboBox9", 4},
            {"TabSheet4", "Label22", "ComboBox1", 1},
            {"TabSheet4", "Label23", "ComboBox2", 2},
            {"TabSheet4", "Label24", "ComboBox3", 3},
            {"TabSheet4", "Label25", "ComboBox4", 4},
            {"TabSheet4", "Label26", "ComboBox5", 5},
            {"TabSheet5", "Label28", "ComboBox10", 1},
            {"TabSheet5", "Label29", "ComboBox11", 2},
            {"TabSheet5", "Label30", "ComboBox12", 3},
            {"TabSheet5", "Label31", "ComboBox13", 4},
            {"TabSheet5", "Label32", "ComboBox14", 5},
            {"TabSheet5", "Label37", "ComboBox15", 6},
        };
        // Bands sit at the same heights on all five pages, so one table of six rows, enough for
        // the longest page, serves them all. Band 3 uses index 2: its label is at (19, 79) and its
        // drop-down at y 72.
        const QPoint labelPos[] = {{19, 30}, {19, 54}, {19, 79}, {18, 103}, {18, 128}, {18, 152}};
        const int comboTop[] = {22, 47, 72, 97, 122, 146};
        for (const Band& b : bands) {
            row(b.label, b.sheet, QRect(labelPos[b.band - 1], QSize(0, 0)),
                QStringLiteral("%1. Renk :").arg(b.band));
            // Index 8 is the digit after "TabSheet", so this splits resistor pages from capacitor
            // pages: '1' and '2' expect a single space as the blank entry, '3' to '5' an empty
            // string. It works only while the sheet number is one digit at that place.
            row(b.combo, b.sheet, {83, comboTop[b.band - 1], 145, 21},
                b.sheet[8] <= '2' ? " " : "");
        }

        // Result labels read their idle captions once the window is shown.
        const QPoint resultPositions[][4] = {
            {{9, 172}, {9, 190}},
            {{9, 172}, {9, 190}},
            {{9, 172}, {9, 190}},
            {{9, 172}, {121, 190}, {9, 190}},
            {{9, 172}, {121, 190}, {9, 190}, {121, 172}},
        };
        // The inner loop stops at the page's own number of results, so the unfilled places of the
        // four-wide position table are not read. Positions follow write order, not reading order:
        // on the fourth page Label39, second, is at (121, 190) and Label33, third, at (9, 190).
        for (int p = 0; p < 5; ++p) {
            const DesignedPage& page = DesignedPages[std::size_t(p)];
            for (qsizetype r = 0; r < page.results.size(); ++r)
                row(qPrintable(page.results[r]), sheets[p],
                    QRect(resultPositions[p][r], QSize(0, 0)), page.idleCaptions[r]);
        }

        row("Image1", "TabSheet1", {233, 21, 105, 105}, {});
        row("Image2", "TabSheet2", {233, 21, 105, 121}, {});
        row("Image3", "TabSheet3", {231, 31, 121, 81}, {});
        row("Image4", "TabSheet4", {231, 31, 121, 113}, {});
        row("Image5", "TabSheet5", {231, 31, 121, 129}, {});
    }

    void controls_have_their_designed_place_and_text()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);

        // The search goes through the whole widget tree, so controls on pages that are not current
        // are found as well.
        auto* widget = child<QWidget>(*window, name);
        QVERIFY2(widget, qPrintable(name));
        // A control directly on the window is reported as "Form1" without asking for the window's
        // own object name; the others answer with the name of their sheet.
        QCOMPARE(widget->parentWidget() == window.get() ? QStringLiteral("Form1")
                                                        : widget->parentWidget()->objectName(),
            parent);
        // The position is relative to the parent, which is why the parent is checked first.
        QCOMPARE(widget->pos(), geometry.topLeft());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->size(), label->sizeHint()); // sized to its text
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            QCOMPARE(widget->size(), geometry.size());
            // Expects the blank entry to be current, so no earlier test may leave a colour picked.
            // The comparison tells the single space of the resistor pages from the empty text of
            // the capacitor pages.
            QCOMPARE(combo->currentText(), text);
            QVERIFY(!combo->isEditable());
        } else {
            QCOMPARE(widget->size(), geometry.size());
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                QCOMPARE(button->text(), text);
        }
    }

    void page_table_holds_the_named_controls()
    {
        // The window reaches each page's controls through its page table;
        // it must hold the designed controls in the layout's order.
        const QStringList bands[] = {
            {"cb1", "CB2", "CB3", "CB4"},
            {"cb5_1", "cb5_2", "cb5_3", "cb5_4", "cb5_5"},
            {"ComboBox6", "ComboBox7", "ComboBox8", "ComboBox9"},
            {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5"},
            {"ComboBox10", "ComboBox11", "ComboBox12", "ComboBox13", "ComboBox14", "ComboBox15"},
        };
        for (std::size_t p = 0; p < telvino::PageCount; ++p) {
            const auto& page = window->page(p);
            // Compares addresses, not contents: the page must point at the shared layout entry
            // itself, and a copy with equal values would fail.
            QCOMPARE(page.layout, &telvino::PageLayouts[p]);
            QCOMPARE(page.sheet, child<QWidget>(*window, QStringLiteral("TabSheet%1").arg(p + 1)));
            QCOMPARE(page.picture, child<QWidget>(*window, QStringLiteral("Image%1").arg(p + 1)));
            QStringList bandNames, resultNames;
            for (const QComboBox* combo : page.bands) {
                QCOMPARE(combo->parentWidget(), page.sheet);
                bandNames << combo->objectName();
            }
            for (const QLabel* label : page.results) {
                QCOMPARE(label->parentWidget(), page.sheet);
                resultNames << label->objectName();
            }
            // The order counts, not just the set of names: choose() and pageSelection() in the
            // fixture go through these bands by index, so a swapped pair would put colours in the
            // wrong drop-downs.
            QCOMPARE(bandNames, bands[p]);
            QCOMPARE(resultNames, DesignedPages[p].results);
        }
    }

    void tabs_are_the_five_pages_in_order()
    {
        const QStringList captions
            = {"Direnç(4)", "Direnç(5)", "Kondansatör(4)", "Kondansatör(5)", "Kondansatör(6)"};
        QCOMPARE(pageControl(*window).count(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(pageControl(*window).tabText(i), captions[i]);
            QCOMPARE(pageControl(*window).widget(i)->objectName(),
                QStringLiteral("TabSheet%1").arg(i + 1));
        }
        // Holds because the tests declared before this one do not change the page.
        QCOMPARE(pageControl(*window).currentIndex(), 0);

        // All five fit side by side, none cut off or scrolled away.
        const QTabBar* tabs = pageControl(*window).tabBar();
        for (int i = 0; i < 5; ++i) {
            const QRect tab = tabs->tabRect(i);
            QVERIFY2(tabs->rect().contains(tab) && tab.right() < window->width(),
                qPrintable(captions[i] + " does not fit"));
            // The tab must be strictly wider than its whole caption; a narrower one would show the
            // text shortened although the tab itself fits the bar.
            QVERIFY(tab.width() > tabs->fontMetrics().horizontalAdvance(captions[i]));
        }
    }

    void drop_downs_offer_their_role_list_data()
    {
        // There is one row for each of the 24 bands, 4 + 5 + 4 + 5 + 6 over the five pages,
        // grouped by the role the band plays rather than by page.
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QStringList>("colours");
        auto row = [](const char* combo, const char* blank, const QStringList& colours) {
            QTest::newRow(combo) << QString::fromLatin1(combo) << QString::fromLatin1(blank)
                                 << colours;
        };
        for (const char* combo : {"cb1", "CB2", "cb5_1", "cb5_2", "cb5_3"})
            row(combo, " ", Digits);
        row("CB3", " ", ResistorMultipliers);
        row("cb5_4", " ", ResistorMultipliers);
        row("CB4", " ", ResistorTolerances);
        row("cb5_5", " ", ResistorTolerances);
        // ComboBox15, the sixth band of the last page, shares the digit list with the first two
        // bands of the capacitor pages.
        for (const char* combo : {"ComboBox6", "ComboBox7", "ComboBox1", "ComboBox2", "ComboBox10",
                 "ComboBox11", "ComboBox15"})
            row(combo, "", Digits);
        for (const char* combo : {"ComboBox8", "ComboBox3", "ComboBox12"})
            row(combo, "", CapacitorMultipliers);
        // The four-band capacitor page has no tolerance band. Its fourth drop-down, ComboBox9,
        // therefore offers working voltages, which come fifth on the two longer pages.
        for (const char* combo : {"ComboBox4", "ComboBox13"})
            row(combo, "", CapacitorTolerances);
        for (const char* combo : {"ComboBox9", "ComboBox5", "ComboBox14"})
            row(combo, "", WorkingVoltages);
    }

    void drop_downs_offer_their_role_list()
    {
        QFETCH(QString, combo);
        QFETCH(QString, blank);
        QFETCH(QStringList, colours);
        auto* box = child<QComboBox>(*window, combo);
        QVERIFY(box);
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        // Comparing the whole list catches missing, extra, repeated and reordered entries at once.
        // It also fixes the offset: entry 0 is the blank and colour n is at entry n + 1.
        QCOMPARE(items, QStringList{blank} + colours);
        // A swatch before every colour, none on the blank entry, and a
        // tooltip saying what the colour stands for.
        QVERIFY(box->itemIcon(0).isNull());
        for (int i = 1; i < box->count(); ++i) {
            QVERIFY2(!box->itemIcon(i).isNull(), qPrintable(items[i]));
            QVERIFY(box->itemData(i, Qt::ToolTipRole).toString().startsWith(items[i] + ": "));
        }
    }

    void tooltips_give_the_colour_value_in_the_band_role()
    {
        // A colour that is not offered gives index -1, for which the item data is empty, so the
        // comparison fails with the expected text instead of the lookup breaking.
        auto tip = [&](QComboBox* box, const QString& colour) {
            return box->itemData(box->findText(colour), Qt::ToolTipRole).toString();
        };
        QCOMPARE(
            tip(&control<QComboBox>(*window, "CB3"), "Kırmızı"), QStringLiteral("Kırmızı: ×100"));
        QCOMPARE(tip(&control<QComboBox>(*window, "CB3"), "Gümüş"), QStringLiteral("Gümüş: ×0.01"));
        QCOMPARE(tip(&control<QComboBox>(*window, "cb1"), "Beyaz"), QStringLiteral("Beyaz: 9"));
        QCOMPARE(tip(&control<QComboBox>(*window, "CB4"), "Altın"), QStringLiteral("Altın: ±5 %"));
        // The same kind of colour name means different things by role, so the tooltip is checked
        // in a digit, a multiplier, a tolerance and a voltage band.
        QCOMPARE(tip(&control<QComboBox>(*window, "ComboBox13"), "Siyah"),
            QStringLiteral("Siyah: ±20 %"));
        QCOMPARE(
            tip(&control<QComboBox>(*window, "ComboBox9"), "Mavi"), QStringLiteral("Mavi: 630 V"));
    }

    // Keys typed into a drop-down that is not editable search its entries by their first letters,
    // so "Ye" may move the selection to Yeşil. That is allowed; what must not happen is a new
    // entry. The reset at the end keeps such a selection from reaching later tests.
    void typing_cannot_create_new_text()
    {
        pageControl(*window).setCurrentIndex(0);
        control<QComboBox>(*window, "cb1").setFocus();
        QTest::keyClicks(&control<QComboBox>(*window, "cb1"), "Yeni renk");
        QVERIFY(!control<QComboBox>(*window, "cb1").isEditable());
        // Ten digit colours and the blank entry.
        QCOMPARE(control<QComboBox>(*window, "cb1").count(), 11);
        QVERIFY(control<QComboBox>(*window, "cb1").findText("Yeni renk") < 0);
        window->resetPages();
    }

    void tab_order_runs_through_the_bands_then_exit_then_calculate()
    {
        // Keyboard focus is given only within the active window, and activation may arrive late,
        // hence the retrying check on the tab bar before the first key is sent.
        window->activateWindow();
        pageControl(*window).setCurrentIndex(0);
        pageControl(*window).tabBar()->setFocus();
        QTRY_VERIFY(pageControl(*window).tabBar()->hasFocus());
        // Button2 comes before Button3 although it stands to the right of it, at x 239 against
        // 158: the tab order is set by design and does not follow the positions.
        const QStringList expected{"cb1", "CB2", "CB3", "CB4", "Button2", "Button3"};
        QStringList visited;
        while (visited.size() < expected.size()) {
            // Each key goes to whatever has the focus at that moment, so the list records the real
            // chain. The loop makes exactly as many steps as there are expected names and cannot
            // run on in a cycle.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
        // Explains why SpeedButton1 is missing from the chain: it takes no focus by tabbing or by
        // clicking.
        QCOMPARE(control<QToolButton>(*window, "SpeedButton1").focusPolicy(), Qt::NoFocus);
    }

    void pictures_are_shown_at_natural_size_in_the_top_left_corner()
    {
        const QSize sizes[] = {{81, 99}, {81, 110}, {117, 78}, {117, 102}, {117, 126}};
        for (std::size_t p = 0; p < telvino::PageCount; ++p) {
            telvino::PictureBox* box = window->page(p).picture;
            pageControl(*window).setCurrentIndex(static_cast<int>(p));
            // Both images are brought to the same format first, because images of different
            // formats do not compare equal even when they look the same.
            const QImage grab = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage shown = box->shownImage().convertToFormat(QImage::Format_RGB32);
            // The picture's corners land on the box's top-left at its natural
            // size: one picture pixel per device-independent pixel, whatever
            // the screen's scale, drawn in the screen's device pixels.
            const int scale = qRound(grab.devicePixelRatio());
            // At a scale of 2, the 105 by 105 box of the first page is grabbed as 210 by 210
            // pixels, and its 81 by 99 picture covers 162 by 198 of them, with its last corner at
            // (161, 197).
            QCOMPARE(grab.size(), box->size() * scale);
            QCOMPARE(shown.deviceIndependentSize(), QSizeF(sizes[p]));
            const QSize size = sizes[p] * scale;
            QCOMPARE(shown.size(), size);
            QCOMPARE(grab.pixel(0, 0), shown.pixel(0, 0));
            QCOMPARE(grab.pixel(size.width() - 1, size.height() - 1),
                shown.pixel(size.width() - 1, size.height() - 1));
            QCOMPARE(grab.pixel(size.width() - 1, 0), shown.pixel(size.width() - 1, 0));
            QCOMPARE(grab.pixel(0, size.height() - 1), shown.pixel(0, size.height() - 1));
            // The corners are background, which a shifted picture would show
            // too: all of it must be where it belongs.
            QImage region = grab.copy(QRect(QPoint(0, 0), size));
            region.setDevicePixelRatio(shown.devicePixelRatio());
            QVERIFY2(region == shown, qPrintable(QStringLiteral("page %1").arg(p)));
            QVERIFY(!box->accessibleDescription().isEmpty());
        }
        // Puts the first page back for the tests that follow.
        pageControl(*window).setCurrentIndex(0);
    }

    void drop_downs_are_named_after_their_band_label()
    {
        for (std::size_t p = 0; p < telvino::PageCount; ++p)
            for (QComboBox* combo : window->page(p).bands) {
                // The sheet's labels include its heading and results, so the right one is found
                // through its buddy link, not by position or text.
                const auto labels = combo->parentWidget()->findChildren<QLabel*>();
                const auto it = std::find_if(
                    labels.begin(), labels.end(), [&](QLabel* l) { return l->buddy() == combo; });
                // A failed check returns from the test, so the iterator is dereferenced below only
                // when a label was found.
                QVERIFY2(it != labels.end(), qPrintable(combo->objectName()));
                QCOMPARE(combo->accessibleName(), (*it)->text());
                // On Linux a screen reader names a combo box through its
                // "labelled by" relation rather than through its name.
                QAccessibleInterface* access = QAccessible::queryAccessibleInterface(combo);
                QVERIFY(access);
                const auto relations = access->relations(QAccessible::Label);
                QVERIFY2(std::any_of(relations.begin(), relations.end(),
                             [&](const auto& r) { return r.first->object() == *it; }),
                    qPrintable(combo->objectName() + " has no label relation"));
            }
    }

    void result_labels_are_readable_by_screen_readers()
    {
        for (std::size_t p = 0; p < telvino::PageCount; ++p)
            for (QLabel* label : window->page(p).results) {
                QAccessibleInterface* access = QAccessible::queryAccessibleInterface(label);
                QVERIFY(access);
                QCOMPARE(access->role(), QAccessible::StaticText);
                // The spoken name must be the text on show, whatever it is at this point, so a
                // screen reader announces the value and not a fixed title.
                QCOMPARE(access->text(QAccessible::Name), label->text());
            }
    }

    // Qt takes a QWidget subclass it does not know for a client area, which
    // AT-SPI calls a filler; the main window must be a window, and its tree
    // must lead to the announcer's status bar, to its notification, and back.
    void window_is_a_window_to_screen_readers()
    {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(window.get());
        QVERIFY(access);
        QCOMPARE(access->role(), QAccessible::Window);
        QCOMPARE(access->text(QAccessible::Name), QStringLiteral("Telvino"));
        QVERIFY(access->parent());
        QCOMPARE(access->parent()->role(), QAccessible::Application);
        QList<QAccessibleInterface*> bars;
        // Checks each link both ways: the child names this window as its parent, and its index
        // leads back to the same place. Assistive tools walk the tree in either direction.
        for (int i = 0; i < access->childCount(); ++i) {
            QAccessibleInterface* child = access->child(i);
            QVERIFY(child);
            QCOMPARE(child->parent(), access);
            QCOMPARE(access->indexOfChild(child), i);
            // The notification must not hang directly on the window; it is expected one level
            // down, inside the status bar.
            QVERIFY(child->role() != QAccessible::Notification);
            if (child->role() == QAccessible::StatusBar)
                bars << child;
        }
        // Exactly one, which also makes taking the first element below valid.
        QCOMPARE(bars.size(), 1);
        QAccessibleInterface* bar = bars.first();
        QCOMPARE(bar->childCount(), 1);
        QAccessibleInterface* notification = bar->child(0);
        QVERIFY(notification);
        QCOMPARE(notification->role(), QAccessible::Notification);
        QCOMPARE(notification->parent(), bar);
        QCOMPARE(bar->indexOfChild(notification), 0);
        QCOMPARE(notification->childCount(), 0);
    }

    // Between the window and a band only fillers, which a screen reader
    // passes over: no layered pane, panel or page of Qt's own making.
    void containers_of_a_band_carry_no_role_read_out()
    {
        // Qt keeps one accessible interface per object, so the walk upwards can recognise the
        // window by comparing pointers.
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window.get());
        for (std::size_t p = 0; p < telvino::PageCount; ++p)
            for (QComboBox* combo : window->page(p).bands) {
                QAccessibleInterface* access = QAccessible::queryAccessibleInterface(combo);
                QVERIFY(access);
                QCOMPARE(access->role(), QAccessible::ComboBox);
                int depth = 0;
                // Climbs from the band to the window, with "access" always one level below "up",
                // so that the downward link can be checked at each step too. A chain that ends
                // without meeting the window gives a null parent, which the first check reports.
                for (QAccessibleInterface* up = access->parent(); up != frame; up = up->parent()) {
                    QVERIFY2(up, qPrintable(combo->objectName() + " does not lead to the frame"));
                    QVERIFY2(up->role() == QAccessible::Client,
                        qPrintable(combo->objectName() + " is in a container of role "
                            + QString::number(up->role())));
                    QVERIFY(up->indexOfChild(access) >= 0);
                    access = up;
                    ++depth;
                }
                // The page, the page stack and the page control.
                QCOMPARE(depth, 3);
            }
    }

    void nothing_overlaps_and_no_text_is_clipped()
    {
        // Checked at whatever scale the test runs with (QT_SCALE_FACTOR=2
        // in one of its runs): every control stays inside its parent and
        // text controls do not overlap each other.
        for (std::size_t p = 0; p < telvino::PageCount; ++p) {
            QWidget* sheet = window->page(p).sheet;
            // The page has to be current, or its controls would not count as visible and the loop
            // below would skip them all.
            pageControl(*window).setCurrentIndex(static_cast<int>(p));
            // Direct children only: their geometry is in the sheet's coordinates and can be
            // compared, unlike that of the inner parts of a drop-down.
            const auto widgets = sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (QWidget* a : widgets) {
                if (!a->isVisible())
                    continue;
                QVERIFY2(sheet->rect().contains(a->geometry()),
                    qPrintable(a->objectName() + " leaves its page"));
                if (auto* label = qobject_cast<QLabel*>(a)) {
                    QVERIFY2(label->width() >= label->sizeHint().width(),
                        qPrintable(label->objectName() + " is clipped"));
                }
                // Comparing the pointers takes each pair once and leaves out a control against
                // itself. The margins are small: cb1 covers y 22 to 42 with CB2 starting at 47,
                // and x up to 227 with Image1 starting at 233.
                for (QWidget* b : widgets)
                    if (a < b && b->isVisible())
                        QVERIFY2(!a->geometry().intersects(b->geometry()),
                            qPrintable(a->objectName() + " overlaps " + b->objectName()));
            }
        }
        pageControl(*window).setCurrentIndex(0);
        QVERIFY(window->rect().contains(control<QPushButton>(*window, "Button2").geometry()));
    }
};

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"
