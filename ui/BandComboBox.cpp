// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandComboBox.h"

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

} // namespace telvino
