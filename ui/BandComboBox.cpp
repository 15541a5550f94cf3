// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandComboBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyleOptionComboBox>

namespace telvino {

void BandComboBox::showPopup()
{
    if (iconSize() != SwatchSize)
        setIconSize(SwatchSize);
    QComboBox::showPopup();
}

void BandComboBox::initStyleOption(QStyleOptionComboBox* option) const
{
    QComboBox::initStyleOption(option);
    option->iconSize = SwatchSize;
}

void BandComboBox::keyPressEvent(QKeyEvent* event)
{
    // While the list is open its view has the keys, so every change made
    // here is one of the closed list.
    const QScopedValueRollback stepping(m_stepping, true);
    const QString text = event->text();
    const bool command
        = event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!isEditable() && !command && event->key() != Qt::Key_Space && !text.isEmpty()
        && text.front().isPrint()) {
        search(text);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void BandComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // Qt tells assistive technology of the focus after this handler has run.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus())
                emit focusEntered();
        },
        Qt::QueuedConnection);
}

// Qt's own search for a typed letter moves the current entry of the closed
// list's hidden popup, whose entries then tell a screen reader that they
// have the focus; this one moves only the drop-down. As in Qt's lists, keys
// typed in quick succession extend the text searched for, and the same
// letter again goes on to the next entry that begins with it.
void BandComboBox::search(const QString& typed)
{
    if (!m_sinceTyped.isValid() || m_sinceTyped.elapsed() > QApplication::keyboardInputInterval())
        m_search.clear();
    m_sinceTyped.start();
    m_search += typed;
    const bool oneLetter = m_search.count(m_search.front()) == m_search.size();
    const QString wanted = oneLetter ? m_search.left(1) : m_search;
    const int entries = count();
    if (entries == 0)
        return;
    const int from = (oneLetter ? currentIndex() + 1 : currentIndex()) % entries;
    const QModelIndexList found
        = model()->match(model()->index(std::max(from, 0), modelColumn(), rootModelIndex()),
            Qt::DisplayRole, wanted, 1, Qt::MatchStartsWith | Qt::MatchWrap);
    if (found.isEmpty() || found.front().row() == currentIndex())
        return;
    setCurrentIndex(found.front().row());
    emit activated(currentIndex());
    emit textActivated(currentText());
}

} // namespace telvino
