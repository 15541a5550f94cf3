// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColourTables.h"

#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QString>

#include <array>
#include <string_view>

namespace telvino {

// How a colour name is shown on screen: in the drop-downs' swatches and in
// the live picture, from this one table so that the two always agree.
struct DisplayColour {
    std::string_view name;
    QColor colour;
    bool metallic; // gold and silver are painted with a sheen
};

// nullptr for a text that is not a colour name (the blank entry, say).
const DisplayColour* displayColour(std::string_view name);

// The swatches' outline for lists drawn in `palette`: a mid grey that keeps
// black and white swatches apart from a light list, and on a dark list,
// where that grey would vanish beside black and brown, the list's text colour.
QColor swatchOutline(const QPalette& palette);

// A small square of the colour with a thin outline, for a drop-down entry.
QIcon swatchIcon(const DisplayColour& colour, const QColor& outline);

// One swatch per colour, drawn the first time it is asked for: the window's
// two hundred list entries share twelve icons.
class SwatchCache {
public:
    explicit SwatchCache(const QColor& outline)
        : m_outline(outline)
    { }

    const QIcon& of(const DisplayColour& colour) const;
    const QColor& outline() const { return m_outline; }

private:
    QColor m_outline;
    mutable std::array<QIcon, 12> m_icons;
};

// "Kırmızı: ×100", "Altın: ±5 %", "Mavi: 630 V": what the colour stands for
// in a band of this role, numbers written with `decimalSeparator`.
QString roleToolTip(BandRole role, std::string_view name, std::string_view decimalSeparator);

} // namespace telvino
