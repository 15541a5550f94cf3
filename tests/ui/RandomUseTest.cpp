// SPDX-License-Identifier: GPL-3.0-or-later
// Long runs of random user actions on the real window, checked after every
// action against a model of what each page must show.
//
// The seed is printed at the start. To replay a run:
//   TELVINO_RANDOM_SEED=<seed>     the seed (decimal or 0x hex)
//   TELVINO_RANDOM_ACTIONS=<n>     how many actions (default 20000)
//   TELVINO_RANDOM_TRACE=1         print every action as it happens; a crash
//                                  leaves no chance to print the trail after it
//
// Most actions go to the active page, as a user's would. Drop-downs of hidden
// pages are changed too, through the widget, which no user can do: the window
// must take it in its stride, the active page's result must not see it, and
// the next page switch must clear it like any other selection.
#include "PageModel.h"
#include "WindowFixture.h"

#include "Decoder.h"
#include "PageLayouts.h"
#include "PictureBox.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>

using namespace testing_ui;

namespace {

using telvino::PageCount;

constexpr std::uint64_t DefaultSeed = 20260611;
constexpr std::uint64_t DefaultActions = 20000;
constexpr std::size_t TrailLength = 20;

// What the regional settings may give: the usual two, none at all (the
// window falls back to "."), and the two-byte Arabic decimal separator.
const QStringList SettingsSeparators = {".", ",", "", "٫"};

// The first way in which the window differs from the model, if any.
// `record` is the window's own unless a test plants another.
std::optional<QString> divergence(
    const MainWindow& window, const Model& model, const telvino::CalcState& record)
{
    if (!window.isVisible())
        return QStringLiteral("the main window is no longer open");
    if (QWidget* modal = QApplication::activeModalWidget())
        return QStringLiteral("a modal window is still open: %1").arg(modal->windowTitle());
    if (QWidget* popup = QApplication::activePopupWidget())
        return QStringLiteral("a popup is still open: %1").arg(popup->objectName());
    if (pageControl(window).currentIndex() != model.active)
        return QStringLiteral("page %1 is active, expected %2")
            .arg(pageControl(window).currentIndex())
            .arg(model.active);
    for (std::size_t p = 0; p < PageCount; ++p) {
        const telvino::PageControls& page = window.page(p);
        const Model::Page& expected = model.pages[p];
        for (std::size_t b = 0; b < page.bands.size(); ++b)
            if (page.bands[b]->currentIndex() != expected.selection[b])
                return QStringLiteral("%1 is on entry %2, expected %3")
                    .arg(page.bands[b]->objectName())
                    .arg(page.bands[b]->currentIndex())
                    .arg(expected.selection[b]);
        for (std::size_t r = 0; r < page.results.size(); ++r) {
            const QString& want = expected.captions[static_cast<qsizetype>(r)];
            if (page.results[r]->text() != want)
                return QStringLiteral("%1 shows \"%2\", expected \"%3\"")
                    .arg(page.results[r]->objectName(), page.results[r]->text(), want);
            const bool wantMark = expected.results == MainWindow::Results::OutOfDate;
            if (page.results[r]->toolTip().startsWith(QStringLiteral("Güncel değil")) != wantMark)
                return QStringLiteral("%1 is %2 as out of date")
                    .arg(page.results[r]->objectName(), wantMark ? "not marked" : "marked");
        }
        if (window.results(p) != expected.results)
            return QStringLiteral("page %1 says its results are %2, expected %3")
                .arg(p)
                .arg(static_cast<int>(window.results(p)))
                .arg(static_cast<int>(expected.results));
    }
    if (!(record == resetRecord(model.lastPressed)))
        return QStringLiteral("CalcState is %1, expected the reset record of page %2")
            .arg(describe(record))
            .arg(model.lastPressed);
    if (window.decimalSeparator() != model.separator)
        return QStringLiteral("the window uses the separator \"%1\", expected \"%2\"")
            .arg(window.decimalSeparator(), model.separator);
    return std::nullopt;
}

std::optional<QString> divergence(const MainWindow& window, const Model& model)
{
    return divergence(window, model, window.calcState());
}

// Runs `trigger`, which should open the About box, and dismisses the box
// from inside its own event loop as soon as it is up (a slower poll would add
// its interval to every one of the hundreds of boxes a run opens). A box that
// stays open is closed by the catcher's watchdog and counted as stuck.
struct AboutOutcome {
    int opened = 0;
    int stuck = 0;
    QStringList wrong; // what was not the About box a user expects
};

AboutOutcome runAbout(
    const std::function<void()>& trigger, const std::function<void(QMessageBox&)>& dismiss)
{
    AboutOutcome outcome;
    ModalCatcher catcher(
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            const QList<QAbstractButton*> buttons
                = box ? box->buttons() : QList<QAbstractButton*>();
            if (!box || box->windowTitle() != QStringLiteral("Information") || buttons.size() != 1
                || buttons.first()->text() != QStringLiteral("&Abort")) {
                outcome.wrong << modal->windowTitle();
                ModalCatcher::forceClose(modal);
                return;
            }
            dismiss(*box);
        },
        0);
    outcome.opened = catcher.run(trigger, 0);
    outcome.stuck = catcher.stuck();
    return outcome;
}

