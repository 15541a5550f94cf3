// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageLayouts.h"

namespace telvino {
namespace {

using enum BandRole;
using F = Field;
using R = Result;

constexpr BandLayout Resistor4Bands[] = {
    {"cb1", Digit, F::Digit1},
    {"CB2", Digit, F::Digit2},
    {"CB3", ResistorMultiplier, F::Multiplier},
    {"CB4", ResistorTolerance, F::Tolerance},
};
constexpr ResultLayout Resistor4Results[] = {
    {"Label1", R::Value},
    {"Label2", R::Tolerance},
};

constexpr BandLayout Resistor5Bands[] = {
    {"cb5_1", Digit, F::Digit1},
    {"cb5_2", Digit, F::Digit2},
    {"cb5_3", Digit, F::Digit3},
    {"cb5_4", ResistorMultiplier, F::Multiplier},
    {"cb5_5", ResistorTolerance, F::Tolerance},
};
constexpr ResultLayout Resistor5Results[] = {
    {"Lbl3", R::Value},
    {"Lbl4", R::Tolerance},
};

constexpr BandLayout Capacitor4Bands[] = {
    {"ComboBox6", Digit, F::Digit1},
    {"ComboBox7", Digit, F::Digit2},
    {"ComboBox8", CapacitorMultiplier, F::Multiplier},
    {"ComboBox9", WorkingVoltage, F::Voltage},
};
constexpr ResultLayout Capacitor4Results[] = {
    {"Label8", R::Value},
    {"Label9", R::Voltage},
};

constexpr BandLayout Capacitor5Bands[] = {
    {"ComboBox1", Digit, F::Digit1},
    {"ComboBox2", Digit, F::Digit2},
    {"ComboBox3", CapacitorMultiplier, F::Multiplier},
    {"ComboBox4", CapacitorTolerance, F::Tolerance},
    {"ComboBox5", WorkingVoltage, F::Voltage},
};
constexpr ResultLayout Capacitor5Results[] = {
    {"Label34", R::Value},
    {"Label39", R::Voltage},
    {"Label33", R::Tolerance},
};

constexpr BandLayout Capacitor6Bands[] = {
    {"ComboBox10", Digit, F::Digit1}, {"ComboBox11", Digit, F::Digit2},
    {"ComboBox12", CapacitorMultiplier, F::Multiplier},
    {"ComboBox13", CapacitorTolerance, F::Tolerance}, {"ComboBox14", WorkingVoltage, F::Voltage},
    {"ComboBox15", Digit, F::Digit3}, // temperature coefficient, shown as the digit
};
constexpr ResultLayout Capacitor6Results[] = {
    {"Label36", R::Value},
    {"Label40", R::Voltage},
    {"Label35", R::Tolerance},
    {"Label41", R::TemperatureCoefficient},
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
