// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageLayouts.h"

namespace telvino {
namespace {

using enum BandRole;
using F = Field;
using R = Result;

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

} // namespace

const std::array<PageLayout, PageCount> PageLayouts{{
    {0, "Direnç(4)", ComponentKind::Resistor, 2, Resistor4Bands, Resistor4Results},
    {1, "Direnç(5)", ComponentKind::Resistor, 3, Resistor5Bands, Resistor5Results},
    {2, "Kondansatör(4)", ComponentKind::Capacitor, 2, Capacitor4Bands, Capacitor4Results},
    {3, "Kondansatör(5)", ComponentKind::Capacitor, 2, Capacitor5Bands, Capacitor5Results},
    {4, "Kondansatör(6)", ComponentKind::Capacitor, 2, Capacitor6Bands, Capacitor6Results},
}};

const PageLayout* findPage(std::int32_t index)
{
    for (const auto& page : PageLayouts)
        if (page.index == index)
            return &page;
    return nullptr;
}

BandMeaning bandMeaning(const PageLayout& page, std::size_t band)
{
    switch (page.bands[band].field) {
    case F::Digit1: return BandMeaning::Digit1;
    case F::Digit2: return BandMeaning::Digit2;
    case F::Digit3:
        return page.significantDigits == 3 ? BandMeaning::Digit3
                                           : BandMeaning::TemperatureCoefficient;
    case F::Multiplier: return BandMeaning::Multiplier;
    case F::Tolerance: return BandMeaning::Tolerance;
    case F::Voltage: return BandMeaning::Voltage;
    }
    return BandMeaning::Digit1;
}

std::string_view resultCaption(Result result, ComponentKind kind)
{
    switch (result) {
    case R::Value: return kind == ComponentKind::Resistor ? "Değer (Ohm) : " : "Değer (F) : ";
    case R::Tolerance: return "Tölerans (%) : ";
    case R::Voltage: return "Çalışma Gerilimi (V) : ";
    case R::TemperatureCoefficient: return "Sıcaklık Katsayısı : ";
    }
    return {};
}

std::string_view idleCaption(Result result, ComponentKind kind)
{
    // The idle captions differ from the result captions in their last
    // character: only the ohm caption keeps its trailing space.
    switch (result) {
    case R::Value: return kind == ComponentKind::Resistor ? "Değer (Ohm) : " : "Değer (F) :";
    case R::Tolerance: return "Tölerans (%) :";
    case R::Voltage: return "Çalışma Gerilimi (V) :";
    case R::TemperatureCoefficient: return "Sıcaklık Katsayısı :";
    }
    return {};
}

} // namespace telvino
