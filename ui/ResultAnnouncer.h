// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace telvino {

// Speaks the results of a completed calculation through the screen reader,
// wherever the keyboard focus is: to assistive technology it is a
// notification of the main window whose name is the latest result texts.
// It has no widget, so nothing moves or appears on screen, and it builds
// nothing while no assistive technology listens.
class ResultAnnouncer final : public QObject {
    Q_OBJECT

public:
    explicit ResultAnnouncer(QWidget* window);

    // Makes `text` the notification's name and shows it.
    void announce(const QString& text);

    // The latest announcement; empty before the first.
    QString text() const { return m_text; }
    bool hasAnnounced() const { return m_announced; }

private:
    QString m_text;
    bool m_announced = false;
};

} // namespace telvino
