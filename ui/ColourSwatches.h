// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColourTables.h"

#include <QColor>
#include <QIcon>
#include <QPalette>

#include <array>

namespace telvino {

// The swatches' outline for lists drawn in `palette`: a mid grey that keeps
// black and white swatches apart from a light list, and on a dark list,
// where that grey would vanish beside black and brown, the list's text colour.
QColor swatchOutline(const QPalette& palette);

// A small square of the colour, in the shade the pictures paint it, with a
// thin outline, for a drop-down entry.
QIcon swatchIcon(Colour colour, const QColor& outline);

// One swatch per colour, drawn the first time it is asked for: the window's
// two hundred list entries share twelve icons.
class SwatchCache {
public:
    explicit SwatchCache(const QColor& outline)
        : m_outline(outline)
    { }

    const QIcon& of(Colour colour) const;
    const QColor& outline() const { return m_outline; }

private:
    QColor m_outline;
    mutable std::array<QIcon, ColourCount> m_icons;
};

} // namespace telvino
