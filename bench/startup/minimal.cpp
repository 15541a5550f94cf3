// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the start-up benchmark: the least a Qt Widgets program
// does to put up a fixed window of the main window's size.
//
//   startup_minimal           an empty window
//   startup_minimal --text    the same with one line of text, which is what
//                             first loads the system's font configuration
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Startup minimal"));
    window.setFixedSize(366, 266);
    if (withText) {
        auto* label = new QLabel(QStringLiteral("Değer (Ohm) : "), &window);
        label->move(9, 172);
    }
    window.show();
    return QApplication::exec();
}
