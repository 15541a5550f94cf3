// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultAnnouncer.h"

#include <QAccessible>
#include <QWidget>

namespace telvino {

// How to make a screen reader speak an object that has no focus, on Qt 6.4
// and Orca 43 over AT-SPI:
//
// - Qt 6.4's bridge has no announcement event (that came with Qt 6.8) and
//   drops QAccessible::Alert without sending anything.
// - A label's new text goes out as object:property-change:accessible-name,
//   which Orca ignores for labels outright and, for any role, unless the
//   object has the focus; text-changed events it speaks only for the focused
//   object as well.
// - Orca speaks object:state-changed:showing of an object whose role is
//   notification, wherever the focus is: the role, then the name. (Its
//   braille flash and message history take only labels inside the
//   notification, which this one does not have.) Qt sends that event for
//   QAccessible::ObjectShow.
//
// So the announcer is a widgetless object that assistive technology sees as
// a notification of the main window: nothing is drawn, nothing takes the
// focus. Each announcement sends the name change first, so that clients that
// cache names (libatspi does, Orca through it) read the new results when the
// showing event makes them look.

ResultAnnouncer::ResultAnnouncer(QWidget* window)
    : QObject(window)
{ }

void ResultAnnouncer::announce(const QString& text)
{
    m_text = text;
    m_announced = true;
    // Without a listener the events would only build the interface for
    // nothing; the labels' own updates have asked the bridge this already.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace telvino
