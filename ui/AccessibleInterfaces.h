// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMetaObject;

namespace telvino {

// Gives assistive technology the window's own classes as what they are: the
// main window as a window (a frame to AT-SPI) rather than the filler a plain
// QWidget is, an announcer as a status bar holding a notification, and a tab
// widget's page stack as a filler that only groups. Installs Qt's interface
// factory once per process; it costs nothing until an assistive technology
// asks for an interface. Call before the interfaces are first asked for,
// i.e. in the constructors of the main window, which gives its class as
// `window`, and of the announcer.
void installAccessibleInterfaces(const QMetaObject* window = nullptr);

} // namespace telvino
