// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourSwatches.h"

#include "Artwork.h"

#include <QPainter>
#include <QPixmap>

namespace telvino {

// Picks an outline that shows up against the list, paints a colour's square with it, and keeps the
// finished icons. A cache draws with the one outline it was built with, so another palette needs a
// cache holding another outline.
QColor swatchOutline(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::Text);
    const bool darkList = palette.color(QPalette::Base).lightness() < text.lightness();
    return darkList ? text : QColor(0x60, 0x60, 0x60);
}

QIcon swatchIcon(Colour colour, const QColor& outline)
{
    const artwork::BandLook look = artwork::bandLook(colour);
    const QColor shade(look.colour);
    // Drawn at twice the size so it stays sharp on high-density screens.
    QPixmap pixmap(24, 24);
    // A new pixmap's contents are undefined; without this the corners outside the rounded square
    // could show leftovers.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 24, 24);
    if (look.finish == artwork::BandFinish::Metallic) {
        fill.setColorAt(0.0, shade.lighter(150));
        fill.setColorAt(0.5, shade);
        fill.setColorAt(1.0, shade.darker(140));
    } else {
        fill.setColorAt(0.0, shade);
        fill.setColorAt(1.0, shade);
    }
    painter.setBrush(fill);
    painter.setPen(QPen(outline, 2));
    // The 2-wide pen straddles the edge, so the outline spans 1 to 23 of the 24 pixels and is not
    // clipped.
    painter.drawRoundedRect(QRectF(2, 2, 20, 20), 4, 4);
    painter.end();
    return QIcon(pixmap);
}

const QIcon& SwatchCache::of(Colour colour) const
{
    QIcon& icon = m_icons[indexOf(colour)];
    // A null icon marks a colour not drawn yet. The returned reference points into the cache and
    // is valid only as long as the cache is.
    if (icon.isNull())
        icon = swatchIcon(colour, m_outline);
    return icon;
}

} // namespace telvino
