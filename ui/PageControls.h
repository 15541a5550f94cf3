// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PageLayouts.h"

#include <vector>

class QComboBox;
class QLabel;
class QWidget;

namespace telvino {

class PictureBox;

// The widgets of one page, in the order of the page's layout in the core.
struct PageControls {
    const PageLayout* layout = nullptr;
    QWidget* sheet = nullptr;
    std::vector<QComboBox*> bands;
    std::vector<QLabel*> results; // in write order
    PictureBox* picture = nullptr;
};

} // namespace telvino
