// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"
#include "Pictures.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <future>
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

// What the window needs that does not need the application object, done by
// a second core while Qt connects to the display: the system's font
// configuration (about ten milliseconds of reading and parsing, which the
// first text laid out would otherwise wait for), then the pictures. The
// window waits only for the fonts; a picture it asks for before the thread
// has decoded it is decoded by whichever comes first, once. Without a thread
// it all simply happens on first use.
class EarlyWork {
public:
    EarlyWork()
    {
        try {
            m_thread = std::thread([this] {
                FcInit();
                m_fonts.set_value();
                telvino::pictures::decodeEmbeddedPictures();
            });
        } catch (const std::system_error&) {
            m_fonts.set_value();
        }
    }
    EarlyWork(const EarlyWork&) = delete;
    EarlyWork& operator=(const EarlyWork&) = delete;
    ~EarlyWork()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    void waitForFonts() { m_fontsRead.wait(); }

private:
    std::promise<void> m_fonts;
    std::shared_future<void> m_fontsRead = m_fonts.get_future().share();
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

    EarlyWork early;

    // The program takes no arguments; Qt is not given any to interpret either.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Telvino"));
    QApplication::setApplicationDisplayName(QStringLiteral("Telvino"));
    QApplication::setDesktopFileName(QStringLiteral("org.telvino.Telvino"));

    // Qt reads the font configuration only if nobody has yet; waiting for it
    // here keeps Qt from reading it a second time.
    early.waitForFonts();
    telvino::MainWindow window;
    window.show();
    return QApplication::exec();
}
