// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace telvino {

// The font the window's layout was drawn for: "MS Sans Serif" at 8 points.
// Its metric-compatible TrueType version is loaded from the system when it
// is installed (fontconfig does not list it on its own); otherwise a plain
// sans-serif of the same size stands in.
QFont designFont();

} // namespace telvino
