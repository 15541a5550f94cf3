// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"
#include "Pictures.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <thread>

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
    const std::string_view platform
        = isSet("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    return !platform.empty() && !platform.starts_with("xcb") && !platform.starts_with("wayland");
}

// The system's font configuration, read and parsed (about ten milliseconds,
// which the first text laid out would otherwise wait for), on a second core
// while Qt connects to the display. Without a thread it simply happens
// later, on first use.
class FontConfiguration {
public:
    FontConfiguration()
    {
        try {
            m_thread = std::thread([] { FcInit(); });
        } catch (const std::system_error&) { }
    }
    FontConfiguration(const FontConfiguration&) = delete;
    FontConfiguration& operator=(const FontConfiguration&) = delete;
    ~FontConfiguration() { finish(); }

    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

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

    FontConfiguration fonts;

    // The program takes no arguments; Qt is not given any to interpret either.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Telvino"));
    QApplication::setApplicationDisplayName(QStringLiteral("Telvino"));
    QApplication::setDesktopFileName(QStringLiteral("org.telvino.Telvino"));

    // The pictures need no fonts: they are decoded while the font
    // configuration is still being read. Qt reads that configuration only if
    // nobody has yet; waiting for it before the window lays out its first
    // text keeps Qt from reading it twice.
    telvino::pictures::decodeEmbeddedPictures();
    fonts.finish();
    telvino::MainWindow window;
    window.show();
    return QApplication::exec();
}