enum class Act {
    PickSet,       // choose an entry of an active-page drop-down
    PickKey,       // arrow, page or Home/End key on an active-page drop-down
    PickPopup,     // open the list, highlight an entry, Return (or Escape)
    PickHidden,    // change a drop-down of a page that is not shown
    Calculate,     // click "Hesapla"
    CalculateKey,  // Space on "Hesapla"
    SwitchSet,     // make a page current (possibly the current one)
    SwitchTab,     // click a tab (possibly the current one)
    SwitchArrow,   // Left or Right on the tab bar
    SwitchCtrlTab, // Ctrl+Tab or Ctrl+Shift+Tab on the page control
    SwitchInvalid, // ask for a page that does not exist
    AboutButton,   // click "Hakkında"
    AboutPicture,  // double-click the active page's picture
    AboutStrip,    // double-click the free strip beside the buttons
    Settings,      // the regional settings change, usually announced at once
    Announce,      // a locale change is announced
    Copy,          // Ctrl+C
    Idle,          // let the event loop run (paints, deferred work)
};

struct ActWeight {
    Act act;
    int weight;
    const char* name;
};

// Page switches are rare enough for a six-band page to be filled completely
// between two of them many times in a run.
constexpr ActWeight Acts[] = {
    {Act::PickSet, 400, "pick"},
    {Act::PickKey, 100, "pick by key"},
    {Act::PickPopup, 40, "pick from the list"},
    {Act::PickHidden, 60, "pick on a hidden page"},
    {Act::Calculate, 150, "Hesapla"},
    {Act::CalculateKey, 30, "Hesapla by Space"},
    {Act::SwitchSet, 30, "switch page"},
    {Act::SwitchTab, 30, "click a tab"},
    {Act::SwitchArrow, 10, "arrow on the tab bar"},
    {Act::SwitchCtrlTab, 10, "Ctrl+Tab"},
    {Act::SwitchInvalid, 5, "switch to no page"},
    {Act::AboutButton, 8, "About by Hakkında"},
    {Act::AboutPicture, 6, "About by the picture"},
    {Act::AboutStrip, 6, "About by the free strip"},
    {Act::Settings, 40, "settings change"},
    {Act::Announce, 10, "locale announcement"},
    {Act::Copy, 30, "Ctrl+C"},
    {Act::Idle, 15, "event loop"},
};
constexpr std::size_t ActCount = std::size(Acts);

