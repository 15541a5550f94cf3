// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace telvino {

// The intermediate results of one calculation. A fresh record is all zero
// with an empty suffix; after ResetCalcState the suffix is one space, which
// is also the resistor pages' suffix for plain ohms.
struct CalcState {
    std::int32_t PageIndex = 0;
    std::int32_t Digit1 = 0;
    std::int32_t Digit2 = 0;
    std::int32_t Digit3 = 0; // third digit, or the temperature-coefficient digit
    double Tolerance = 0.0;  // percent
    double Multiplier = 0.0;
    double Value = 0.0;   // ohms or picofarads, then in the unit of UnitSuffix
    double Voltage = 0.0; // volts
    std::string UnitSuffix;
};

// Clears everything but PageIndex.
void ResetCalcState(CalcState& state);

bool operator==(const CalcState& a, const CalcState& b);

} // namespace telvino
