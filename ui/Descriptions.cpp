// SPDX-License-Identifier: GPL-3.0-or-later
#include "Descriptions.h"

namespace telvino {

QString bandRoleText(const PageLayout& page, std::size_t band)
{
    switch (bandMeaning(page, band)) {
    case BandMeaning::Digit1: return QStringLiteral("1. basamak");
    case BandMeaning::Digit2: return QStringLiteral("2. basamak");
    case BandMeaning::Digit3: return QStringLiteral("3. basamak");
    case BandMeaning::Multiplier: return QStringLiteral("çarpan");
    case BandMeaning::Tolerance: return QStringLiteral("tolerans");
    case BandMeaning::Voltage: return QStringLiteral("çalışma gerilimi");
    case BandMeaning::TemperatureCoefficient: return QStringLiteral("sıcaklık katsayısı");
    }
    return {};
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

QString outOfDateText()
{
    return QStringLiteral("Güncel değil: renkler hesaptan sonra değişti. Yeni sonuç için "
                          "Hesapla'ya basın.");
}

} // namespace telvino
