// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultAnnouncer.h"

#include "AccessibleInterfaces.h"

#include <QAccessible>

namespace telvino {

// How to make a screen reader speak something that has no focus, on Qt 6.4
// and Orca 43 over AT-SPI. This is the one place that does it; every
// announcement of the program comes through here.
//
// - Qt 6.4's bridge has no announcement event (that came with Qt 6.8) and
//   drops QAccessible::Alert without sending anything.
// - A label's new text goes out as object:property-change:accessible-name,
//   which Orca ignores for labels outright and, for any role, unless the
//   object has the focus; text-changed events it speaks only for the focused
//   object as well. A new description goes out naming the object instead of
//   the text, which Orca cannot speak.
// - A closed drop-down that moves to another entry sends a name change,
//   which Orca ignores for drop-downs, and selection-changed, for which Orca
//   asks the AT-SPI Selection interface, which Qt 6.4's bridge does not
//   offer. So the colour a band moved to has to be announced.
// - Orca speaks object:state-changed:showing of an object whose role is
//   notification, wherever the focus is. Qt sends that event for
//   QAccessible::ObjectShow. A notification inside a status bar Orca speaks
//   by its name alone, without the word "notification".
// - Orca 43 does not cut what it is saying for the next utterance; only a
//   key press does. An announcement made before the focus moves is heard
//   before the control the focus lands on.
//
// The name change goes out before the showing event, so that clients that
// cache names (libatspi does, Orca through it) ask for the name when the
// showing event makes them look. They ask once the program is back in its
// event loop: texts announced while one event is handled therefore share one
// showing event and are read as one.

namespace {

// The window a dialog belongs to, and so on out; `widget`'s own window when
// it belongs to none. The interfaces are installed first, since Qt keeps
// the first interface it makes for an object.
QWidget* outermostWindow(QWidget* widget)
{
    installAccessibleInterfaces();
    QWidget* window = widget->window();
    while (QWidget* owner = window->parentWidget())
        window = owner->window();
    return window;
}

} // namespace

// Orca speaks a notification in a dialog after the dialog's name and its
// longer labels, which would say a dialog's message twice; one in the
// outermost window it speaks alone. So a dialog's announcer lives in the
// window the dialog belongs to, and goes with the dialog.
ResultAnnouncer::ResultAnnouncer(QWidget* window)
    : QWidget(outermostWindow(window))
    , m_announcement(new Announcement(this))
{
    if (parentWidget() != window)
        connect(window, &QObject::destroyed, this, [this] { delete this; });
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide(); // stays hidden when its window is shown
    m_pause.setSingleShot(true);
    m_pause.setInterval(PauseMilliseconds);
    connect(&m_pause, &QTimer::timeout, this, [this] { announce(m_waiting); });
}

void ResultAnnouncer::announce(const QString& text)
{
    if (text.isEmpty()) {
        rename(QString());
        return;
    }
    if (m_shownThisTurn && m_saidThisTurn.contains(text))
        return; // said already while this event is handled
    emit announced(text);
    m_saidThisTurn << text;
    if (m_shownThisTurn) {
        rename(m_text.isEmpty() ? text : m_text + QLatin1Char('\n') + text);
        return;
    }
    m_announced = true;
    rename(text);
    m_shownThisTurn = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_shownThisTurn = false;
            m_saidThisTurn.clear();
        },
        Qt::QueuedConnection);
    // Without a listener the event would only build the interface for
    // nothing; the name above is what a listener starting later reads.
    if (QAccessible::isActive()) {
        QAccessibleEvent shown(m_announcement, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

void ResultAnnouncer::announceAfterPause(const QString& text)
{
    m_waiting = text;
    if (text.isEmpty() && m_text.isEmpty())
        m_pause.stop(); // nothing to say, nothing to take back
    else
        m_pause.start();
}

void ResultAnnouncer::withdraw(const QString& text)
{
    if (!text.isEmpty() && text == m_text)
        rename(QString());
}

void ResultAnnouncer::rename(const QString& text)
{
    m_text = text;
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent renamed(m_announcement, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

} // namespace telvino
