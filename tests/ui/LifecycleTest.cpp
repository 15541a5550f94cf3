// SPDX-License-Identifier: GPL-3.0-or-later
// The window in use: the reset on show and page change, calculations
// through the widgets, the About box from each of its triggers, copy and exit.
#include "FormFixture.h"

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

const QStringList IdleCaptions = {
    "Değer (Ohm) : ",
    "Tölerans (%) :", // page 0
    "Değer (Ohm) : ",
    "Tölerans (%) :", // page 1
    "Değer (F) :",
    "Çalışma Gerilimi (V) :",
    "Değer (F) :",
    "Çalışma Gerilimi (V) :",
    "Tölerans (%) :",
    "Değer (F) :",
    "Çalışma Gerilimi (V) :",
    "Tölerans (%) :",
    "Sıcaklık Katsayısı :",
};

// Every result label's caption, pages in order, labels in write order.
QStringList allCaptions(const TForm1& form)
{
    QStringList captions;
    for (std::size_t p = 0; p < telvino::PageCount; ++p)
        for (const QLabel* label : form.page(p).results)
            captions << label->text();
    return captions;
}

bool allBlank(const TForm1& form)
{
    for (std::size_t p = 0; p < telvino::PageCount; ++p)
        for (const QComboBox* combo : form.page(p).bands)
            if (combo->currentIndex() != 0)
                return false;
    return true;
}

bool isResetState(std::int32_t page)
{
    telvino::CalcState expected;
    telvino::ResetCalcState(expected);
    expected.PageIndex = page;
    return CalcState == expected;
}

void selectAll(TForm1& form, int page, const QStringList& colours)
{
    form.PageControl1->setCurrentIndex(page);
    const auto& bands = form.page(static_cast<std::size_t>(page)).bands;
    QCOMPARE(colours.size(), static_cast<qsizetype>(bands.size()));
    for (std::size_t b = 0; b < bands.size(); ++b)
        QVERIFY2(pick(form, bands[b]->objectName(), colours[static_cast<qsizetype>(b)]),
            qPrintable(colours[static_cast<qsizetype>(b)]));
}

QStringList pageCaptions(const TForm1& form, int page)
{
    QStringList captions;
    for (const QLabel* label : form.page(static_cast<std::size_t>(page)).results)
        captions << label->text();
    return captions;
}

struct AboutSeen {
    QString title;
    QString text;
    QStringList buttons;
    bool information = false;
    QPoint centreOffset;
};

// Reads the About box a user sees and dismisses it with its only button.
std::function<void(QWidget*)> readAbout(std::vector<AboutSeen>& seen)
{
    return [&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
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
        seen.push_back(about);
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    };
}

} // namespace

class LifecycleTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;

