// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A reading the photo reader proposes, as the core reads the same colours
// picked on a page: one decoding for the window, the command line and
// every text about it.

#include "PhotoReader.h"

#include "PageLayouts.h"
#include "Reading.h"

#include <optional>

namespace telvino::photo {

// The layout a kind of marking is read with: the pages "Direnç(4)" and
// "Direnç(5)", or the three-band kind beside them.
const PageLayout& pageOf(MarkingKind kind);

// The candidate's bands as colours of the vocabulary, in reading order;
// nullopt when one is not a colour of it.
std::optional<BandColours> coloursOf(const Candidate& candidate);

// The candidate read on its page; nullopt when its band count is not the
// page's or a band holds a colour the band's table does not offer.
std::optional<Reading> readingOf(const Candidate& candidate);

} // namespace telvino::photo