// One random run on one shown window.
class Session {
public:
    Session(MainWindow& window, std::uint64_t seed)
        : m_window(window)
        , m_random(seed)
    {
        m_window.setDecimalSeparatorSource([this] { return m_model.settings; });
        for (const ActWeight& act : Acts)
            m_totalWeight += act.weight;
        // Free points of the strip under the page control.
        const int top = pageControl(m_window).geometry().bottom() + 1;
        for (int y = top; y < m_window.height(); ++y)
            for (int x = 0; x < m_window.width(); ++x)
                if (!m_window.childAt(x, y))
                    m_freeStrip.append(QPoint(x, y));
        // A modal left open by anything but the About actions would hang
        // the run inside that action; this closes it and fails the run.
        m_strayGuard.setInterval(1000);
        QObject::connect(&m_strayGuard, &QTimer::timeout, [this] {
            if (m_inAbout)
                return;
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_stray << modal->windowTitle();
                ModalCatcher::forceClose(modal);
            }
        });
        m_strayGuard.start();
    }

    ~Session()
    {
        m_window.setDecimalSeparatorSource([] { return QStringLiteral("."); });
    }

    Model& model() { return m_model; }
    bool freeStripFound() const { return !m_freeStrip.isEmpty(); }

    // Performs one random action; returns the first divergence it caused.
    std::optional<QString> step(bool trace)
    {
        m_trace = trace;
        std::optional<QString> problem = perform(chooseAct());
        remember();
        ++m_index;
        if (!m_stray.isEmpty())
            return QStringLiteral("a modal window opened unasked: %1").arg(m_stray.join(", "));
        if (problem)
            return problem;
        return divergence(m_window, m_model);
    }

    void printTrail() const
    {
        qCritical().noquote() << "last actions:";
        for (const QString& line : m_trail)
            qCritical().noquote() << "  " << line;
    }

    int performed(std::size_t act) const { return m_performed[act]; }
    int completed(std::size_t page) const { return m_completed[page]; }
    int blankStops() const { return m_blankStops; }

