// SPDX-License-Identifier: GPL-3.0-or-later
#include "CandidateReading.h"

#include "ColourTables.h"

namespace telvino::photo {

// Turns a candidate's marking kind and raw colour indices into the core's types for readBands; a
// failed colour conversion ends the reading before a layout is looked up.
const PageLayout& pageOf(MarkingKind kind)
{
    switch (kind) {
    case MarkingKind::R4: break;
    case MarkingKind::R5: return PageLayouts[1];
    case MarkingKind::R3: return *findBandKind("r3");
    }
    // R4 gets here by its break, as would a value no case names.
    return PageLayouts[0];
}

std::optional<BandColours> coloursOf(const Candidate& candidate)
{
    // Checked before the loop, so push runs at most MaxBands times.
    if (candidate.bands.size() > MaxBands)
        return std::nullopt;
    BandColours colours;
    for (const ColourIndex index : candidate.bands) {
        // Guards the cast below; one index out of range rejects the whole candidate.
        if (index >= ColourCount)
            return std::nullopt;
        colours.push(static_cast<Colour>(index));
    }
    return colours;
}

std::optional<Reading> readingOf(const Candidate& candidate)
{
    const auto colours = coloursOf(candidate);
    if (!colours)
        return std::nullopt;
    return readBands(pageOf(candidate.kind), colours->view());
}

} // namespace telvino::photo
