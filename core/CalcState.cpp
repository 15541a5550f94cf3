// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalcState.h"

namespace telvino {

// Resets and compares calculation records. The reset keeps PageIndex, so a cleared record still
// belongs to its page.
void ResetCalcState(CalcState& state)
{
    state.Digit1 = 0;
    state.Digit2 = 0;
    state.Digit3 = 0;
    state.Multiplier = 0.0;
    state.Tolerance = 0.0;
    state.Voltage = 0.0;
    state.Value = 0.0;
    state.UnitSuffix.assign(1, ' '); // one space; assigning " " trips a false -Wrestrict in GCC 12
}

// Doubles are compared exactly, without a tolerance, so a NaN in one makes a record unequal even
// to itself.
bool operator==(const CalcState& a, const CalcState& b)
{
    return a.PageIndex == b.PageIndex && a.Digit1 == b.Digit1 && a.Digit2 == b.Digit2
        && a.Digit3 == b.Digit3 && a.Tolerance == b.Tolerance && a.Multiplier == b.Multiplier
        && a.Value == b.Value && a.Voltage == b.Voltage && a.UnitSuffix == b.UnitSuffix;
}

} // namespace telvino
