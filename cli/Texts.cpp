// SPDX-License-Identifier: GPL-3.0-or-later
#include "Texts.h"

#include "Cli.h"
#include "Utf8.h"

#include "ColourTables.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#ifndef TELVINO_VERSION
#define TELVINO_VERSION "unknown"
#endif

namespace telvino::cli {
namespace {

constexpr std::string_view HelpHint = "Try 'telvino-cli --help' for more information.\n";

std::string_view roleName(const PageLayout& page, const BandLayout& band)
{
    switch (band.role) {
    case BandRole::Digit:
        // The last band of the six-band capacitor is read with the digit
        // table but is not part of the number.
        return band.field == Field::Digit3 && page.significantDigits < 3 ? "temperature coefficient"
                                                                         : "digit";
    case BandRole::ResistorMultiplier:
    case BandRole::CapacitorMultiplier: return "multiplier";
    case BandRole::ResistorTolerance:
    case BandRole::CapacitorTolerance: return "tolerance";
    case BandRole::WorkingVoltage: return "working voltage";
    }
    return {};
}

std::string joined(std::span<const std::string_view> names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += names[i];
    }
    return text;
}

std::string roleList(const PageLayout& page)
{
    std::array<std::string_view, MaxBands> roles{};
    for (std::size_t i = 0; i < page.bands.size(); ++i)
        roles[i] = roleName(page, page.bands[i]);
    return joined(std::span(roles).first(page.bands.size()));
}

std::string pageNumber(const PageLayout& page)
{
    return std::string(1, static_cast<char>('0' + page.index));
}

std::string bandName(const PageLayout& page, std::size_t band)
{
    return "band " + std::to_string(band + 1) + " (" + std::string(roleName(page, page.bands[band]))
        + ") of page " + pageNumber(page);
}

// Folds what is easy to mistype on a keyboard without Turkish letters, so
// that "kirmizi" can point at "Kırmızı". Used only for the hint; the colour
// itself must always be given exactly.
std::string folded(std::string_view text)
{
    struct Fold {
        std::string_view from;
        char to;
    };
    static constexpr Fold Folds[] = {
        {"ı", 'i'},
        {"İ", 'i'},
        {"ş", 's'},
        {"Ş", 's'},
        {"ğ", 'g'},
        {"Ğ", 'g'},
        {"ü", 'u'},
        {"Ü", 'u'},
        {"ö", 'o'},
        {"Ö", 'o'},
        {"ç", 'c'},
        {"Ç", 'c'},
    };
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);

    std::string out;
    while (!text.empty()) {
        const auto fold = std::find_if(std::begin(Folds), std::end(Folds),
            [&](const Fold& f) { return text.starts_with(f.from); });
        if (fold != std::end(Folds)) {
            out += fold->to;
            text.remove_prefix(fold->from.size());
            continue;
        }
        const char c = text.front();
        out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        text.remove_prefix(1);
    }
    return out;
}

std::optional<std::string_view> suggestion(
    std::span<const std::string_view> names, std::string_view given)
{
    const std::string key = folded(given);
    for (const auto name : names)
        if (folded(name) == key)
            return name;
    return std::nullopt;
}

} // namespace

