// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleInterfaces.h"

#include "ResultAnnouncer.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QWidget>

namespace telvino {
namespace {

QAccessibleInterface* announcerInterface(const QWidget* window)
{
    return QAccessible::queryAccessibleInterface(
        window->findChild<ResultAnnouncer*>(QString(), Qt::FindDirectChildrenOnly));
}

// Qt's factory gives a QWidget subclass it does not know the interface of a
// plain QWidget, whose role is a client area: a filler to AT-SPI, not a
// frame, and for want of a window above them Qt's bridge gives the children's
// window coordinates relative to the screen. The announcer is listed after
// the widgets, so that the tree leads to it both ways.
class WindowInterface final : public QAccessibleWidget {
public:
    explicit WindowInterface(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window)
    { }

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + (announcerInterface(widget()) ? 1 : 0);
    }

    QAccessibleInterface* child(int index) const override
    {
        if (index == QAccessibleWidget::childCount())
            return announcerInterface(widget());
        return QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child && child == announcerInterface(widget()))
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }
};

// The announcer to assistive technology: a notification named with the
// latest results. It has no place on screen; it is showing from its first
// announcement on, as the events it sent said.
class NotificationInterface final : public QAccessibleObject {
public:
    explicit NotificationInterface(ResultAnnouncer* announcer)
        : QAccessibleObject(announcer)
    { }

    QAccessible::Role role() const override { return QAccessible::Notification; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !announcer().hasAnnounced();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? announcer().text() : QString();
    }

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(announcer().parent());
    }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    const ResultAnnouncer& announcer() const
    {
        return *static_cast<const ResultAnnouncer*>(object());
    }
};

// The class of the window that holds the announcer, as installed.
const QMetaObject* windowClass = nullptr;

QAccessibleInterface* createInterface(const QString& className, QObject* object)
{
    if (windowClass && className == QLatin1String(windowClass->className()))
        return new WindowInterface(static_cast<QWidget*>(object));
    if (className == QLatin1String(ResultAnnouncer::staticMetaObject.className()))
        return new NotificationInterface(static_cast<ResultAnnouncer*>(object));
    return nullptr;
}

} // namespace

void installAccessibleInterfaces(const QMetaObject& window)
{
    windowClass = &window;
    static const bool installed = [] {
        QAccessible::installFactory(createInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace telvino
