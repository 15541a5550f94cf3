// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace testing_ui {

// A shown main window, as the program makes it, for one test function.
inline std::unique_ptr<TForm1> showForm()
{
    auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("window was not exposed");
    return form;
}

template <typename T>
T* child(const QWidget& root, const QString& name)
{
    return root.findChild<T*>(name);
}

// Picks the entry whose text is `colour` in the named drop-down, as a user
// choosing it from the list would; fails the test when it is not offered.
inline bool pick(const TForm1& form, const QString& combo, const QString& colour)
{
    auto* box = child<QComboBox>(form, combo);
    if (!box)
        return false;
    const int index = box->findText(colour, Qt::MatchExactly);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}

inline QString caption(const TForm1& form, const QString& label)
{
    const auto* widget = child<QLabel>(form, label);
    return widget ? widget->text() : QStringLiteral("<no label %1>").arg(label);
}

// Runs `trigger` and handles the modal dialogs it opens: `inspect` sees each
// one and must close it. A dialog left open is closed after a timeout and
// counted, so a stray modal fails the test instead of hanging it.
class ModalCatcher {
public:
    explicit ModalCatcher(std::function<void(QWidget*)> inspect)
        : m_inspect(std::move(inspect))
    { }

    int run(const std::function<void()>& trigger, int settleMs = 50)
    {
        QTimer poll;
        poll.setInterval(10);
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
        watchdog.setInterval(5000);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            // Bounded: a dialog that ignores close() is hidden instead.
            for (int i = 0; i < 10; ++i) {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal)
                    break;
                ++m_stuck;
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->hide();
            }
        });
        poll.start();
        watchdog.start();
        trigger();
        QTest::qWait(settleMs);
        poll.stop();
        watchdog.stop();
        return m_seen;
    }

    int stuck() const { return m_stuck; }

private:
    std::function<void(QWidget*)> m_inspect;
    QPointer<QWidget> m_last;
    int m_seen = 0;
    int m_stuck = 0;
};

} // namespace testing_ui
