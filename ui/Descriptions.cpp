// SPDX-License-Identifier: GPL-3.0-or-later
#include "Descriptions.h"

#include "QtText.h"
#include "ValueTexts.h"

namespace telvino {

// Builds the Turkish phrases spoken or shown for bands, pages and photo parts. The functions keep
// no state, and some build on others so that the wording agrees. Bands and parts are counted from
// 0 by callers and from 1 in the text.
QString bandRoleText(const PageLayout& page, std::size_t band)
{
    return fromUtf8(bandDescription(page, band));
}

QString coloursText(const QStringList& colours)
{
    return colours.isEmpty() ? QStringLiteral("Renk yok")
                             : QStringLiteral("Renkler: ") + colours.join(QStringLiteral(", "));
}

QString notChosenText()
{
    return QStringLiteral("seçilmedi");
}

QString chosenBandsText(const QStringList& colours)
{
    // Position in the list gives the band number, so a band still to choose must be passed as an
    // empty name, not left out: {"Sarı", ""} gives "1. bant Sarı, 2. bant seçilmedi". An empty
    // list gives an empty string.
    QStringList bands;
    for (qsizetype band = 0; band < colours.size(); ++band)
        bands << QStringLiteral("%1. bant %2")
                     .arg(band + 1)
                     .arg(colours[band].isEmpty() ? notChosenText() : colours[band]);
    return bands.join(QStringLiteral(", "));
}

QString goToPageText(const PageLayout& page)
{
    return QStringLiteral("%1 sayfasına geç").arg(fromUtf8(page.tabCaption));
}

QString bandDoubtText(const QString& other)
{
    // An empty name selects the wording for a band that may not exist, so a caller must not pass
    // one merely because the alternative is unknown.
    return other.isEmpty() ? QStringLiteral("belirsiz: bu bant olmayabilir")
                           : QStringLiteral("belirsiz: %1 olabilir").arg(other);
}

QString bandInDoubtText(std::size_t band, const QString& other)
{
    return other.isEmpty()
        ? QStringLiteral("%1. bant belirsiz, hiç olmayabilir").arg(band + 1)
        : QStringLiteral("%1. bant belirsiz, %2 olabilir").arg(band + 1).arg(other);
}

QString photoPartText(std::size_t part)
{
    return QStringLiteral("%1. direnç").arg(part + 1);
}

QString photoPartsText(std::size_t count, std::size_t shown)
{
    // `shown` is an index and is not checked against `count`: 3 and 1 give "Fotoğrafta 3 direnç
    // var; gösterilen 2. direnç".
    return QStringLiteral("Fotoğrafta %1 direnç var; gösterilen %2")
        .arg(count)
        .arg(photoPartText(shown));
}

QString outOfDateText()
{
    return QStringLiteral("Güncel değil: renkler hesaptan sonra değişti. Yeni sonuç için "
                          "Hesapla'ya basın.");
}

} // namespace telvino