private:
    int below(int n) { return static_cast<int>(m_random() % static_cast<std::uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

    Act chooseAct()
    {
        int roll = below(m_totalWeight);
        for (std::size_t i = 0; i < ActCount; ++i) {
            if (roll < Acts[i].weight) {
                ++m_performed[i];
                return Acts[i].act;
            }
            roll -= Acts[i].weight;
        }
        return Act::Idle;
    }

    // Names the action about to happen; traced before it runs, so that the
    // last line printed before a crash is the action that crashed.
    void begin(const QString& what)
    {
        m_current = QStringLiteral("#%1 %2").arg(m_index).arg(what);
        if (m_trace)
            qInfo().noquote() << m_current;
    }

    void remember()
    {
        m_trail.push_back(m_current);
        if (m_trail.size() > TrailLength)
            m_trail.pop_front();
    }

    const telvino::PageControls& activePage() const
    {
        return m_window.page(static_cast<std::size_t>(m_model.active));
    }

    // A band of the page, preferring one still blank so that pages fill up.
    std::size_t chooseBand(std::size_t page)
    {
        const std::vector<int>& selection = m_model.pages[page].selection;
        std::vector<std::size_t> blank;
        for (std::size_t b = 0; b < selection.size(); ++b)
            if (selection[b] == 0)
                blank.push_back(b);
        if (!blank.empty() && chance(60))
            return blank[static_cast<std::size_t>(below(static_cast<int>(blank.size())))];
        return static_cast<std::size_t>(below(static_cast<int>(selection.size())));
    }

    // An entry of the list: now and then the blank one, else any colour.
    int chooseEntry(int entries) { return chance(6) ? 0 : 1 + below(entries - 1); }

    std::optional<QString> perform(Act act)
    {
        switch (act) {
        case Act::PickSet: {
            const auto page = static_cast<std::size_t>(m_model.active);
            const std::size_t band = chooseBand(page);
            const int entry = chooseEntry(m_model.pages[page].entries[band]);
            QComboBox* combo = activePage().bands[band];
            begin(QStringLiteral("pick %1 entry %2 (%3)")
                      .arg(combo->objectName())
                      .arg(entry)
                      .arg(combo->itemText(entry)));
            combo->setCurrentIndex(entry);
            m_model.choose(page, band, entry);
            return std::nullopt;
        }
        case Act::PickKey: {
            const auto page = static_cast<std::size_t>(m_model.active);
            const std::size_t band = chooseBand(page);
            QComboBox* combo = activePage().bands[band];
            int selected = m_model.pages[page].selection[band];
            const int last = m_model.pages[page].entries[band] - 1;
            struct KeyMove {
                Qt::Key key;
                const char* name;
            };
            static constexpr KeyMove Keys[] = {
                {Qt::Key_Down, "Down"},
                {Qt::Key_Up, "Up"},
                {Qt::Key_PageDown, "PageDown"},
                {Qt::Key_PageUp, "PageUp"},
                {Qt::Key_Home, "Home"},
                {Qt::Key_End, "End"},
            };
            const KeyMove& move = Keys[below(static_cast<int>(std::size(Keys)))];
            begin(QStringLiteral("key %1 on %2 (was entry %3)")
                      .arg(QLatin1String(move.name), combo->objectName())
                      .arg(selected));
            QTest::keyClick(combo, move.key);
            switch (move.key) {
            case Qt::Key_Down:
            case Qt::Key_PageDown: selected = std::min(selected + 1, last); break;
            case Qt::Key_Up:
            case Qt::Key_PageUp: selected = std::max(selected - 1, 0); break;
            case Qt::Key_Home: selected = 0; break;
            default: selected = last; break;
            }
            m_model.choose(page, band, selected);
            return std::nullopt;
        }
        case Act::PickPopup: {
            const auto page = static_cast<std::size_t>(m_model.active);
            const std::size_t band = chooseBand(page);
            const int entry = chooseEntry(m_model.pages[page].entries[band]);
            const bool cancel = chance(20);
            QComboBox* combo = activePage().bands[band];
            begin(QStringLiteral("open %1, highlight entry %2, %3")
                      .arg(combo->objectName())
                      .arg(entry)
                      .arg(cancel ? "Escape" : "Return"));
            combo->showPopup();
            QAbstractItemView* list = combo->view();
            if (!list->isVisible())
                return QStringLiteral("the list of %1 did not open").arg(combo->objectName());
            list->setCurrentIndex(list->model()->index(entry, combo->modelColumn()));
            QTest::keyClick(list, cancel ? Qt::Key_Escape : Qt::Key_Return);
            if (!cancel)
                m_model.choose(page, band, entry);
            return regainFocus();
        }
        case Act::PickHidden: {
            int page = below(static_cast<int>(PageCount) - 1);
            if (page >= m_model.active)
                ++page;
            const auto p = static_cast<std::size_t>(page);
            const auto band = static_cast<std::size_t>(
                below(static_cast<int>(m_model.pages[p].selection.size())));
            const int entry = chooseEntry(m_model.pages[p].entries[band]);
            QComboBox* combo = m_window.page(p).bands[band];
            begin(QStringLiteral("hidden page %1: pick %2 entry %3")
                      .arg(page)
                      .arg(combo->objectName())
                      .arg(entry));
            combo->setCurrentIndex(entry);
            m_model.choose(p, band, entry);
            return std::nullopt;
        }
        case Act::Calculate:
        case Act::CalculateKey: {
            const bool key = act == Act::CalculateKey;
            begin(QStringLiteral("Hesapla by %1 on page %2")
                      .arg(key ? "Space" : "click")
                      .arg(m_model.active));
            if (key)
                QTest::keyClick(&calculateButton(m_window), Qt::Key_Space);
            else
                QTest::mouseClick(&calculateButton(m_window), Qt::LeftButton);
            if (m_model.calculate())
                ++m_completed[static_cast<std::size_t>(m_model.active)];
            else
                ++m_blankStops;
            return std::nullopt;
        }
        case Act::SwitchSet: {
            const int page = below(static_cast<int>(PageCount));
            begin(QStringLiteral("setCurrentIndex(%1)").arg(page));
            pageControl(m_window).setCurrentIndex(page);
            m_model.showPage(page);
            return std::nullopt;
        }
        case Act::SwitchTab: {
            const int page = below(static_cast<int>(PageCount));
            QTabBar* tabs = pageControl(m_window).tabBar();
            begin(QStringLiteral("click tab %1").arg(page));
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
            m_model.showPage(page);
            return std::nullopt;
        }
        case Act::SwitchArrow: {
            const bool right = chance(50);
            begin(QStringLiteral("%1 on the tab bar").arg(right ? "Right" : "Left"));
            QTest::keyClick(pageControl(m_window).tabBar(), right ? Qt::Key_Right : Qt::Key_Left);
            // The arrows stop at the first and the last tab.
            m_model.showPage(
                std::clamp(m_model.active + (right ? 1 : -1), 0, static_cast<int>(PageCount) - 1));
            return std::nullopt;
        }
        case Act::SwitchCtrlTab: {
            const bool back = chance(50);
            begin(back ? QStringLiteral("Ctrl+Shift+Tab") : QStringLiteral("Ctrl+Tab"));
            if (back)
                QTest::keyClick(&pageControl(m_window), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
            else
                QTest::keyClick(&pageControl(m_window), Qt::Key_Tab, Qt::ControlModifier);
            // Ctrl+Tab goes round from the last page to the first.
            const int count = static_cast<int>(PageCount);
            m_model.showPage((m_model.active + (back ? count - 1 : 1)) % count);
            return std::nullopt;
        }
        case Act::SwitchInvalid: {
            const int page = chance(50) ? -1 : static_cast<int>(PageCount);
            begin(QStringLiteral("setCurrentIndex(%1), no such page").arg(page));
            pageControl(m_window).setCurrentIndex(page);
            return std::nullopt;
        }
        case Act::AboutButton:
            return about(QStringLiteral("Hakkında"), [this] {
                QTest::mouseClick(&control<QToolButton>(m_window, "SpeedButton1"), Qt::LeftButton);
            });
        case Act::AboutPicture: {
            QWidget* picture = activePage().picture;
            const QPoint at(below(picture->width()), below(picture->height()));
            return about(QStringLiteral("double-click %1 at %2,%3")
                             .arg(picture->objectName())
                             .arg(at.x())
                             .arg(at.y()),
                [picture, at] { QTest::mouseDClick(picture, Qt::LeftButton, {}, at); });
        }
        case Act::AboutStrip: {
            const QPoint at = m_freeStrip[below(static_cast<int>(m_freeStrip.size()))];
            return about(QStringLiteral("double-click the window at %1,%2").arg(at.x()).arg(at.y()),
                [this, at] { QTest::mouseDClick(&m_window, Qt::LeftButton, {}, at); });
        }
        case Act::Settings: {
            const int choice = below(static_cast<int>(SettingsSeparators.size()));
            m_model.settings = SettingsSeparators[choice];
            const bool announced = chance(75);
            begin(QStringLiteral("settings give separator \"%1\"%2")
                      .arg(m_model.settings, announced ? ", announced" : ""));
            if (announced)
                announce();
            return std::nullopt;
        }
        case Act::Announce:
            begin(
                QStringLiteral("locale change announced (settings \"%1\")").arg(m_model.settings));
            announce();
            return std::nullopt;
        case Act::Copy: {
            begin(QStringLiteral("Ctrl+C on page %1").arg(m_model.active));
            QClipboard* clipboard = QApplication::clipboard();
            const QString before = QStringLiteral("clipboard before action %1").arg(m_index);
            clipboard->setText(before);
            QTest::keyClick(&m_window, Qt::Key_C, Qt::ControlModifier);
            // Results that no longer match the bands are not copied.
            const Model::Page& shown = m_model.pages[static_cast<std::size_t>(m_model.active)];
            const QString want = shown.results == MainWindow::Results::OutOfDate
                ? before
                : shown.captions.join('\n');
            if (clipboard->text() != want)
                return QStringLiteral("Ctrl+C copied \"%1\", expected \"%2\"")
                    .arg(clipboard->text(), want);
            return std::nullopt;
        }
        case Act::Idle:
            begin(QStringLiteral("run the event loop"));
            QCoreApplication::processEvents();
            return std::nullopt;
        }
        return std::nullopt;
    }

    // The test platform has no window manager to give the window its focus
    // back once a dialog or a drop-down list is gone, as a desktop does; it
    // even activates every list it shows, a little later, when the list may
    // already be closed again.
    std::optional<QString> regainFocus()
    {
        QCoreApplication::processEvents();
        if (QApplication::activeWindow() == &m_window)
            return std::nullopt;
        m_window.activateWindow();
        if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == &m_window; }))
            return QStringLiteral("the window did not become active again");
        return std::nullopt;
    }

    void announce()
    {
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(&m_window, &change);
        m_model.announce();
    }

    std::optional<QString> about(const QString& trigger, const std::function<void()>& open)
    {
        struct Dismissal {
            const char* name;
            void (*dismiss)(QMessageBox&);
        };
        static constexpr Dismissal Dismissals[] = {
            {"its button",
                [](QMessageBox& box) { QTest::mouseClick(box.buttons().first(), Qt::LeftButton); }},
            {"the title bar", [](QMessageBox& box) { box.close(); }},
            {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        };
        const Dismissal& dismissal = Dismissals[below(static_cast<int>(std::size(Dismissals)))];
        begin(QStringLiteral("About by %1, closed by %2")
                  .arg(trigger, QLatin1String(dismissal.name)));
        m_inAbout = true;
        const AboutOutcome outcome = runAbout(open, dismissal.dismiss);
        m_inAbout = false;
        if (!outcome.wrong.isEmpty())
            return QStringLiteral("not the About box: %1").arg(outcome.wrong.join(", "));
        if (outcome.stuck > 0)
            return QStringLiteral("the About box did not close by %1")
                .arg(QLatin1String(dismissal.name));
        if (outcome.opened != 1)
            return QStringLiteral("the About box opened %1 times").arg(outcome.opened);
        return regainFocus();
    }

    MainWindow& m_window;
    Model m_model;
    std::mt19937_64 m_random;
    int m_totalWeight = 0;
    int m_index = 0;
    QList<QPoint> m_freeStrip;
    QTimer m_strayGuard;
    bool m_inAbout = false;
    QStringList m_stray;
    bool m_trace = false;
    QString m_current;
    std::deque<QString> m_trail;
    std::array<int, ActCount> m_performed{};
    std::array<int, PageCount> m_completed{};
    int m_blankStops = 0;
};