private slots:
    void init()
    {
        form = showForm();
        form->setDecimalSeparatorSource([] { return QStringLiteral("."); });
    }
    void cleanup()
    {
        form.reset();
        Form1 = nullptr;
    }

    void first_show_has_page_zero_all_blank_and_idle_captions()
    {
        QCOMPARE(form->PageControl1->currentIndex(), 0);
        QVERIFY(allBlank(*form));
        QCOMPARE(allCaptions(*form), IdleCaptions);
        QVERIFY(isResetState(CalcState.PageIndex));
        QCOMPARE(CalcState.UnitSuffix, QStringLiteral(" ").toStdString());
    }

    void calculation_through_the_widgets_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("r4 4.7K") << 0 << QStringList{"Sarı", "Mor", "Kırmızı", "Altın"} << "."
                                 << QStringList{"Değer (Ohm) : 4.7K", "Tölerans (%) : 5"};
        QTest::newRow("r4 4,7K") << 0 << QStringList{"Sarı", "Mor", "Kırmızı", "Altın"} << ","
                                 << QStringList{"Değer (Ohm) : 4,7K", "Tölerans (%) : 5"};
        QTest::newRow("r4 990 ohm")
            << 0 << QStringList{"Beyaz", "Beyaz", "Kahverengi", "Gri"} << "."
            << QStringList{"Değer (Ohm) : 990 ", "Tölerans (%) : 0.05"};
        QTest::newRow("r4 1K boundary")
            << 0 << QStringList{"Kahverengi", "Siyah", "Kırmızı", "Kahverengi"} << "."
            << QStringList{"Değer (Ohm) : 1K", "Tölerans (%) : 1"};
        QTest::newRow("r4 1M boundary")
            << 0 << QStringList{"Kahverengi", "Siyah", "Yeşil", "Gümüş"} << ","
            << QStringList{"Değer (Ohm) : 1M", "Tölerans (%) : 10"};
        QTest::newRow("r5 3,3K") << 1
                                 << QStringList{"Turuncu", "Turuncu", "Siyah", "Kahverengi",
                                        "Altın"}
                                 << "," << QStringList{"Değer (Ohm) : 3,3K", "Tölerans (%) : 5"};
        QTest::newRow("r5 9990M") << 1 << QStringList{"Beyaz", "Beyaz", "Beyaz", "Mor", "Mavi"}
                                  << ","
                                  << QStringList{"Değer (Ohm) : 9990M", "Tölerans (%) : 0,25"};
        QTest::newRow("c4 10nF") << 2 << QStringList{"Kahverengi", "Siyah", "Turuncu", "Kırmızı"}
                                 << "."
                                 << QStringList{"Değer (F) : 10nF", "Çalışma Gerilimi (V) : 250"};
        QTest::newRow("c4 0,1pF") << 2 << QStringList{"Siyah", "Kahverengi", "Altın", "Sarı"} << ","
                                  << QStringList{"Değer (F) : 0,1pF", "Çalışma Gerilimi (V) : 400"};
        QTest::newRow("c4 1uF boundary")
            << 2 << QStringList{"Kahverengi", "Siyah", "Yeşil", "Mavi"} << "."
            << QStringList{"Değer (F) : 1uF", "Çalışma Gerilimi (V) : 630"};
        QTest::newRow("c5 write order")
            << 3 << QStringList{"Sarı", "Mor", "Turuncu", "Yeşil", "Mavi"} << "."
            << QStringList{"Değer (F) : 47nF", "Çalışma Gerilimi (V) : 630", "Tölerans (%) : 5"};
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

        form->setDecimalSeparatorSource([separator] { return separator; });
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(form.get(), &change);

        selectAll(*form, page, colours);
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QCOMPARE(pageCaptions(*form, page), expected);
        QVERIFY(isResetState(page));

        // The same again gives the same texts.
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QCOMPARE(pageCaptions(*form, page), expected);
    }

    void locale_change_applies_to_the_next_calculation()
    {
        QString separator = ".";
        form->setDecimalSeparatorSource([&separator] { return separator; });
        selectAll(*form, 0, {"Sarı", "Mor", "Kırmızı", "Altın"});
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QCOMPARE(form->Label1->text(), QStringLiteral("Değer (Ohm) : 4.7K"));

        separator = ",";
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QCOMPARE(form->Label1->text(), QStringLiteral("Değer (Ohm) : 4.7K")); // not announced yet
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(form.get(), &change);
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QCOMPARE(form->Label1->text(), QStringLiteral("Değer (Ohm) : 4,7K"));

        separator = QString(); // settings that give no separator
        QApplication::sendEvent(form.get(), &change);
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QCOMPARE(form->Label1->text(), QStringLiteral("Değer (Ohm) : 4.7K"));
    }

    void blank_band_leaves_previous_result()
    {
        selectAll(*form, 3, {"Sarı", "Mor", "Turuncu", "Yeşil", "Mavi"});
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        const QStringList shown = pageCaptions(*form, 3);
        QCOMPARE(shown.first(), QStringLiteral("Değer (F) : 47nF"));

        form->ComboBox4->setCurrentIndex(0);
        pick(*form, "ComboBox1", "Kırmızı");
        CalcState.PageIndex = 99;
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QCOMPARE(pageCaptions(*form, 3), shown);
        QCOMPARE(CalcState.PageIndex, 3); // the only thing written
    }

    void page_switch_resets_every_page()
    {
        selectAll(*form, 1, {"Turuncu", "Turuncu", "Siyah", "Kahverengi", "Altın"});
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QCOMPARE(form->Lbl3->text(), QStringLiteral("Değer (Ohm) : 3.3K"));

        // Switching between two other pages clears page 1 as well.
        form->PageControl1->setCurrentIndex(2);
        pick(*form, "ComboBox6", "Mavi");
        form->PageControl1->setCurrentIndex(4);
        QVERIFY(allBlank(*form));
        QCOMPARE(allCaptions(*form), IdleCaptions);
        QVERIFY(isResetState(1)); // the page of the last press is kept

        selectAll(*form, 0, {"Sarı", "Mor", "Kırmızı", "Altın"});
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        form->PageControl1->setCurrentIndex(2);
        form->PageControl1->setCurrentIndex(0);
        QVERIFY(allBlank(*form));
        QCOMPARE(form->Label1->text(), QStringLiteral("Değer (Ohm) : "));
    }

    void page_switch_by_clicking_a_tab()
    {
        selectAll(*form, 0, {"Sarı", "Mor", "Kırmızı", "Altın"});
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QTabBar* tabs = form->PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
        QCOMPARE(form->PageControl1->currentIndex(), 3);
        QCOMPARE(allCaptions(*form), IdleCaptions);
    }

    void about_opens_from_each_trigger_data()
    {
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
        ModalCatcher catcher(readAbout(seen));
        catcher.run([&] {
            if (trigger == "SpeedButton1") {
                QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
            } else if (trigger.startsWith("Form1:")) {
                const QStringList xy = trigger.mid(6).split(',');
                const QPoint at(xy[0].toInt(), xy[1].toInt());
                QVERIFY(form->childAt(at) == nullptr); // free area
                QTest::mouseDClick(form.get(), Qt::LeftButton, {}, at);
            } else {
                const int page = trigger.back().digitValue() - 1;
                form->PageControl1->setCurrentIndex(page);
                QWidget* picture = form->page(static_cast<std::size_t>(page)).picture;
                QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(20, 20));
            }
        });
        QCOMPARE(catcher.stuck(), 0);
        QCOMPARE(seen.size(), std::size_t{1});
        const AboutSeen& about = seen.front();
        QCOMPARE(about.title, QStringLiteral("Information"));
        QVERIFY(about.information);
        QCOMPARE(about.buttons, QStringList{"&Abort"});
        QVERIFY2(qAbs(about.centreOffset.x()) <= 1 && qAbs(about.centreOffset.y()) <= 1,
            "About box not centred on the screen");

        const QStringList lines = about.text.split('\n');
        QCOMPARE(lines.size(), 8);
        QVERIFY(lines[0].startsWith("Programlayan : "));
        QCOMPARE(lines[1], QString());
        QVERIFY(lines[2].startsWith("Mailto        : "));
        QVERIFY(lines[3].startsWith("Web          : "));
        QVERIFY(lines[4].startsWith("Icq Uin      : "));
        QCOMPARE(lines[5], QString());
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
        catcher.run([&] { QTest::mouseClick(form->SpeedButton1, Qt::LeftButton); });
        QCOMPARE(seen, 1);
        QCOMPARE(catcher.stuck(), 0);
        QVERIFY(form->isVisible());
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
        QWidget* widget
            = target == "tabbar" ? form->PageControl1->tabBar() : child<QWidget>(*form, target);
        QVERIFY(widget);
        const QPoint at = target == "TabSheet1" ? QPoint(150, 150) : QPoint(3, 3);
        if (target == "TabSheet1")
            QCOMPARE(widget->childAt(at), nullptr);
        int seen = 0;
        ModalCatcher catcher([&seen](QWidget* modal) {
            ++seen;
            modal->close();
        });
        catcher.run([&] { QTest::mouseDClick(widget, Qt::LeftButton, {}, at); });
        QCOMPARE(seen, 0);
    }

    void ctrl_c_copies_the_active_page_results()
    {
        selectAll(*form, 3, {"Sarı", "Mor", "Turuncu", "Yeşil", "Mavi"});
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        const QStringList before = allCaptions(*form);
        QApplication::clipboard()->clear();
        QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
            QStringLiteral("Değer (F) : 47nF\nÇalışma Gerilimi (V) : 630\nTölerans (%) : 5"));
        QCOMPARE(allCaptions(*form), before);
        QCOMPARE(form->PageControl1->currentIndex(), 3);
        QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("Sarı"));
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
        CalcState.Digit1 = 5;
        CalcState.UnitSuffix = "nF";
        // Closing the main window is what ends the program's event loop; a
        // watchdog ends it with another code if the window stays open.
        QGuiApplication::setQuitOnLastWindowClosed(true);
        QTimer::singleShot(0, form.get(), [&] {
            if (closeButton)
                form->close();
            else
                QTest::mouseClick(form->Button2, Qt::LeftButton);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(5000);
        const int code = QApplication::exec();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(code, 0);
        QVERIFY(!form->isVisible());
        if (!closeButton)
            QVERIFY(isResetState(CalcState.PageIndex));
    }

    void minimise_and_restore_keep_the_selection()
    {
        selectAll(*form, 0, {"Sarı", "Mor", "Kırmızı", "Altın"});
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        form->showMinimized();
        QTest::qWait(20);
        form->showNormal();
        QTest::qWait(20);
        QCOMPARE(form->Label1->text(), QStringLiteral("Değer (Ohm) : 4.7K"));
        QCOMPARE(form->cb1->currentText(), QStringLiteral("Sarı"));
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false); // the exit test closes the window
    LifecycleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LifecycleTest.moc"
