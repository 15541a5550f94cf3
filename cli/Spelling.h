// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColourTables.h"
#include "PageLayouts.h"

#include <optional>
#include <string>
#include <string_view>

namespace telvino::cli {

// What people type at a terminal, read the way they meant it. The window
// offers its colours in drop-downs and compares them exactly; here they are
// typed, often on keyboards without Turkish letters.

// `text` lower-cased and with every Turkish letter as its plain ASCII
// letter: "KIRMIZI", "kırmızı", "Kirmizi" and "Kırmızı" all give "kirmizi",
// "SİYAH" gives "siyah", "Gu\u0308mu\u0308s\u0327" (decomposed) "gumus".
// The dotted and dotless i are not told apart, in either case. ASCII
// letters, digits and parentheses pass; anything else (spaces, punctuation,
// letters of other languages such as ú or the comma-below ș, combining
// marks that make no Turkish letter) gives nullopt, so that it is refused
// rather than guessed at.
std::optional<std::string> folded(std::string_view text);

// The colour `text` stands for: a Turkish name read through folded(), or an
// English one (black, brown, red, orange, yellow, green, blue, violet or
// purple, grey or gray, white, gold, silver) in any case. nullopt for
// anything else.
std::optional<Colour> readColour(std::string_view text);

// The page `text` names: its index 0 to 4, its alias r4, r5, c4, c5, c6, or
// its tab caption read through folded() ("Direnç(4)", "direnc(4)"). Forms
// such as "+1", "01", " 1" or "1.0" are refused rather than guessed at.
const PageLayout* readPage(std::string_view text);

// A page as readPage reads it, or one of the kinds beside the pages by its
// alias in any case: r3, r6, l4 ("R6").
const PageLayout* readBandKind(std::string_view text);

// The component kind `text` names, for --as: resistor or capacitor, in
// English or Turkish (direnç, kondansatör), read through folded().
std::optional<ComponentKind> readPartKind(std::string_view text);

} // namespace telvino::cli
