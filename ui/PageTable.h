// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window as it was designed: each control's place and size in pixels at
// 96 dpi (Qt's high-DPI scaling does the rest), its caption, and its
// designer name. The designer names are kept as the widgets' objectNames so
// that the running window can be matched against its design; this table is
// the one place that spells them.

#include "PageLayouts.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <span>

namespace telvino {

struct ButtonDesign {
    const char* name;
    QRect geometry;
    const char* caption;
};

struct WindowDesign {
    const char* name;
    const char* title;
    QSize clientSize;
    const char* pageControl;
    QRect pageControlGeometry;
    ButtonDesign about; // a speed button: it never takes the focus
    ButtonDesign calculate;
    ButtonDesign quit;
};

extern const WindowDesign MainWindowDesign;

// Where a band's row sits on every page, by band number.
struct BandRowPlace {
    QPoint label;
    QPoint comboBox;
};

inline constexpr std::array<BandRowPlace, MaxBands> BandRowPlaces{{
    {{19, 30}, {83, 22}},
    {{19, 54}, {83, 47}},
    {{19, 79}, {83, 72}},
    {{18, 103}, {83, 97}},
    {{18, 128}, {83, 122}},
    {{18, 152}, {83, 146}},
}};

inline constexpr QPoint HeadingPosition(7, 8);
inline constexpr QSize BandComboBoxSize(145, 21);
inline constexpr const char* HeadingCaption = "Renk Seçimi Yapınız :";

struct BandRowDesign {
    const char* label;
    const char* comboBox;
};

struct ResultLabelDesign {
    const char* name;
    QPoint position;
};

// One page; bands and results in the order of the page's layout in the core.
struct PageDesign {
    const char* sheet;
    const char* heading;
    std::span<const BandRowDesign> bands;
    std::span<const ResultLabelDesign> results;
    const char* picture;
    QRect pictureBox;
    const char* pictureDescription;
};

extern const std::array<PageDesign, PageCount> PageDesigns;

// The reset on show and on every page change puts drop-downs back on their
// blank entry and result labels on their idle caption in this order: the
// resistor pages' drop-downs and labels first, then the capacitor pages'.
struct ResetStep {
    enum class Control { Band, Result };
    Control control;
    std::size_t page;
    std::size_t index; // band, or result in write order
};

std::span<const ResetStep> resetOrder();

} // namespace telvino
