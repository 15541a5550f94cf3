// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowView.h"

#include "QtText.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

namespace telvino {

// Answers queries about the window from live widgets and writes results back to labels; it copies
// neither the tab widget nor the controls, so both must outlive it.
WindowView::WindowView(const QTabWidget& pageControl, std::span<const PageControls> pages)
    : m_pageControl(pageControl)
    , m_pages(pages)
{ }

std::int32_t WindowView::activePageIndex() const
{
    return m_pageControl.currentIndex();
}

const PageControls& WindowView::controls(const PageLayout& page) const
{
    // The page's own index picks its controls, so it must be non-negative and below the size of
    // the span.
    return m_pages[static_cast<std::size_t>(page.index)];
}

int WindowView::itemIndex(const PageLayout& page, std::size_t band) const
{
    // Qt gives -1 when the drop-down has no selection.
    return controls(page).bands[band]->currentIndex();
}

std::string WindowView::displayedText(const PageLayout& page, std::size_t band) const
{
    return controls(page).bands[band]->currentText().toStdString();
}

void WindowView::setCaption(const PageLayout& page, std::size_t result, std::string_view text)
{
    setLabelCaption(controls(page).results[result], fromUtf8(text));
}

void setLabelCaption(QLabel* label, const QString& caption)
{
    if (label->text() == caption)
        return; // already sized to it
    label->setText(caption);
    // Must follow setText, since the size is worked out from the new text.
    label->adjustSize();
}

} // namespace telvino
