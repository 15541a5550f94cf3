// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spelling.h"

#include "ColourTables.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace telvino::cli {
namespace {

struct Letter {
    std::string_view utf8;
    char ascii;
};

// The Turkish letters outside ASCII, both cases. The capital dotted İ is
// here; the plain I is ASCII and becomes i like every other capital.
constexpr std::array<Letter, 12> TurkishLetters{{
    {"ç", 'c'},
    {"Ç", 'c'},
    {"ğ", 'g'},
    {"Ğ", 'g'},
    {"ı", 'i'},
    {"İ", 'i'},
    {"ö", 'o'},
    {"Ö", 'o'},
    {"ş", 's'},
    {"Ş", 's'},
    {"ü", 'u'},
    {"Ü", 'u'},
}};

// The combining marks that, after the given ASCII letters, spell a Turkish
// letter in decomposed form (NFD): ü ö with the diaeresis, ş ç with the
// cedilla, ğ with the breve, İ with the dot above (and i with it, which is
// how some lower-casing writes the small form of İ).
struct Mark {
    std::string_view utf8;
    std::string_view bases;
};

constexpr std::array<Mark, 4> CombiningMarks{{
    {"\xCC\x88", "uUoO"}, // U+0308 combining diaeresis
    {"\xCC\xA7", "sScC"}, // U+0327 combining cedilla
    {"\xCC\x86", "gG"},   // U+0306 combining breve
    {"\xCC\x87", "Ii"},   // U+0307 combining dot above
}};

struct EnglishName {
    std::string_view name;
    Colour colour;
};

constexpr std::array<EnglishName, 14> EnglishNames{{
    {"black", Colour::Black},
    {"brown", Colour::Brown},
    {"red", Colour::Red},
    {"orange", Colour::Orange},
    {"yellow", Colour::Yellow},
    {"green", Colour::Green},
    {"blue", Colour::Blue},
    {"violet", Colour::Violet},
    {"purple", Colour::Violet},
    {"grey", Colour::Grey},
    {"gray", Colour::Grey},
    {"white", Colour::White},
    {"gold", Colour::Gold},
    {"silver", Colour::Silver},
}};

struct PartName {
    std::string_view name; // as folded() writes it
    ComponentKind kind;
};

constexpr std::array<PartName, 4> PartNames{{
    {"resistor", ComponentKind::Resistor},
    {"direnc", ComponentKind::Resistor},
    {"capacitor", ComponentKind::Capacitor},
    {"kondansator", ComponentKind::Capacitor},
}};

template <typename Table>
auto startingWith(const Table& table, std::string_view text)
{
    return std::find_if(std::begin(table), std::end(table),
        [&](const auto& entry) { return text.starts_with(entry.utf8); });
}

} // namespace

std::optional<std::string> folded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    char base = 0; // the ASCII letter just read, which a combining mark may follow
    while (!text.empty()) {
        const char c = text.front();
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            base = c;
            text.remove_prefix(1);
            continue;
        }
        if ((c >= '0' && c <= '9') || c == '(' || c == ')') {
            out += c;
            base = 0;
            text.remove_prefix(1);
            continue;
        }
        if (const auto letter = startingWith(TurkishLetters, text);
            letter != TurkishLetters.end()) {
            out += letter->ascii;
            base = 0;
            text.remove_prefix(letter->utf8.size());
            continue;
        }
        const auto mark = startingWith(CombiningMarks, text);
        if (mark == CombiningMarks.end() || base == 0
            || mark->bases.find(base) == std::string_view::npos)
            return std::nullopt;
        base = 0; // one mark per letter
        text.remove_prefix(mark->utf8.size());
    }
    return out;
}

std::optional<Colour> readColour(std::string_view text)
{
    const auto key = folded(text);
    if (!key)
        return std::nullopt;
    for (std::size_t i = 0; i < ColourNames.size(); ++i)
        if (folded(ColourNames[i]) == key)
            return static_cast<Colour>(i);
    for (const auto& english : EnglishNames)
        if (english.name == *key)
            return english.colour;
    return std::nullopt;
}

const PageLayout* readPage(std::string_view text)
{
    if (text.size() == 1) // a page number is one digit, the page's index
        if (const PageLayout* page = findPage(text[0] - '0'))
            return page;
    const auto key = folded(text);
    if (!key || key->empty())
        return nullptr;
    // The aliases are r for resistor, c for capacitor and the number of bands.
    for (const PageLayout& page : PageLayouts)
        if (page.alias == *key || folded(page.tabCaption) == key)
            return &page;
    return nullptr;
}

const PageLayout* readBandKind(std::string_view text)
{
    if (const PageLayout* page = readPage(text))
        return page;
    const auto key = folded(text);
    if (!key)
        return nullptr;
    for (const PageLayout& kind : OtherBandKinds)
        if (kind.alias == *key)
            return &kind;
    return nullptr;
}

std::optional<ComponentKind> readPartKind(std::string_view text)
{
    const auto key = folded(text);
    if (!key)
        return std::nullopt;
    for (const PartName& part : PartNames)
        if (part.name == *key)
            return part.kind;
    return std::nullopt;
}

} // namespace telvino::cli
