// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMetaObject;

namespace telvino {

// Gives assistive technology the window's own classes as what they are: the
// main window, of class `window`, as a window (a frame to AT-SPI) rather
// than the filler a plain QWidget is, holding the result announcer as a
// notification. Installs Qt's interface factory once per process; it costs
// nothing until an assistive technology asks for an interface. Call before
// the main window's interface is first asked for, i.e. in its constructor.
void installAccessibleInterfaces(const QMetaObject& window);

} // namespace telvino
