// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoReader.h"

namespace telvino::photo {

// Maps a failure code or a confidence value to fixed Turkish wording, without any state; the
// returned views point at string literals, so they stay valid for the whole run.
std::string_view failureText(Failure failure)
{
    switch (failure) {
    case Failure::Unreadable: return "dosya açılamadı";
    case Failure::Empty: return "dosya boş";
    case Failure::NotAnImage: return "dosya bir JPEG ya da PNG resmi değil";
    case Failure::Truncated: return "resim dosyası yarıda kesilmiş";
    case Failure::Corrupt: return "resim dosyası bozuk";
    case Failure::Unsupported: return "bu tür resim okunamıyor";
    // The limit is spelled out in the text and does not follow a change to the check itself.
    case Failure::TooLarge: return "resim çok büyük (en çok 50 megapiksel)";
    case Failure::TooSmall: return "resim bir direnç okumak için çok küçük";
    case Failure::OutOfMemory: return "yeterli bellek yok";
    case Failure::NoResistor: return "fotoğrafta okunabilir bir direnç yok";
    case Failure::BandsUnclear: return "bantlar seçilemedi";
    case Failure::Ambiguous: return "iki okuma eşit olası";
    case Failure::CutOff:
        return "direnç fotoğrafın kenarında kesiliyor; bantlarının hepsi görünmüyor";
    case Failure::Cancelled: return "okuma durduruldu";
    }
    // Reached only by a value that matches no case above.
    return "bilinmeyen hata";
}

std::string_view confidenceWord(double valueConfidence)
{
    // Tested before LikelyValue so that a value clearing both gets the stronger word; equality
    // counts, and NaN falls through to the last return.
    if (valueConfidence >= SureValue)
        return "emin";
    if (valueConfidence >= LikelyValue)
        return "büyük olasılıkla";
    return "emin değil";
}

} // namespace telvino::photo
