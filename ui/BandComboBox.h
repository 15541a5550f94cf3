// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

namespace telvino {

// A band's drop-down list, each colour with its swatch. Setting the icon
// size up front would make Qt build every list's popup while the window is
// made; the size is given to the painting and, when it first opens, to the
// popup instead.
class BandComboBox final : public QComboBox {
public:
    using QComboBox::QComboBox;

    static constexpr QSize SwatchSize{12, 12};

    void showPopup() override;

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;
};

} // namespace telvino
