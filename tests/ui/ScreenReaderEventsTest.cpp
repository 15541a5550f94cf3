// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears of the window over the AT-SPI bus: the results
// of "Hesapla" as a notification while the focus stays on the button, nothing
// for a press that stops on a blank band, and the window as a frame. Needs a
// session of its own (screen_reader_session.sh starts one): the window on a
// real X server, a private session bus with the accessibility bus on it, and
// atspi_listener.py registered for what a screen reader registers for.
#include "WindowFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>

#include <algorithm>
#include <functional>

using namespace testing_ui;

namespace {

// Bounds for what never comes: each wait ends as soon as the event is
// heard, and a busy machine under the sanitizers may take seconds for one.
constexpr int StartTimeoutMs = 30000;
constexpr int EventTimeoutMs = 30000;

// The listener process and every line it has printed, read as they come
// while the test waits; the test never blocks, since the listener asks the
// window for names and roles while it reports.
class Listener {
public:
    bool start()
    {
        // Its complaints go straight to the test's log.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(TELVINO_ATSPI_PYTHON),
            {QStringLiteral(TELVINO_ATSPI_LISTENER), QStringLiteral("--deadline"),
                QStringLiteral("40")});
        return m_process.waitForStarted(StartTimeoutMs);
    }

    // Waits with the event loop running: the listener may still be asking
    // the window about its last events.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; }, 5000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }

    void send(const QString& command) { m_process.write((command + '\n').toUtf8()); }

    const QList<QJsonObject>& lines()
    {
        m_buffer += m_process.readAllStandardOutput();
        qsizetype end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            const QJsonDocument json = QJsonDocument::fromJson(line);
            if (json.isObject())
                m_lines << json.object();
            else
                qWarning("listener said something else: %s", line.constData());
        }
        return m_lines;
    }

    qsizetype count() { return lines().size(); }

    // The lines in [from, to) that `keep` keeps.
    QList<QJsonObject> between(qsizetype from, qsizetype to, bool (*keep)(const QJsonObject&))
    {
        QList<QJsonObject> kept;
        const QList<QJsonObject>& all = lines();
        for (qsizetype i = from; i < std::min(to, all.size()); ++i)
            if (keep(all[i]))
                kept << all[i];
        return kept;
    }

    // Where the first line from `from` on that `match` accepts stands, once
    // it has come; -1 if none comes in time.
    qsizetype waitFor(qsizetype from, const std::function<bool(const QJsonObject&)>& match,
        int timeoutMs = EventTimeoutMs)
    {
        qsizetype found = -1;
        (void)QTest::qWaitFor(
            [&] {
                const QList<QJsonObject>& all = lines();
                for (qsizetype i = from; i < all.size(); ++i)
                    if (match(all[i])) {
                        found = i;
                        return true;
                    }
                return false;
            },
            timeoutMs);
        return found;
    }

    // Sends `command` and waits for the reply of that kind; empty on timeout.
    QJsonObject ask(const QString& command, const QString& reply)
    {
        const qsizetype from = count();
        send(command);
        const qsizetype at = waitFor(
            from, [&](const QJsonObject& line) { return line.value("reply").toString() == reply; });
        return at < 0 ? QJsonObject() : lines()[at];
    }

private:
    QProcess m_process;
    QByteArray m_buffer;
    QList<QJsonObject> m_lines;
};

bool isReady(const QJsonObject& line)
{
    return line.value("ready").toBool();
}

bool isNotificationShown(const QJsonObject& line)
{
    return line.value("type").toString() == "object:state-changed:showing"
        && line.value("role").toString() == "notification" && line.value("detail1").toInt() == 1;
}

bool isNotificationRenamed(const QJsonObject& line)
{
    return line.value("type").toString() == "object:property-change:accessible-name"
        && line.value("role").toString() == "notification";
}

bool isFocusGained(const QJsonObject& line)
{
    const QString type = line.value("type").toString();
    return type.startsWith("focus:")
        || (type == "object:state-changed:focused" && line.value("detail1").toInt() == 1);
}

bool isAboutNotification(const QJsonObject& line)
{
    return isNotificationShown(line) || isNotificationRenamed(line);
}

// What a sighted user reads on the page: its result labels, one per line.
QString shownResults(const MainWindow& window, int page)
{
    return pageCaptions(window, page).join('\n');
}

} // namespace

class ScreenReaderEventsTest : public QObject {
    Q_OBJECT

private:
    Listener listener;
    std::unique_ptr<MainWindow> window;

    // "Hesapla" as a screen reader user presses it: Space on the focused
    // button. With a listener registered, Qt's bridge first offers each key
    // to the screen reader over the bus and hands it on when the answer
    // comes, so the click happens later; false if it never does.
    bool pressCalculate()
    {
        QSignalSpy clicked(&calculateButton(*window), &QPushButton::clicked);
        QTest::keyClick(&calculateButton(*window), Qt::Key_Space);
        return clicked.wait(EventTimeoutMs) || !clicked.isEmpty();
    }

