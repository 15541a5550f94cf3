// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt ends the process with a core dump when it cannot reach a display, so
// look first and say it in words.
bool displayAvailable()
{
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"))
        return true;
    const std::string_view platform = isSet("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    return !platform.empty() && !platform.starts_with("xcb") && !platform.starts_with("wayland");
}

} // namespace

int main(int argc, char* argv[])
{
    if (!displayAvailable()) {
        std::fputs("telvino: no display to open the window on (DISPLAY is not set).\n"
                   "Start it from a desktop session, or under a virtual X server:\n"
                   "    xvfb-run telvino\n",
                   stderr);
        return 1;
    }

    // The program takes no arguments; Qt is not given any to interpret either.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Telvino"));
    QApplication::setApplicationDisplayName(QStringLiteral("Telvino"));
    QApplication::setDesktopFileName(QStringLiteral("org.telvino.Telvino"));

    TForm1 window;
    Form1 = &window;
    window.show();
    return QApplication::exec();
}
