// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include "Utf8.h"

#include "CalcState.h"
#include "ColourTables.h"
#include "Decoder.h"
#include "PageLayouts.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <vector>

#ifndef TELVINO_VERSION
#define TELVINO_VERSION "unknown"
#endif

namespace telvino::cli {
namespace {

constexpr std::string_view ProgramName = "telvino-cli";
constexpr std::string_view HelpHint = "Try 'telvino-cli --help' for more information.\n";

enum class Problem {
    ArgumentTooLong,
    ArgumentNotUtf8,
    UnknownOption,
    MissingValue,
    RepeatedOption,
    SeparatorEmpty,
    SeparatorTooLong,
    SeparatorControl,
    NoPage,
    UnknownPage,
    ListWithColours,
    WrongColourCount,
    BlankColour,
    ColourNotOffered,
};

struct Failure {
    Problem problem;
    std::size_t argument = 0; // 1-based position on the command line
    std::string_view text{};  // the argument, option or value at fault
    const PageLayout* page = nullptr;
    std::size_t band = 0;  // 0-based
    std::size_t given = 0; // number of colours given
};

enum class Action { Calculate, List, Help, Version };

struct Positional {
    std::size_t argument;
    std::string_view text;
};

struct Request {
    Action action = Action::Calculate;
    std::optional<std::string_view> separator;
    std::optional<Positional> listPage;
    std::vector<Positional> positionals;
};

enum class OptionId { Help, Version, List, DecimalSeparator };

struct OptionInfo {
    std::string_view longName;
    std::string_view shortName;
    OptionId id;
    bool takesValue;
};

constexpr OptionInfo Options[] = {
    {"--help", "-h", OptionId::Help, false},
    {"--version", "", OptionId::Version, false},
    {"--list", "", OptionId::List, true},
    {"--decimal-separator", "", OptionId::DecimalSeparator, true},
};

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

bool isOption(std::string_view arg)
{
    // "-1" is a (wrong) page, not an option; "-" alone is not an option either.
    return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9');
}

std::optional<Failure> checkArguments(std::span<const std::string_view> args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].size() > MaxArgumentBytes)
            return Failure{.problem = Problem::ArgumentTooLong, .argument = i + 1, .text = args[i]};
        if (!isValidUtf8(args[i]))
            return Failure{.problem = Problem::ArgumentNotUtf8, .argument = i + 1, .text = args[i]};
    }
    return std::nullopt;
}

std::optional<Failure> parse(std::span<const std::string_view> args, Request& request)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || !isOption(arg)) {
            request.positionals.push_back({i + 1, arg});
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }

        const auto equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);
        const auto option
            = std::find_if(std::begin(Options), std::end(Options), [&](const OptionInfo& o) {
                  return name == o.longName || (!o.shortName.empty() && name == o.shortName);
              });
        if (option == std::end(Options)
            || (!option->takesValue && equals != std::string_view::npos))
            return Failure{.problem = Problem::UnknownOption, .argument = i + 1, .text = arg};

        std::optional<Positional> value;
        if (equals != std::string_view::npos) {
            value = Positional{i + 1, arg.substr(equals + 1)};
        } else if (option->takesValue) {
            if (i + 1 >= args.size())
                return Failure{
                    .problem = Problem::MissingValue, .argument = i + 1, .text = option->longName};
            ++i;
            value = Positional{i + 1, args[i]};
        }

        switch (option->id) {
        case OptionId::Help: request.action = Action::Help; return std::nullopt;
        case OptionId::Version: request.action = Action::Version; return std::nullopt;
        case OptionId::List:
            if (request.listPage)
                return Failure{.problem = Problem::RepeatedOption,
                    .argument = i + 1,
                    .text = option->longName};
            request.listPage = value;
            request.action = Action::List;
            break;
        case OptionId::DecimalSeparator: {
            if (request.separator)
                return Failure{.problem = Problem::RepeatedOption,
                    .argument = i + 1,
                    .text = option->longName};
            const std::string_view sep = value->text;
            if (sep.empty())
                return Failure{.problem = Problem::SeparatorEmpty, .argument = value->argument};
            if (sep.size() > MaxSeparatorBytes)
                return Failure{
                    .problem = Problem::SeparatorTooLong, .argument = value->argument, .text = sep};
            // A line break or terminal control inside every number would
            // garble the one-result-per-line output.
            if (hasControlCharacters(sep))
                return Failure{
                    .problem = Problem::SeparatorControl, .argument = value->argument, .text = sep};
            request.separator = sep;
            break;
        }
        }
    }
    return std::nullopt;
}

