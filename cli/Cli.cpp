// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include "Options.h"
#include "Texts.h"
#include "Utf8.h"

#include "CalcState.h"
#include "ColourTables.h"
#include "Decoder.h"

#include <algorithm>
#include <array>
#include <exception>

namespace telvino::cli {
namespace {

bool isBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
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

    Request request;
    if (const auto failure = parseArguments(args, request))
        return fail(*failure);

    switch (request.action) {
    case Action::Help: out += helpText(); return ExitSuccess;
    case Action::Version: out += versionText(); return ExitSuccess;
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
