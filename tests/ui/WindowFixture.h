// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

namespace testing_ui {

using telvino::MainWindow;

// A shown main window, as the program makes it, for one test function.
inline std::unique_ptr<MainWindow> showWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window was not exposed");
    return window;
}

// The same, active and reading numbers with ".", for tests that type: a
// window's shortcuts only work while it is the active window.
inline std::unique_ptr<MainWindow> showActiveWindow()
{
    auto window = showWindow();
    window->setDecimalSeparatorSource([] { return QStringLiteral("."); });
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("window did not become active");
    return window;
}

template <typename T>
T* child(const QWidget& root, const QString& name)
{
    return root.findChild<T*>(name);
}

// The few controls the tests drive directly, found the way a user would
// name them: by their designer name. A missing one ends the test program,
// so no check can pass for want of its control.
template <typename T>
T& control(const QWidget& root, const char* name)
{
    T* widget = child<T>(root, QLatin1String(name));
    if (!widget)
        qFatal("the window has no %s named %s", T::staticMetaObject.className(), name);
    return *widget;
}

inline QTabWidget& pageControl(const MainWindow& window)
{
    return control<QTabWidget>(window, "PageControl1");
}

inline QPushButton& calculateButton(const MainWindow& window)
{
    return control<QPushButton>(window, "Button3");
}

// Picks the entry whose text is `colour` in the named drop-down, as a user
// choosing it from the list would; false when either is not there.
inline bool pick(const QWidget& window, const QString& combo, const QString& colour)
{
    auto* box = child<QComboBox>(window, combo);
    if (!box)
        return false;
    const int index = box->findText(colour, Qt::MatchExactly);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}

// Makes `page` the active page and picks one colour per band, in band
// order; an empty name leaves that band blank. False when the count is not
// the page's or a band does not offer its colour.
inline bool choose(MainWindow& window, int page, const QStringList& colours)
{
    pageControl(window).setCurrentIndex(page);
    const auto& bands = window.page(static_cast<std::size_t>(page)).bands;
    if (static_cast<std::size_t>(colours.size()) != bands.size())
        return false;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const QString& colour = colours[static_cast<qsizetype>(b)];
        if (colour.isEmpty())
            bands[b]->setCurrentIndex(0);
        else if (!pick(window, bands[b]->objectName(), colour))
            return false;
    }
    return true;
}

// The same, failing the test when it cannot.
inline void selectAll(MainWindow& window, int page, const QStringList& colours)
{
    QVERIFY2(choose(window, page, colours), qPrintable(colours.join(QLatin1Char(' '))));
}

// What the page's result labels show, in write order.
inline QStringList pageCaptions(const MainWindow& window, int page)
{
    QStringList captions;
    for (const QLabel* label : window.page(static_cast<std::size_t>(page)).results)
        captions << label->text();
    return captions;
}

// The text of each band's drop-down, in band order.
inline QStringList pageSelection(const MainWindow& window, int page)
{
    QStringList colours;
    for (const QComboBox* combo : window.page(static_cast<std::size_t>(page)).bands)
        colours << combo->currentText();
    return colours;
}

inline QString caption(const QWidget& window, const QString& label)
{
    const auto* widget = child<QLabel>(window, label);
    return widget ? widget->text() : QStringLiteral("<no label %1>").arg(label);
}

// The window's record, written to by a test to plant the stale state that
// a fault would leave behind; the window itself only ever gives it out for
// reading.
inline telvino::CalcState& plantRecord(MainWindow& window)
{
    return const_cast<telvino::CalcState&>(window.calcState());
}

// What the design says each page's result labels are called and show after
// a reset, in write order. Literals, so that the window's own tables are
// checked rather than copied.
struct DesignedPage {
    QStringList results;
    QStringList idleCaptions;
};

inline const std::array<DesignedPage, 5> DesignedPages{{
    {{"Label1", "Label2"}, {"Değer (Ohm) : ", "Tölerans (%) :"}},
    {{"Lbl3", "Lbl4"}, {"Değer (Ohm) : ", "Tölerans (%) :"}},
    {{"Label8", "Label9"}, {"Değer (F) :", "Çalışma Gerilimi (V) :"}},
    {{"Label34", "Label39", "Label33"},
        {"Değer (F) :", "Çalışma Gerilimi (V) :", "Tölerans (%) :"}},
    {{"Label36", "Label40", "Label35", "Label41"},
        {"Değer (F) :", "Çalışma Gerilimi (V) :", "Tölerans (%) :", "Sıcaklık Katsayısı :"}},
}};

// Runs `trigger` and handles the modal dialogs it opens: `inspect` sees each
// one, polled every `intervalMs`, and must close it. A dialog left open is
// closed after a timeout and counted, so a stray modal fails the test
// instead of hanging it.
class ModalCatcher {
public:
    explicit ModalCatcher(std::function<void(QWidget*)> inspect, int intervalMs = 10)
        : m_inspect(std::move(inspect))
        , m_intervalMs(intervalMs)
    { }

    int run(const std::function<void()>& trigger, int settleMs = 50)
    {
        QTimer poll;
        poll.setInterval(m_intervalMs);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_last)
                return;
            m_last = modal;
            ++m_seen;
            m_inspect(modal);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // Only a dialog left open waits this long; one that reads a photo on
        // a busy machine under the sanitizers may take seconds.
        watchdog.setInterval(60'000);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            // Bounded: a dialog that ignores close() is hidden instead.
            for (int i = 0; i < 10; ++i) {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal)
                    break;
                ++m_stuck;
                forceClose(modal);
            }
        });
        poll.start();
        watchdog.start();
        trigger();
        if (settleMs > 0)
            QTest::qWait(settleMs);
        poll.stop();
        watchdog.stop();
        return m_seen;
    }

    int seen() const { return m_seen; }
    int stuck() const { return m_stuck; }

    // Closes a dialog however it was opened; a message box without an
    // escape button ignores close(), so dialogs are rejected instead.
    static void forceClose(QWidget* modal)
    {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->hide();
    }

private:
    std::function<void(QWidget*)> m_inspect;
    int m_intervalMs;
    QPointer<QWidget> m_last;
    int m_seen = 0;
    int m_stuck = 0;
};

} // namespace testing_ui
