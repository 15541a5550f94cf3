// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace telvino {

// The About text as it is stored: eight lines joined by a lone carriage return.
QString aboutText();

// Shows the modal About box, centred on the screen that `window` is on, and
// waits until it is dismissed. Its result means nothing.
void showAboutBox(QWidget* window);

} // namespace telvino
