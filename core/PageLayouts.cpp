// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageLayouts.h"

namespace telvino {
namespace {

using enum BandRole;
using F = Field;
using R = Result;

// Describes each colour-band marking as constant data: which table reads each band, which record
// field it fills and which results are written. The layouts hold views of these arrays, and
// BandKinds points at the layouts, so nothing is copied. The functions below search the layouts by
// index or alias and derive a band's meaning and a result's caption from them.
constexpr BandLayout Resistor4Bands[] = {
    {Digit, F::Digit1},
    {Digit, F::Digit2},
    {ResistorMultiplier, F::Multiplier},
    {ResistorTolerance, F::Tolerance},
};
constexpr ResultLayout Resistor4Results[] = {
    {R::Value},
    {R::Tolerance},
};

constexpr BandLayout Resistor5Bands[] = {
    {Digit, F::Digit1},
    {Digit, F::Digit2},
    {Digit, F::Digit3},
    {ResistorMultiplier, F::Multiplier},
    {ResistorTolerance, F::Tolerance},
};
constexpr ResultLayout Resistor5Results[] = {
    {R::Value},
    {R::Tolerance},
};

constexpr BandLayout Capacitor4Bands[] = {
    {Digit, F::Digit1},
    {Digit, F::Digit2},
    {CapacitorMultiplier, F::Multiplier},
    {WorkingVoltage, F::Voltage},
};
constexpr ResultLayout Capacitor4Results[] = {
    {R::Value},
    {R::Voltage},
};

constexpr BandLayout Capacitor5Bands[] = {
    {Digit, F::Digit1},
    {Digit, F::Digit2},
    {CapacitorMultiplier, F::Multiplier},
    {CapacitorTolerance, F::Tolerance},
    {WorkingVoltage, F::Voltage},
};
// The voltage is written before the tolerance although its band comes after it, so the order of
// results can't be derived from the bands.
constexpr ResultLayout Capacitor5Results[] = {
    {R::Value},
    {R::Voltage},
    {R::Tolerance},
};

// The sixth band, the temperature coefficient, is read with the digit table
// and shown as the digit.
constexpr BandLayout Capacitor6Bands[] = {
    {Digit, F::Digit1},
    {Digit, F::Digit2},
    {CapacitorMultiplier, F::Multiplier},
    {CapacitorTolerance, F::Tolerance},
    {WorkingVoltage, F::Voltage},
    {Digit, F::Digit3},
};
constexpr ResultLayout Capacitor6Results[] = {
    {R::Value},
    {R::Voltage},
    {R::Tolerance},
    {R::TemperatureCoefficient},
};

// The kinds beside the pages are read into a Reading, never into the
// window's record, so their bands name no field.
constexpr BandLayout Resistor3Bands[] = {
    {Digit, {}},
    {Digit, {}},
    {ResistorMultiplier, {}},
};
// No band gives this tolerance; it comes from impliedTolerance in the r3 entry of OtherBandKinds.
constexpr ResultLayout Resistor3Results[] = {
    {R::Value},
    {R::Tolerance},
};

// The five-band page's bands, then the temperature coefficient in ppm/K.
constexpr BandLayout Resistor6Bands[] = {
    {Digit, {}},
    {Digit, {}},
    {Digit, {}},
    {ResistorMultiplier, {}},
    {ResistorTolerance, {}},
    {BandRole::TemperatureCoefficient, {}},
};
constexpr ResultLayout Resistor6Results[] = {
    {R::Value},
    {R::Tolerance},
    {R::TemperatureCoefficientPpm},
};

// The last band may be left off: the l4 entry has one optional band, so fewestBands() gives 3.
constexpr BandLayout Inductor4Bands[] = {
    {Digit, {}},
    {Digit, {}},
    {InductorMultiplier, {}},
    {InductorTolerance, {}},
};
constexpr ResultLayout Inductor4Results[] = {
    {R::Value},
    {R::Tolerance},
};

// A part without a tolerance band is ±20 %.
constexpr Decimal NoBandTolerance = Decimal::of(20);

} // namespace

// Each index equals the entry's position. The six-band capacitor has three Digit bands but 2
// significant digits, and that difference is what lets bandMeaning tell its last band from the
// value's digits.
const std::array<PageLayout, PageCount> PageLayouts{{
    {0, "r4", "Direnç(4)", ComponentKind::Resistor, 2, Resistor4Bands, Resistor4Results},
    {1, "r5", "Direnç(5)", ComponentKind::Resistor, 3, Resistor5Bands, Resistor5Results},
    {2, "c4", "Kondansatör(4)", ComponentKind::Capacitor, 2, Capacitor4Bands, Capacitor4Results},
    {3, "c5", "Kondansatör(5)", ComponentKind::Capacitor, 2, Capacitor5Bands, Capacitor5Results},
    {4, "c6", "Kondansatör(6)", ComponentKind::Capacitor, 2, Capacitor6Bands, Capacitor6Results},
}};

// The indices carry on from the pages. The initialisers go by position, so r3 spells out 0
// optional bands just to reach the implied tolerance after it; r6 has a tolerance band and leaves
// both at their defaults.
const std::array<PageLayout, OtherKindCount> OtherBandKinds{{
    {5, "r3", "Direnç (3 bant)", ComponentKind::Resistor, 2, Resistor3Bands, Resistor3Results, 0,
        NoBandTolerance},
    {6, "r6", "Direnç (6 bant)", ComponentKind::Resistor, 3, Resistor6Bands, Resistor6Results},
    {7, "l4", "Bobin (4 bant)", ComponentKind::Inductor, 2, Inductor4Bands, Inductor4Results, 1,
        NoBandTolerance},
}};

// The pointer at position i must lead to the layout whose index is i, so a new kind needs its
// place here and its index to agree.
const std::array<const PageLayout*, BandKindCount> BandKinds{
    &PageLayouts[0],
    &PageLayouts[1],
    &PageLayouts[2],
    &PageLayouts[3],
    &PageLayouts[4],
    &OtherBandKinds[0],
    &OtherBandKinds[1],
    &OtherBandKinds[2],
};

const PageLayout* findPage(std::int32_t index)
{
    // Searches the window's pages alone, so -1 gives nullptr and so do the indices 5 to 7 of the
    // other kinds.
    for (const auto& page : PageLayouts)
        if (page.index == index)
            return &page;
    return nullptr;
}

const PageLayout* findBandKind(std::string_view alias)
{
    for (const PageLayout* kind : BandKinds)
        if (kind->alias == alias)
            return kind;
    return nullptr;
}

BandMeaning bandMeaning(const PageLayout& page, std::size_t band)
{
    // The band is not checked against the page, so the caller must pass one below
    // page.bands.size().
    switch (page.bands[band].role) {
    case Digit: {
        // The digit table after the value's bands is the six-band
        // capacitor's temperature coefficient.
        constexpr BandMeaning Places[]
            = {BandMeaning::Digit1, BandMeaning::Digit2, BandMeaning::Digit3};
        // On c6, band 5 is not below 2 and is the temperature coefficient; on r5, band 2 is below
        // 3 and is Digit3. No layout has more than 3 significant digits, so Places is not overrun.
        return static_cast<int>(band) < page.significantDigits
            ? Places[band]
            : BandMeaning::TemperatureCoefficient;
    }
    case ResistorMultiplier:
    case CapacitorMultiplier:
    case InductorMultiplier: return BandMeaning::Multiplier;
    case ResistorTolerance:
    case CapacitorTolerance:
    case InductorTolerance: return BandMeaning::Tolerance;
    case WorkingVoltage: return BandMeaning::Voltage;
    case BandRole::TemperatureCoefficient: return BandMeaning::TemperatureCoefficient;
    }
    // Every role has a case above, so this is reached only by a number that is no BandRole.
    return BandMeaning::Digit1;
}

std::string_view resultCaption(Result result, ComponentKind kind)
{
    switch (result) {
    case R::Value:
        switch (kind) {
        case ComponentKind::Resistor: return "Değer (Ohm) : ";
        case ComponentKind::Capacitor: return "Değer (F) : ";
        case ComponentKind::Inductor: return "Değer (H) : ";
        }
        break;
    case R::Tolerance: return "Tölerans (%) : ";
    case R::Voltage: return "Çalışma Gerilimi (V) : ";
    case R::TemperatureCoefficient: return "Sıcaklık Katsayısı : ";
    case R::TemperatureCoefficientPpm: return "Sıcaklık Katsayısı (ppm/K) : ";
    }
    return {};
}

std::string_view idleCaption(Result result, ComponentKind kind)
{
    // The idle captions differ from the result captions in their last
    // character: only the ohm caption keeps its trailing space.
    const std::string_view caption = resultCaption(result, kind);
    if (result == R::Value && kind == ComponentKind::Resistor)
        return caption;
    // The last character is a one-byte space, so cutting one byte splits no UTF-8 sequence. An
    // empty caption stays empty, because substr limits the length to what is there.
    return caption.substr(0, caption.size() - 1);
}

} // namespace telvino
