// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a photo: the reader decodes them as JPEG or PNG and reads
// them, or says why not, as a typed failure; never a crash, a hang or a
// reading that breaks its own promises.
#include "FuzzCheck.h"

#include "Pipeline.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace telvino::photo;
    const Outcome outcome = readBytes({data, size}, {});
    if (!outcome) {
        const Failure reason = outcome.error().reason;
        FUZZ_CHECK(
            int(reason) >= int(Failure::Unreadable) && int(reason) <= int(Failure::Cancelled));
        FUZZ_CHECK(reason != Failure::Cancelled && reason != Failure::Unreadable);
        FUZZ_CHECK(!failureText(reason).empty());
        return 0;
    }
    const Proposal& p = *outcome;
    auto checkCandidate = [](const Candidate& c) {
        FUZZ_CHECK(c.bands.size() == (c.kind == MarkingKind::R4 ? 4u : 5u));
        for (ColourIndex band : c.bands)
            FUZZ_CHECK(band < ColourCount);
        FUZZ_CHECK(c.confidence >= 0 && c.confidence <= 1);
        FUZZ_CHECK(std::isfinite(markingPrior(c.kind, c.bands)));
    };
    checkCandidate(p.reading);
    FUZZ_CHECK(p.alternatives.size() <= 2);
    for (const Candidate& c : p.alternatives)
        checkCandidate(c);
    FUZZ_CHECK(p.marks.size() == p.reading.bands.size());
    for (const Point& corner : p.box)
        FUZZ_CHECK(std::isfinite(corner.x) && std::isfinite(corner.y));
    return 0;
}
