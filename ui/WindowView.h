// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decoder.h"
#include "PageControls.h"

#include <span>

class QLabel;
class QString;
class QTabWidget;

namespace telvino {

// What the calculation reads and writes of the window: the active page, the
// drop-downs' selected entries and texts, and the result labels' captions.
class WindowView final : public FormView {
public:
    WindowView(const QTabWidget& pageControl, std::span<const PageControls> pages);

    std::int32_t activePageIndex() const override;
    int itemIndex(const PageLayout& page, std::size_t band) const override;
    std::string displayedText(const PageLayout& page, std::size_t band) const override;
    void setCaption(const PageLayout& page, std::size_t result, std::string_view text) override;

private:
    const PageControls& controls(const PageLayout& page) const;

    const QTabWidget& m_pageControl;
    std::span<const PageControls> m_pages;
};

// Sets a label's text and lets it size itself to it, as the design's
// labels do.
void setLabelCaption(QLabel* label, const QString& caption);

} // namespace telvino
