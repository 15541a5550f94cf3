// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A model of what each page of the window must show, kept apart from the
// window: the selections and result texts of every page, the active page,
// the page of the last "Hesapla" and the separator. Its results come from
// the core fed the same selections; its idle captions are the design's.

#include "WindowFixture.h"

#include "CalcState.h"
#include "Decoder.h"
#include "PageLayouts.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace testing_ui {

using telvino::PageCount;

inline QString effectiveSeparator(const QString& settings)
{
    return settings.isEmpty() ? QStringLiteral(".") : settings;
}

inline telvino::CalcState resetRecord(std::int32_t page)
{
    telvino::CalcState state;
    telvino::ResetCalcState(state);
    state.PageIndex = page;
    return state;
}

inline QString describe(const telvino::CalcState& s)
{
    return QStringLiteral("{PageIndex %1, digits %2 %3 %4, tolerance %5, multiplier %6, "
                          "value %7, voltage %8, suffix \"%9\"}")
        .arg(s.PageIndex)
        .arg(s.Digit1)
        .arg(s.Digit2)
        .arg(s.Digit3)
        .arg(s.Tolerance)
        .arg(s.Multiplier)
        .arg(s.Value)
        .arg(s.Voltage)
        .arg(QString::fromStdString(s.UnitSuffix));
}

// What the window must show, kept apart from it: every page's selections
// and result texts, the active page, the page of the last "Hesapla" and the
// separator. Results come from the core fed the same selections.
struct Model {
    struct Page {
        std::vector<int> selection; // entry index per band
        std::vector<int> entries;   // number of entries in each band's list
        QStringList captions;
        MainWindow::Results results = MainWindow::Results::Idle;
    };

    std::array<Page, PageCount> pages;
    int active = 0;
    std::int32_t lastPressed = 0;
    QString settings = ".";  // what the regional settings give now
    QString separator = "."; // what the window read at the last announcement

    Model()
    {
        for (std::size_t p = 0; p < PageCount; ++p) {
            const telvino::PageLayout& layout = telvino::PageLayouts[p];
            for (const telvino::BandLayout& band : layout.bands)
                pages[p].entries.push_back(static_cast<int>(telvino::itemCount(band.role)));
        }
        resetAllPages();
    }

    void resetAllPages()
    {
        for (std::size_t p = 0; p < PageCount; ++p) {
            pages[p].selection.assign(pages[p].entries.size(), 0);
            pages[p].captions = DesignedPages[p].idleCaptions;
            pages[p].results = MainWindow::Results::Idle;
        }
    }

    // A band changes its entry; results shown for the old bands go out of date.
    void choose(std::size_t page, std::size_t band, int entry)
    {
        Page& shown = pages[page];
        if (shown.selection[band] == entry)
            return;
        shown.selection[band] = entry;
        if (shown.results == MainWindow::Results::Current)
            shown.results = MainWindow::Results::OutOfDate;
    }

    // The window resets every page only when the page really changes.
    void showPage(int page)
    {
        if (page == active)
            return;
        active = page;
        resetAllPages();
    }

    void announce() { separator = effectiveSeparator(settings); }

    // "Hesapla" on the active page; tells whether it completed.
    bool calculate()
    {
        lastPressed = active;
        Page& page = pages[static_cast<std::size_t>(active)];
        telvino::SelectionView view;
        view.selectIndices(active, page.selection);
        telvino::CalcState state = resetRecord(active);
        if (telvino::calculatePage(view, state, separator.toStdString()).outcome
            != telvino::CalcOutcome::Calculated)
            return false;
        for (qsizetype r = 0; r < page.captions.size(); ++r)
            page.captions[r] = QString::fromStdString(view.captions[static_cast<std::size_t>(r)]);
        page.results = MainWindow::Results::Current;
        return true;
    }
};

} // namespace testing_ui
