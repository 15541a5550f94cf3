// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace telvino {

// What assistive technology reads as the announcement itself: a
// notification inside the announcer, named with the latest text.
class Announcement final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
};

// Speaks what a window's action gave, through the screen reader, wherever
// the keyboard focus is: the results of "Hesapla", the colour a band moved
// to, the page switched to, what a dialog makes of a typed value. To
// assistive technology it is a status bar holding one notification, whose
// name is the latest text. It is never shown, takes no room and no focus,
// and sends nothing while no assistive technology listens. Any window or
// dialog gets one with `new ResultAnnouncer(this)`; it lives as long as
// that window or dialog.
class ResultAnnouncer final : public QWidget {
    Q_OBJECT

public:
    explicit ResultAnnouncer(QWidget* window);

    // Speaks `text` now. Texts announced while one event is handled are
    // spoken together, in order. An empty text is never spoken: it only
    // empties the notification.
    void announce(const QString& text);

    // Speaks `text` once no other text has come for a moment, as when
    // typing pauses; each call replaces the text still waiting.
    void announceAfterPause(const QString& text);

    // Empties the notification if `text` is still what it says, without a
    // word: for results that are no longer shown.
    void withdraw(const QString& text);

    // The latest announcement; empty before the first.
    QString text() const { return m_text; }
    bool hasAnnounced() const { return m_announced; }

    // How long typing must pause before announceAfterPause() speaks.
    static constexpr int PauseMilliseconds = 700;

signals:
    // Each text as it is announced, whether or not anyone listens.
    void announced(const QString& text);

private:
    void rename(const QString& text);

    Announcement* m_announcement = nullptr;
    QTimer m_pause;
    QString m_waiting;
    QString m_text;
    bool m_announced = false;
    bool m_shownThisTurn = false;
    QStringList m_saidThisTurn; // each text as it was announced
};

} // namespace telvino
