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
    auto checkCandidate = [](const Candidate& c) {
        const std::size_t bands = c.kind == MarkingKind::R5 ? 5 : c.kind == MarkingKind::R4 ? 4 : 3;
        FUZZ_CHECK(c.bands.size() == bands);
        for (ColourIndex band : c.bands)
            FUZZ_CHECK(band < ColourCount);
        FUZZ_CHECK(c.confidence >= 0 && c.confidence <= 1);
        FUZZ_CHECK(std::isfinite(markingPrior(c.kind, c.bands)));
    };
    auto checkPart = [&](const PartReading& p) {
        checkCandidate(p.reading);
        FUZZ_CHECK(p.alternatives.size() <= 2);
        for (const Candidate& c : p.alternatives)
            checkCandidate(c);
        FUZZ_CHECK(p.valueConfidence >= 0 && p.valueConfidence <= 1 + 1e-9);
        FUZZ_CHECK(p.bands.size() == p.reading.bands.size());
        for (const BandConfidence& b : p.bands) {
            FUZZ_CHECK(b.confidence >= 0 && b.confidence <= 1 + 1e-9);
            FUZZ_CHECK(b.otherConfidence >= 0 && b.otherConfidence <= b.confidence + 1 + 1e-9);
            FUZZ_CHECK(b.other == NoBand || b.other < ColourCount);
        }
        FUZZ_CHECK(p.marks.size() == p.reading.bands.size());
        for (const Point& corner : p.box)
            FUZZ_CHECK(std::isfinite(corner.x) && std::isfinite(corner.y));
    };
    checkPart(*outcome);
    for (const PartReading& other : outcome->otherParts)
        checkPart(other);
    return 0;
}