    // Gives `button` the focus and waits until the listener has heard all of
    // it: Qt's bridge sends the focused states first and the focus event
    // last. Where the first of them stands in the listener's lines, or -1.
    qsizetype focusAndHear(QPushButton& button)
    {
        const qsizetype from = listener.count();
        button.setFocus();
        const QString name = button.text();
        const auto gained = [&](const QJsonObject& line) {
            return isFocusGained(line) && line.value("name").toString() == name;
        };
        const auto last = [&](const QJsonObject& line) {
            return gained(line) && line.value("type").toString().startsWith("focus:");
        };
        return listener.waitFor(from, last) >= 0 ? listener.waitFor(from, gained) : -1;
    }

    // Moves the focus to "Çıkış" and back to "Hesapla". The bus keeps the
    // order of the window's events, so once the listener has heard the
    // first move, it has heard everything the window sent before it.
    // Returns where that move starts in its lines, or -1.
    qsizetype settle()
    {
        const qsizetype end = focusAndHear(control<QPushButton>(*window, "Button2"));
        return end >= 0 && focusAndHear(calculateButton(*window)) >= 0 ? end : -1;
    }

    // The window's frame as the listener reads it, children and theirs.
    QJsonObject frameTree()
    {
        const QJsonObject tree
            = listener.ask("tree " + QCoreApplication::applicationName(), "tree");
        const QJsonArray windows = tree.value("windows").toArray();
        if (windows.size() != 1)
            return {};
        return windows.first().toObject();
    }

    // What the notification says now, as a screen reader would read it
    // from the tree; a null string when there is none.
    QString notificationName()
    {
        for (const QJsonValue child : frameTree().value("children").toArray())
            for (const QJsonValue held : child.toObject().value("children").toArray())
                if (held.toObject().value("role").toString() == "notification")
                    return held.toObject().value("name").toString(QStringLiteral(""));
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
            "run me through screen_reader_session.sh");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(listener.start());
        QVERIFY2(
            listener.waitFor(0, isReady, StartTimeoutMs) >= 0, "the listener did not get ready");