// The one place where every problem gets its words.
std::string describe(const Failure& f)
{
    std::string text(ProgramName);
    text += ": ";
    const auto argument = "argument " + std::to_string(f.argument);
    switch (f.problem) {
    case Problem::ArgumentTooLong:
        text += argument + " is " + std::to_string(f.text.size()) + " bytes long; at most "
            + std::to_string(MaxArgumentBytes) + " bytes are accepted\n";
        break;
    case Problem::ArgumentNotUtf8:
        text += argument + " is not valid UTF-8: " + quoted(f.text) + "\n";
        break;
    case Problem::UnknownOption:
        text += "unknown option " + quoted(f.text) + "\n";
        text += HelpHint;
        break;
    case Problem::MissingValue:
        text += "option " + std::string(f.text) + " needs a value\n";
        text += HelpHint;
        break;
    case Problem::RepeatedOption:
        text += "option " + std::string(f.text) + " is given more than once\n";
        break;
    case Problem::SeparatorEmpty: text += "the decimal separator must not be empty\n"; break;
    case Problem::SeparatorTooLong:
        text += "the decimal separator " + quoted(f.text) + " is " + std::to_string(f.text.size())
            + " bytes long; at most " + std::to_string(MaxSeparatorBytes) + " bytes are accepted\n";
        break;
    case Problem::SeparatorControl:
        text += "the decimal separator " + quoted(f.text) + " holds a control character\n";
        break;
    case Problem::NoPage:
        text += "no page given\n";
        text += HelpHint;
        break;
    case Problem::UnknownPage:
        text += "unknown page " + quoted(f.text) + "; the page is one of 0, 1, 2, 3, 4 (see "
            + std::string(ProgramName) + " --help)\n";
        break;
    case Problem::ListWithColours:
        text += "--list takes only a page, not " + quoted(f.text) + "\n";
        break;
    case Problem::WrongColourCount:
        text += "page " + pageNumber(*f.page) + " (" + std::string(f.page->tabCaption) + ") needs "
            + std::to_string(f.page->bands.size()) + " colours, one per band (" + roleList(*f.page)
            + "); " + std::to_string(f.given) + " given\n";
        break;
    case Problem::BlankColour: {
        const auto names = roleColours(f.page->bands[f.band].role);
        text += bandName(*f.page, f.band) + " is blank; choose one of: " + joined(names) + "\n";
        break;
    }
    case Problem::ColourNotOffered: {
        const auto names = roleColours(f.page->bands[f.band].role);
        text += bandName(*f.page, f.band) + " does not offer " + quoted(f.text);
        if (const auto near = suggestion(names, f.text))
            text += " (did you mean " + quoted(*near) + "?)";
        text += "; accepted colours: " + joined(names) + "\n";
        break;
    }
    }
    return text;
}

std::string helpText()
{
    std::string text
        = "Usage: telvino-cli [--decimal-separator SEP] PAGE COLOUR...\n"
          "       telvino-cli --list PAGE\n"
          "       telvino-cli --help | --version\n"
          "\n"
          "Decodes the colour bands of a resistor or capacitor and prints the results,\n"
          "one per line, as the Telvino window shows them. Give the page index and one\n"
          "colour name per band of that page, in band order.\n"
          "\n"
          "Pages:\n";
    for (const auto& page : PageLayouts)
        text += "  " + pageNumber(page) + "  " + std::string(page.tabCaption) + ": "
            + roleList(page) + "\n";
    text += "\n"
            "Options:\n"
            "  --decimal-separator SEP  write numbers with SEP instead of the locale's\n"
            "                           decimal separator (LC_ALL, LC_NUMERIC, LANG)\n"
            "  --list PAGE              print the colours each band of PAGE accepts\n"
            "  -h, --help               print this help and exit\n"
            "  --version                print the version and exit\n"
            "\n"
            "Colours: ";
    text += joined(ColourNames);
    text += "\n"
            "\n"
            "Example:\n"
            "  telvino-cli 0 Sarı Mor Kırmızı Altın\n"
            "\n"
            "Exit status: 0 on success, 2 on bad arguments, 1 when the output cannot be written.\n";
    return text;
}

std::string listText(const PageLayout& page)
{
    std::string text = "Page " + pageNumber(page) + ", " + std::string(page.tabCaption) + ":\n";
    for (std::size_t band = 0; band < page.bands.size(); ++band)
        text += "  band " + std::to_string(band + 1) + ", "
            + std::string(roleName(page, page.bands[band])) + ": "
            + joined(roleColours(page.bands[band].role)) + "\n";
    return text;
}

std::string versionText()
{
    return std::string(ProgramName) + " " + TELVINO_VERSION + "\n";
}

} // namespace telvino::cli
