// SPDX-License-Identifier: GPL-3.0-or-later
// The yardsticks for the start-up benchmark: the least a Qt Widgets program
// does to put up a fixed window of the main window's size.
//
//   startup_minimal --text    a label and a button with Turkish text: what
//                             every window that shows text pays for (the
//                             font configuration, the first shaping)
//   startup_minimal           an empty window, for information
#include <QApplication>
#include <QLabel>
#include <QPushButton>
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
        auto* button = new QPushButton(QStringLiteral("Hesapla"), &window);
        button->setGeometry(158, 237, 75, 25);
    }
    window.show();
    return QApplication::exec();
}
