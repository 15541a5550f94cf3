// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutBox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>
#include <QWidget>

namespace telvino {
namespace {

// Contact details are placeholders on reserved example domains: they point
// at nobody until the project has real ones.
const char* const AboutLines[] = {
    "Programlayan : Telvino geliştiricileri",
    "",
    "Mailto        : iletisim@telvino.example",
    "Web          : https://telvino.example.org",
    "Icq Uin      : 000000000 (örnek numara)",
    "",
    "               Telvino © 2026 Telvino geliştiricileri.",
    "               GNU GPL 3 veya sonrası ile dağıtılır.",
};

class AboutBox final : public QMessageBox {
public:
    explicit AboutBox(QScreen* screen)
        : m_screen(screen)
    { }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        // Centred on the screen, not over the main window.
        if (m_screen) {
            QRect frame = frameGeometry();
            frame.moveCenter(m_screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }

private:
    QScreen* m_screen;
};

} // namespace

QString aboutText()
{
    QStringList lines;
    for (const char* line : AboutLines)
        lines << QString::fromUtf8(line);
    return lines.join(QLatin1Char('\r'));
}

void showAboutBox(QWidget* window)
{
    QScreen* screen
        = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    AboutBox box(screen);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.setWindowTitle(QStringLiteral("Information"));
    box.setIcon(QMessageBox::Information);
    box.setTextFormat(Qt::PlainText);
    // Qt breaks lines only at line feeds; the stored carriage returns
    // become line feeds for display.
    box.setText(aboutText().replace(QLatin1Char('\r'), QLatin1Char('\n')));
    box.setStandardButtons(QMessageBox::Abort);
    box.button(QMessageBox::Abort)->setText(QStringLiteral("&Abort"));
    box.setEscapeButton(QMessageBox::Abort);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace telvino
