// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourSwatches.h"

#include "FormatNumber.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace telvino {
namespace {

// Tuned to read well on the light page background: black and brown stay
// apart, white keeps its outline, gold and silver are their metals' mid tone.
const std::array<DisplayColour, 12> DisplayColours{{
    {colour::Black, QColor(0x1a, 0x1a, 0x1a), false},
    {colour::Brown, QColor(0x8b, 0x4a, 0x1c), false},
    {colour::Red, QColor(0xd6, 0x1f, 0x1f), false},
    {colour::Orange, QColor(0xf2, 0x84, 0x1a), false},
    {colour::Yellow, QColor(0xf5, 0xd3, 0x16), false},
    {colour::Green, QColor(0x2e, 0x9e, 0x3f), false},
    {colour::Blue, QColor(0x1f, 0x5f, 0xd6), false},
    {colour::Violet, QColor(0x8a, 0x3f, 0xc8), false},
    {colour::Grey, QColor(0x8c, 0x8c, 0x8c), false},
    {colour::White, QColor(0xfa, 0xfa, 0xfa), false},
    {colour::Gold, QColor(0xcf, 0xa7, 0x3a), true},
    {colour::Silver, QColor(0xb8, 0xbd, 0xc4), true},
}};

QString number(double value, std::string_view separator)
{
    return QString::fromStdString(FormatNumber(value, separator));
}

} // namespace

const DisplayColour* displayColour(std::string_view name)
{
    for (const auto& entry : DisplayColours)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

QColor swatchOutline(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::Text);
    const bool darkList = palette.color(QPalette::Base).lightness() < text.lightness();
    return darkList ? text : QColor(0x60, 0x60, 0x60);
}

QIcon swatchIcon(const DisplayColour& colour, const QColor& outline)
{
    // Drawn at twice the size so it stays sharp on high-density screens.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 24, 24);
    if (colour.metallic) {
        fill.setColorAt(0.0, colour.colour.lighter(150));
        fill.setColorAt(0.5, colour.colour);
        fill.setColorAt(1.0, colour.colour.darker(140));
    } else {
        fill.setColorAt(0.0, colour.colour);
        fill.setColorAt(1.0, colour.colour);
    }
    painter.setBrush(fill);
    painter.setPen(QPen(outline, 2));
    painter.drawRoundedRect(QRectF(2, 2, 20, 20), 4, 4);
    painter.end();
    return QIcon(pixmap);
}

const QIcon& SwatchCache::of(const DisplayColour& colour) const
{
    QIcon& icon = m_icons[static_cast<std::size_t>(&colour - DisplayColours.data())];
    if (icon.isNull())
        icon = swatchIcon(colour, m_outline);
    return icon;
}

QString roleToolTip(BandRole role, std::string_view name, std::string_view separator)
{
    const QString colourName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (role == BandRole::Digit) {
        const auto digit = lookupDigit(name);
        return digit ? colourName + QStringLiteral(": ") + QString::number(*digit) : QString();
    }
    const auto value = lookupFactor(role, name);
    if (!value)
        return {};
    const QString text = number(*value, separator);
    switch (role) {
    case BandRole::ResistorMultiplier:
    case BandRole::CapacitorMultiplier: return colourName + QStringLiteral(": ×") + text;
    case BandRole::ResistorTolerance:
    case BandRole::CapacitorTolerance:
        return colourName + QStringLiteral(": ±") + text + QStringLiteral(" %");
    case BandRole::WorkingVoltage:
        return colourName + QStringLiteral(": ") + text + QStringLiteral(" V");
    case BandRole::Digit: break;
    }
    return {};
}

} // namespace telvino