// A number from the environment, `fallback` when unset, nothing when unreadable.
std::optional<std::uint64_t> numberFromEnvironment(const char* name, std::uint64_t fallback)
{
    if (!qEnvironmentVariableIsSet(name))
        return fallback;
    bool ok = false;
    const qulonglong value = qEnvironmentVariable(name).trimmed().toULongLong(&ok, 0);
    return ok ? std::optional<std::uint64_t>(value) : std::nullopt;
}

} // namespace

namespace {

QtMessageHandler defaultHandler = nullptr;

// The test platform says so each time a window asks it for something it
// lacks (raising, keyboard grabs for the lists); thousands of actions would
// bury every other message under these.
void dropPlatformNotices(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support ")))
        return;
    defaultHandler(type, context, text);
}

} // namespace

class RandomUseTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;

private slots:
    // Installed over the test library's own handler, which it forwards to.
    void initTestCase() { defaultHandler = qInstallMessageHandler(dropPlatformNotices); }
    void cleanupTestCase() { qInstallMessageHandler(defaultHandler); }

    void cleanup() { window.reset(); }

    void record_is_fresh_until_first_show_and_reset_after_it()
    {
        window = std::make_unique<MainWindow>();
        // Building the window does not reset the record; showing it does.
        const telvino::CalcState& record = window->calcState();
        QVERIFY2(record == telvino::CalcState{}, qPrintable(describe(record)));
        QVERIFY(record.UnitSuffix.empty());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY2(record == resetRecord(0), qPrintable(describe(record)));
    }

    void random_actions_keep_window_and_model_in_step()
    {
        const auto seed = numberFromEnvironment("TELVINO_RANDOM_SEED", DefaultSeed);
        const auto actions = numberFromEnvironment("TELVINO_RANDOM_ACTIONS", DefaultActions);
        QVERIFY2(seed, "TELVINO_RANDOM_SEED must be a number");
        QVERIFY2(actions && *actions > 0 && *actions <= 100'000'000,
            "TELVINO_RANDOM_ACTIONS must be a number from 1 to 100000000");
        const bool trace = qEnvironmentVariableIntValue("TELVINO_RANDOM_TRACE") != 0;
        qInfo().noquote()
            << QStringLiteral("seed %1 (TELVINO_RANDOM_SEED), %2 actions").arg(*seed).arg(*actions);

        window = showWindow();
        Session session(*window, *seed);
        QVERIFY(session.freeStripFound());
        if (const auto problem = divergence(*window, session.model()))
            QFAIL(qPrintable(QStringLiteral("before the first action: %1").arg(*problem)));

        QElapsedTimer clock;
        clock.start();
        for (std::uint64_t i = 0; i < *actions; ++i) {
            if (const auto problem = session.step(trace)) {
                qCritical().noquote()
                    << QStringLiteral("action #%1 of seed %2 broke the window: %3")
                           .arg(i)
                           .arg(*seed)
                           .arg(*problem);
                session.printTrail();
                qCritical().noquote()
                    << QStringLiteral("replay: TELVINO_RANDOM_SEED=%1 TELVINO_RANDOM_ACTIONS=%2 "
                                      "TELVINO_RANDOM_TRACE=1")
                           .arg(*seed)
                           .arg(i + 1);
                QFAIL(qPrintable(*problem));
            }
        }

        QStringList counts;
        for (std::size_t a = 0; a < ActCount; ++a)
            counts << QStringLiteral("%1 %2")
                          .arg(QString::fromUtf8(Acts[a].name))
                          .arg(session.performed(a));
        QStringList completed;
        for (std::size_t p = 0; p < PageCount; ++p)
            completed << QString::number(session.completed(p));
        qInfo().noquote() << QStringLiteral("%1 actions in %2 ms; %3")
                                 .arg(*actions)
                                 .arg(clock.elapsed())
                                 .arg(counts.join(", "));
        qInfo().noquote() << QStringLiteral("completed calculations per page: %1; stopped on a "
                                            "blank band: %2")
                                 .arg(completed.join(" "))
                                 .arg(session.blankStops());

        // A full-length run that never did some action, or never completed
        // a calculation on some page, has not tested what it claims to.
        if (*actions >= DefaultActions) {
            for (std::size_t a = 0; a < ActCount; ++a)
                QVERIFY2(session.performed(a) > 0, Acts[a].name);
            for (std::size_t p = 0; p < PageCount; ++p)
                QVERIFY2(session.completed(p) > 0, qPrintable(QStringLiteral("page %1").arg(p)));
            QVERIFY(session.blankStops() > 0);
        }
    }

    // The checker above must notice each kind of fault it is there for;
    // each row puts the window out of step with the model in one way.
    void checker_notices_each_kind_of_divergence_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("result label") << 0 << "Label36";
        QTest::newRow("drop-down of a hidden page") << 1 << "ComboBox15";
        QTest::newRow("digit left in the record") << 2 << "CalcState";
        QTest::newRow("suffix left in the record") << 3 << "CalcState";
        QTest::newRow("wrong page of last press") << 4 << "CalcState";
        QTest::newRow("active page") << 5 << "page 2 is active";
        QTest::newRow("separator") << 6 << "separator";
        QTest::newRow("window closed") << 7 << "no longer open";
    }

    void checker_notices_each_kind_of_divergence()
    {
        QFETCH(int, fault);
        QFETCH(QString, mentions);
        window = showWindow();
        Model model;
        QString settings = ".";
        window->setDecimalSeparatorSource([&settings] { return settings; });
        if (const auto before = divergence(*window, model))
            QFAIL(qPrintable(*before));

        telvino::CalcState record = window->calcState();
        switch (fault) {
        case 0: control<QLabel>(*window, "Label36").setText("Değer (F) : 1pF"); break;
        case 1: control<QComboBox>(*window, "ComboBox15").setCurrentIndex(3); break;
        case 2: record.Digit2 = 1; break;
        case 3: record.UnitSuffix = "nF"; break;
        case 4: record.PageIndex = 3; break;
        case 5: pageControl(*window).setCurrentIndex(2); break;
        case 6: {
            settings = ",";
            QEvent change(QEvent::LocaleChange);
            QApplication::sendEvent(window.get(), &change);
            break;
        }
        case 7: window->close(); break;
        }
        const auto problem = divergence(*window, model, record);
        QVERIFY(problem);
        QVERIFY2(problem->contains(mentions), qPrintable(*problem));
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    RandomUseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RandomUseTest.moc"
