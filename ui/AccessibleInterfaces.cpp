// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleInterfaces.h"

#include "ResultAnnouncer.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QTabWidget>

namespace telvino {
namespace {

// Qt's factory gives a QWidget subclass it does not know the interface of a
// plain QWidget, whose role is a client area: a filler to AT-SPI, not a
// frame, and for want of a window above them Qt's bridge gives the children's
// window coordinates relative to the screen.
class WindowInterface final : public QAccessibleWidget {
public:
    explicit WindowInterface(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window)
    { }
};

const ResultAnnouncer& announcerOf(const QObject* announcement)
{
    return *static_cast<const ResultAnnouncer*>(announcement->parent());
}

// The announcer: a status bar that holds the announcement, so that Orca
// speaks the announcement by its text alone.
class StatusBarInterface final : public QAccessibleWidget {
public:
    explicit StatusBarInterface(ResultAnnouncer* announcer)
        : QAccessibleWidget(announcer, QAccessible::StatusBar)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = !announcer().hasAnnounced();
        return state;
    }

    int childCount() const override { return 1; }

    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(announcement()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == announcement() ? 0 : -1;
    }

private:
    const ResultAnnouncer& announcer() const
    {
        return *static_cast<const ResultAnnouncer*>(object());
    }
    Announcement* announcement() const { return object()->findChild<Announcement*>(); }
};

// The announcement to assistive technology: a notification named with the
// latest text. It has no place on screen; it is showing from its first
// announcement on, as the events it sent said.
class NotificationInterface final : public QAccessibleObject {
public:
    explicit NotificationInterface(Announcement* announcement)
        : QAccessibleObject(announcement)
    { }

    QAccessible::Role role() const override { return QAccessible::Notification; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !announcerOf(object()).hasAnnounced();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? announcerOf(object()).text() : QString();
    }

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

// The class of the main window, once it has told.
const QMetaObject* windowClass = nullptr;

QAccessibleInterface* createInterface(const QString& className, QObject* object)
{
    if (windowClass && className == QLatin1String(windowClass->className()))
        return new WindowInterface(static_cast<QWidget*>(object));
    if (className == QLatin1String(ResultAnnouncer::staticMetaObject.className()))
        return new StatusBarInterface(static_cast<ResultAnnouncer*>(object));
    if (className == QLatin1String(Announcement::staticMetaObject.className()))
        return new NotificationInterface(static_cast<Announcement*>(object));
    // A tab widget's page stack only groups the pages, yet Qt calls it a
    // layered pane, which Orca names before every control of a page the
    // focus enters. As a client area, a filler to AT-SPI, it is passed over,
    // as are the tab widget and the pages.
    if (className == QLatin1String("QStackedWidget") && qobject_cast<QTabWidget*>(object->parent()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Client);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces(const QMetaObject* window)
{
    if (window)
        windowClass = window;
    static const bool installed = [] {
        QAccessible::installFactory(createInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace telvino
