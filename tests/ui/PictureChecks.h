// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the picture tests read off a picture: the colour a band shows and
// whether it is the colour the user picked.

#include "Artwork.h"
#include "ColourTables.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <cmath>

namespace testing_ui {

// How the colour of this name is painted.
inline telvino::artwork::BandLook shadeOf(const QString& name)
{
    return telvino::artwork::bandLook(telvino::colourNamed(name.toStdString()).value());
}

// The device pixels of `image` that picture pixels `rect` cover, at the
// image's device pixel ratio.
inline QRect devicePixels(const QImage& image, const QRect& rect)
{
    const qreal s = image.devicePixelRatio();
    const auto at = [s](int v) { return int(std::lround(v * s)); };
    return QRect(QPoint(at(rect.left()), at(rect.top())),
        QPoint(at(rect.right() + 1) - 1, at(rect.bottom() + 1) - 1));
}

// The average colour of the middle of a band, away from its shaded edges;
// `band` in picture pixels.
inline QColor bandMiddle(const QImage& image, const QRect& band)
{
    const QRect device = devicePixels(image, band);
    const QRect middle = device.adjusted(
        device.width() / 3, device.height() / 3, -device.width() / 3, -device.height() / 3);
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            r += qRed(pixel);
            g += qGreen(pixel);
            b += qBlue(pixel);
            ++n;
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

inline bool looksLike(const QColor& seen, const QColor& wanted)
{
    if (wanted.hsvSaturation() < 60) // black, grey, white, silver: by lightness
        return seen.hsvSaturation() < 90 && qAbs(seen.lightness() - wanted.lightness()) < 60;
    const int hueDistance = qAbs(seen.hsvHue() - wanted.hsvHue());
    return qMin(hueDistance, 360 - hueDistance) <= 20 && seen.hsvSaturation() >= 60;
}

} // namespace testing_ui
