// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>

namespace telvino {
namespace {

const char* const DesignFontFiles[] = {
    "/usr/share/wine/fonts/ms_sans_serif.ttf",
    "/usr/share/fonts/truetype/wine/ms_sans_serif.ttf",
};

QString loadDesignFamily()
{
    for (const char* path : DesignFontFiles) {
        const QString file = QString::fromLatin1(path);
        if (!QFile::exists(file))
            continue;
        const int id = QFontDatabase::addApplicationFont(file);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            return families.first();
    }
    return {};
}

} // namespace

QFont designFont()
{
    // The design font holds only bitmap strikes (13, 16 and 20 pixels), which
    // are right at one device pixel per pixel and nowhere else: scaled, Qt
    // keeps the small bitmaps at the wider advances and the text falls apart.
    // At other scales an outline font of the same widths stands in.
    const bool unscaled = !qApp || qApp->devicePixelRatio() == 1.0;
    static const QString family = loadDesignFamily();
    QFont font;
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    if (unscaled && !family.isEmpty()) {
        font.setFamily(family);
        return font;
    }
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
        QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    // Sized so that text runs as wide as in the design font, whose 8 points
    // are small for their name: the widest tab caption there is 72 pixels.
    constexpr double DesignWidth = 72.0;
    const double width = QFontMetricsF(font).horizontalAdvance(QStringLiteral("Kondansatör(4)"));
    if (width > DesignWidth)
        font.setPointSizeF(font.pointSizeF() * DesignWidth / width);
    return font;
}

} // namespace telvino
