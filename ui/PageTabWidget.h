// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTabWidget>

namespace telvino {

// The window's page control: five tabs in one row that must all fit in the
// window's width, and a surface that ignores double-clicks like any other
// control (only the window's free area and the pictures open About).
class PageTabWidget final : public QTabWidget {
public:
    explicit PageTabWidget(QWidget* parent);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace telvino
