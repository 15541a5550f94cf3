// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QString>

namespace telvino {

// A band's drop-down list, each colour with its swatch. Setting the icon
// size up front would make Qt build every list's popup while the window is
// made; the size is given to the painting and, when it first opens, to the
// popup instead.
class BandComboBox final : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    static constexpr QSize SwatchSize{12, 12};

    void showPopup() override;

    // True while a key moves the closed list from one entry to another (an
    // arrow key, Home, End, a typed letter): the change a screen reader
    // would otherwise not hear of. An open list speaks its entries itself.
    bool isStepping() const { return m_stepping; }

signals:
    // The list took the focus, and a screen reader has been told so. Orca
    // cannot read the entry a Qt 6.4 drop-down shows; it is for the owner
    // to announce.
    void focusEntered();

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void search(const QString& typed);

    bool m_stepping = false;
    QString m_search;
    QElapsedTimer m_sinceTyped;
};

} // namespace telvino
