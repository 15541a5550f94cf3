// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader and a tooltip say about the window's controls, in
// the window's language.

#include "PageLayouts.h"

#include <QString>
#include <QStringList>

namespace telvino {

// What band `band` stands for on its page, as the core words it
// (bandDescription): "1. basamak", "çarpan", ...
QString bandRoleText(const PageLayout& page, std::size_t band);

// Colours a value gives, in band order: "Renkler: Sarı, Mor, Kırmızı", or
// "Renk yok".
QString coloursText(const QStringList& colours);

// What a band left on its blank entry is: "seçilmedi".
QString notChosenText();

// The bands' colours as the picture shows them, band 1 first; an empty
// name is a band still to choose: "1. bant Sarı, 2. bant seçilmedi, …".
QString chosenBandsText(const QStringList& colours);

// The button that sets a page's drop-downs: "Direnç(5) sayfasına geç".
QString goToPageText(const PageLayout& page);

// What a band read from a photo may be instead, when the reader is in doubt
// of it: "belirsiz: Gümüş olabilir", or for a band that may not be there at
// all (no colour named) "belirsiz: bu bant olmayabilir".
QString bandDoubtText(const QString& other);

// The same said of band `band` (0 for the first) among others: "4. bant
// belirsiz, Gümüş olabilir", "4. bant belirsiz, hiç olmayabilir".
QString bandInDoubtText(std::size_t band, const QString& other);

// How a part read from a photo is named among several: "2. direnç".
QString photoPartText(std::size_t part);

// How many parts a photo shows, and which is shown: "Fotoğrafta 3 direnç
// var; gösterilen 1. direnç".
QString photoPartsText(std::size_t count, std::size_t shown);

// Shown on result labels whose bands changed after the calculation.
QString outOfDateText();

} // namespace telvino