        window = showWindow();
        window->setDecimalSeparatorSource([] { return QStringLiteral("."); });
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());

        // Once the registry lists the program, the bridge is up and sends
        // what the listener registered for.
        const QString app = QCoreApplication::applicationName();
        QVERIFY2(QTest::qWaitFor(
                     [&] { return listener.ask("tree " + app, "tree").value("found").toBool(); },
                     StartTimeoutMs),
            "the program never appeared on the accessibility bus");
        QVERIFY2(
            focusAndHear(calculateButton(*window)) >= 0, "no focus event reached the listener");
    }

    void cleanupTestCase()
    {
        window.reset();
        listener.stop();
    }

    // The frame holds a status bar, the announcer, which holds the
    // notification; each is its parent's child seen from both ends.
    void window_is_a_frame_holding_the_notification()
    {
        const QJsonObject frame = frameTree();
        QCOMPARE(frame.value("name").toString(), QStringLiteral("Telvino"));
        QCOMPARE(frame.value("role").toString(), QStringLiteral("frame"));

        const QJsonArray children = frame.value("children").toArray();
        QList<QJsonObject> bars;
        for (qsizetype i = 0; i < children.size(); ++i) {
            const QJsonObject child = children[i].toObject();
            QCOMPARE(child.value("index").toInt(), static_cast<int>(i));
            QCOMPARE(child.value("parent_role").toString(), QStringLiteral("frame"));
            QVERIFY(child.value("role").toString() != "notification");
            if (child.value("role").toString() == "status bar")
                bars << child;
        }
        QCOMPARE(bars.size(), 1);
        const QJsonArray held = bars.first().value("children").toArray();
        QCOMPARE(held.size(), 1);
        const QJsonObject notification = held.first().toObject();
        QCOMPARE(notification.value("role").toString(), QStringLiteral("notification"));
        QCOMPARE(notification.value("index").toInt(), 0);
        QCOMPARE(notification.value("parent_role").toString(), QStringLiteral("status bar"));
    }

    // The rows run in order on one window: later rows announce new texts
    // through the same notification, which a cached name would get wrong,
    // and one row repeats its predecessor, which must be said again.
    void calculation_is_announced_where_the_focus_is_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QString>("announced");
        QTest::newRow("r4 4.7K") << 0 << QStringList{"Sarı", "Mor", "Kırmızı", "Altın"}
                                 << "Değer (Ohm) : 4.7K\nTölerans (%) : 5";
        QTest::newRow("r4 new value")
            << 0 << QStringList{"Kahverengi", "Siyah", "Kırmızı", "Kahverengi"}
            << "Değer (Ohm) : 1K\nTölerans (%) : 1";
        QTest::newRow("r4 same again")
            << 0 << QStringList{"Kahverengi", "Siyah", "Kırmızı", "Kahverengi"}
            << "Değer (Ohm) : 1K\nTölerans (%) : 1";
        QTest::newRow("r5 3.3K") << 1
                                 << QStringList{"Turuncu", "Turuncu", "Siyah", "Kahverengi",
                                        "Altın"}
                                 << "Değer (Ohm) : 3.3K\nTölerans (%) : 5";
        QTest::newRow("c4 10nF") << 2 << QStringList{"Kahverengi", "Siyah", "Turuncu", "Kırmızı"}
                                 << "Değer (F) : 10nF\nÇalışma Gerilimi (V) : 250";
        QTest::newRow("c6 four results")
            << 4 << QStringList{"Mavi", "Gri", "Altın", "Siyah", "Kahverengi", "Kırmızı"}
            << "Değer (F) : 6.8pF\nÇalışma Gerilimi (V) : 100\nTölerans (%) : 20\n"
               "Sıcaklık Katsayısı : 2";
    }

    void calculation_is_announced_where_the_focus_is()
    {
        QFETCH(int, page);
        QFETCH(QStringList, colours);
        QFETCH(QString, announced);
        QPushButton& hesapla = calculateButton(*window);
        QCOMPARE(QApplication::focusWidget(), &hesapla);

        selectAll(*window, page, colours);
        // New colours put the last row's results out of date, which is
        // announced too; that has been heard before the press.
        QVERIFY(settle() >= 0);
        const qsizetype from = listener.count();
        QVERIFY(pressCalculate());
        QCOMPARE(QApplication::focusWidget(), &hesapla);
        const qsizetype end = settle();
        QVERIFY(end >= 0);

        const QList<QJsonObject> shown = listener.between(from, end, isNotificationShown);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().value("name").toString(), announced);
        QCOMPARE(shownResults(*window, page), announced);
        for (const QJsonObject& event : listener.between(from, end, isFocusGained))
            QFAIL(QJsonDocument(event).toJson(QJsonDocument::Compact).constData());
    }

    // A result on the page, then a press that stops on a blank band: the
    // labels keep the result, and nothing is said.
    void blank_band_is_not_announced_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<int>("blank");
        QTest::newRow("r4 first band") << 0 << QStringList{"Sarı", "Mor", "Kırmızı", "Altın"} << 0;
        QTest::newRow("r5 tolerance")
            << 1 << QStringList{"Turuncu", "Turuncu", "Siyah", "Kahverengi", "Altın"} << 4;
        QTest::newRow("c6 coefficient")
            << 4 << QStringList{"Mavi", "Gri", "Altın", "Siyah", "Kahverengi", "Kırmızı"} << 5;
    }

    void blank_band_is_not_announced()
    {
        QFETCH(int, page);
        QFETCH(QStringList, colours);
        QFETCH(int, blank);

        selectAll(*window, page, colours);
        QVERIFY(pressCalculate());
        QVERIFY(settle() >= 0);
        const QString results = shownResults(*window, page);

        window->page(static_cast<std::size_t>(page))
            .bands[static_cast<std::size_t>(blank)]
            ->setCurrentIndex(0);
        // The change itself announces the results out of date.
        QVERIFY(settle() >= 0);
        const qsizetype from = listener.count();
        QVERIFY(pressCalculate());
        const qsizetype end = settle();
        QVERIFY(end >= 0);

        QCOMPARE(shownResults(*window, page), results);
        for (const QJsonObject& event : listener.between(from, end, isAboutNotification))
            QFAIL(QJsonDocument(event).toJson(QJsonDocument::Compact).constData());
    }

    // Results that a reset takes off the page are not what the
    // notification says any more; a page switched to by key is.
    void announcement_follows_what_the_window_shows()
    {
        selectAll(*window, 0, {"Sarı", "Mor", "Kırmızı", "Altın"});
        QVERIFY(pressCalculate());
        QVERIFY(settle() >= 0);
        QCOMPARE(notificationName(), QStringLiteral("Değer (Ohm) : 4.7K\nTölerans (%) : 5"));

        // A page change by other means than the keys resets every page.
        pageControl(*window).setCurrentIndex(1);
        QVERIFY(settle() >= 0);
        QCOMPARE(notificationName(), QStringLiteral(""));

        selectAll(*window, 1, {"Turuncu", "Turuncu", "Siyah", "Kahverengi", "Altın"});
        QVERIFY(pressCalculate());
        QVERIFY(settle() >= 0);
        const qsizetype from = listener.count();
        QTest::keyClick(&calculateButton(*window), Qt::Key_PageDown, Qt::ControlModifier);
        QTRY_COMPARE(pageControl(*window).currentIndex(), 2);
        const qsizetype end = settle();
        QVERIFY(end >= 0);
        QCOMPARE(notificationName(), QStringLiteral("Kondansatör(4)"));
        const QList<QJsonObject> shown = listener.between(from, end, isNotificationShown);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().value("name").toString(), QStringLiteral("Kondansatör(4)"));
    }
};

QTEST_MAIN(ScreenReaderEventsTest)
#include "ScreenReaderEventsTest.moc"
