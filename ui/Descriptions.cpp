// SPDX-License-Identifier: GPL-3.0-or-later
#include "Descriptions.h"

#include "QtText.h"
#include "ValueTexts.h"

namespace telvino {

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

QString outOfDateText()
{
    return QStringLiteral("Güncel değil: renkler hesaptan sonra değişti. Yeni sonuç için "
                          "Hesapla'ya basın.");
}

} // namespace telvino
