// SPDX-License-Identifier: GPL-3.0-or-later
#include "Descriptions.h"

namespace telvino {

QString bandRoleText(const PageLayout& page, std::size_t band)
{
    const BandLayout& layout = page.bands[band];
    switch (layout.role) {
    case BandRole::Digit:
        switch (layout.field) {
        case Field::Digit1: return QStringLiteral("1. basamak");
        case Field::Digit2: return QStringLiteral("2. basamak");
        default:
            // The six-band capacitor reads its last band with the digit
            // table, but it is no part of the value.
            return page.significantDigits == 3 ? QStringLiteral("3. basamak")
                                               : QStringLiteral("sıcaklık katsayısı");
        }
    case BandRole::ResistorMultiplier:
    case BandRole::CapacitorMultiplier: return QStringLiteral("çarpan");
    case BandRole::ResistorTolerance:
    case BandRole::CapacitorTolerance: return QStringLiteral("tolerans");
    case BandRole::WorkingVoltage: return QStringLiteral("çalışma gerilimi");
    }
    return {};
}

QString chosenBandsText(const QStringList& colours)
{
    QStringList bands;
    for (qsizetype band = 0; band < colours.size(); ++band)
        bands << QStringLiteral("%1. bant %2")
                     .arg(band + 1)
                     .arg(colours[band].isEmpty() ? QStringLiteral("seçilmedi") : colours[band]);
    return bands.join(QStringLiteral(", "));
}

QString outOfDateText()
{
    return QStringLiteral("Güncel değil: renkler hesaptan sonra değişti. Yeni sonuç için "
                          "Hesapla'ya basın.");
}

} // namespace telvino