// Pages are named by their one-digit index only: "+1", " 1", "01" or "1.0"
// are refused rather than guessed at.
const PageLayout* parsePage(std::string_view text)
{
    if (text.size() != 1 || text[0] < '0' || text[0] > '9')
        return nullptr;
    return findPage(text[0] - '0');
}

bool isBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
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

std::optional<Failure> calculateText(
    const Request& request, std::string_view separator, std::string& out)
{
    if (request.positionals.empty())
        return Failure{.problem = Problem::NoPage};
    const Positional& pageArg = request.positionals.front();
    const PageLayout* page = parsePage(pageArg.text);
    if (!page)
        return Failure{
            .problem = Problem::UnknownPage, .argument = pageArg.argument, .text = pageArg.text};

    const auto colours = std::span(request.positionals).subspan(1);
    if (colours.size() != page->bands.size())
        return Failure{.problem = Problem::WrongColourCount, .page = page, .given = colours.size()};

    std::array<int, MaxBands> indices{};
    for (std::size_t band = 0; band < colours.size(); ++band) {
        const auto [argument, text] = colours[band];
        if (isBlank(text))
            return Failure{.problem = Problem::BlankColour,
                .argument = argument,
                .text = text,
                .page = page,
                .band = band};
        const auto names = roleColours(page->bands[band].role);
        const auto it = std::find(names.begin(), names.end(), text);
        if (it == names.end())
            return Failure{.problem = Problem::ColourNotOffered,
                .argument = argument,
                .text = text,
                .page = page,
                .band = band};
        indices[band] = static_cast<int>(it - names.begin()) + 1; // entry 0 is the blank one
    }

    SelectionView view;
    view.selectIndices(page->index, std::span(indices).first(colours.size()));
    CalcState state;
    switch (calculate(view, state, separator)) {
    case CalcOutcome::Calculated: break;
    case CalcOutcome::NoPage:
        return Failure{
            .problem = Problem::UnknownPage, .argument = pageArg.argument, .text = pageArg.text};
    case CalcOutcome::BlankBand: return Failure{.problem = Problem::BlankColour, .page = page};
    }
    for (std::size_t i = 0; i < page->results.size(); ++i) {
        out += view.captions[i];
        out += '\n';
    }
    return std::nullopt;
}

int run(std::span<const std::string_view> args, std::string_view localeSeparator, std::string& out,
    std::string& err)
{
    // Output is only appended once nothing can fail any more.
    const auto fail = [&](const Failure& failure) {
        err += describe(failure);
        return ExitBadInput;
    };

    if (const auto failure = checkArguments(args))
        return fail(*failure);
    Request request;
    if (const auto failure = parse(args, request))
        return fail(*failure);

    switch (request.action) {
    case Action::Help: out += helpText(); return ExitSuccess;
    case Action::Version:
        out += std::string(ProgramName) + " " + TELVINO_VERSION + "\n";
        return ExitSuccess;
    case Action::List: {
        const PageLayout* page = parsePage(request.listPage->text);
        if (!page)
            return fail({.problem = Problem::UnknownPage,
                .argument = request.listPage->argument,
                .text = request.listPage->text});
        if (!request.positionals.empty())
            return fail({.problem = Problem::ListWithColours,
                .argument = request.positionals.front().argument,
                .text = request.positionals.front().text});
        out += listText(*page);
        return ExitSuccess;
    }
    case Action::Calculate: break;
    }

    const std::string_view separator
        = request.separator ? *request.separator : effectiveLocaleSeparator(localeSeparator);
    if (const auto failure = calculateText(request, separator, out))
        return fail(*failure);
    return ExitSuccess;
}

} // namespace

std::string_view effectiveLocaleSeparator(std::string_view localeSeparator)
{
    const bool usable = !localeSeparator.empty() && localeSeparator.size() <= MaxSeparatorBytes
        && isValidUtf8(localeSeparator) && !hasControlCharacters(localeSeparator);
    return usable ? localeSeparator : std::string_view(".");
}

int runCli(std::span<const std::string_view> args, std::string_view localeSeparator,
    std::string& out, std::string& err)
{
    const std::size_t outSize = out.size();
    try {
        return run(args, localeSeparator, out, err);
    } catch (const std::exception& e) {
        out.resize(outSize);
        err += std::string(ProgramName) + ": " + e.what() + "\n";
    } catch (...) {
        out.resize(outSize);
        err += std::string(ProgramName) + ": unexpected failure\n";
    }
    return ExitFailure;
}

} // namespace telvino::cli
