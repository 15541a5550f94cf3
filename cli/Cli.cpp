// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include "Json.h"
#include "Limits.h"
#include "Options.h"
#include "Spelling.h"
#include "Texts.h"
#include "Utf8.h"

#include "ColourTables.h"
#include "Encoder.h"
#include "Expected.h"
#include "PrintedCodes.h"
#include "Reading.h"
#include "ValueParser.h"
#include "ValueTexts.h"

#include "CandidateReading.h"
#include "PhotoLoader.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

namespace telvino::cli {
namespace {

using Failures = std::vector<Failure>;

bool isBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

const PageLayout* pageArgument(const Request& request, Failures& failures)
{
    if (request.positionals.empty()) {
        failures.push_back({.problem = Problem::NoPage});
        return nullptr;
    }
    const Positional& pageArg = request.positionals.front();
    const PageLayout* page = readBandKind(pageArg.text);
    if (!page)
        failures.push_back(
            {.problem = Problem::UnknownPage, .argument = pageArg.argument, .text = pageArg.text});
    return page;
}

// What the page's colours say, whatever spelling they were typed in. Every
// band that cannot be read is reported, so that one run shows everything
// there is to correct.
Expected<Reading, Failures> readBandArguments(const Request& request)
{
    Failures failures;
    const PageLayout* page = pageArgument(request, failures);
    if (!page)
        return failures;

    const auto colours = std::span(request.positionals).subspan(1);
    if (colours.size() < page->fewestBands() || colours.size() > page->bands.size())
        return Failures{
            {.problem = Problem::WrongColourCount, .page = page, .given = colours.size()}};

    BandColours bands;
    for (std::size_t band = 0; band < colours.size(); ++band) {
        const std::string_view text = colours[band].text;
        const auto refuse = [&](Problem problem) {
            failures.push_back({.problem = problem,
                .argument = colours[band].argument,
                .text = text,
                .page = page,
                .band = band});
        };
        if (isBlank(text)) {
            refuse(Problem::BlankColour);
            continue;
        }
        const auto colour = readColour(text);
        if (!colour || !entryOf(page->bands[band].role, *colour)) {
            refuse(Problem::ColourNotOffered);
            continue;
        }
        bands.push(*colour);
    }
    if (!failures.empty())
        return failures;
    // Every band holds a colour its table offers, so this always reads.
    return *readBands(*page, bands.view());
}

void appendLines(const std::vector<std::string>& lines, std::string& out)
{
    for (const auto& line : lines) {
        out += line;
        out += '\n';
    }
}

std::optional<Failures> decode(const Request& request, std::string_view separator, std::string& out)
{
    const auto reading = readBandArguments(request);
    if (!reading)
        return reading.error();
    switch (request.action) {
    case Action::Json:
        out += readingJson(*reading, separator);
        out += '\n';
        break;
    case Action::Details:
        appendLines(resultTexts(*reading, separator), out);
        appendLines(readingDetails(*reading, separator), out);
        break;
    default: appendLines(resultTexts(*reading, separator), out); break;
    }
    return std::nullopt;
}

// --encode PAGE VALUE [OTHER...]: the value bands' colours, or with a value
// for each remaining band every band's, so that the output read back as a
// page's colours always gives the value again.
std::optional<Failures> encode(const Request& request, std::string& out)
{
    Failures failures;
    const PageLayout* page = pageArgument(request, failures);
    if (!page)
        return failures;
    if (request.positionals.size() < 2)
        return Failures{{.problem = Problem::NoValue, .page = page}};

    const auto values = std::span(request.positionals).subspan(1);
    const std::size_t others = values.size() - 1;
    if (others != 0 && others != page->bands.size() - valueBandCount(*page))
        return Failures{{.problem = Problem::WrongValueCount, .page = page, .given = others}};

    std::array<std::string_view, MaxBands> texts{};
    for (std::size_t i = 0; i < values.size(); ++i)
        texts[i] = values[i].text;
    const auto colours = encodePageTexts(*page, std::span(texts).first(values.size()));
    if (!colours) {
        const Positional& at = values[std::min(colours.error().argument, values.size() - 1)];
        return Failures{{.problem = Problem::ValueRefused,
            .argument = at.argument,
            .text = at.text,
            .page = page,
            .value = colours.error()}};
    }
    for (const Colour colour : colours->view()) {
        out += colourName(colour);
        out += '\n';
    }
    return std::nullopt;
}

// --code TEXT [MORE...]: every reading of a printed code; the words after
// it belong to the text, so that 104K 2A need not be quoted.
std::optional<Failures> readPrintedCode(
    const Request& request, std::string_view separator, std::string& out)
{
    std::optional<ComponentKind> kind;
    if (request.partKind) {
        // The names --as takes are those of the kinds with printed codes.
        kind = readPartKind(request.partKind->text);
        if (!kind)
            return Failures{{.problem = Problem::UnknownPartKind,
                .argument = request.partKind->argument,
                .text = request.partKind->text}};
    }
    std::string text(request.code->text);
    for (const Positional& more : request.positionals) {
        text += ' ';
        text += more.text;
    }
    const auto readings = readCode(text, kind);
    if (!readings)
        return Failures{{.problem = Problem::CodeRefused,
            .argument = request.code->argument,
            .code = readings.error()}};
    if (request.action == Action::CodeJson) {
        out += codeJson(text, *readings, separator);
        out += '\n';
    } else {
        appendLines(codeReadingLines(*readings, separator), out);
    }
    return std::nullopt;
}

// --codes PAGE VALUE: the printed codes that mean the value on that kind
// of part, as "scheme: code" lines.
std::optional<Failures> printedCodes(const Request& request, std::string& out)
{
    Failures failures;
    const PageLayout* page = pageArgument(request, failures);
    if (!page)
        return failures;
    if (request.positionals.size() != 2)
        return Failures{{.problem = Problem::CodesArguments,
            .page = page,
            .given = request.positionals.size() - 1}};
    const Positional& value = request.positionals[1];
    const auto parsed = parseValue(value.text, page->kind);
    if (!parsed)
        return Failures{{.problem = Problem::ValueRefused,
            .argument = value.argument,
            .text = value.text,
            .page = page,
            .value = PageTextFailure{0, parsed.error()}}};
    const auto codes = codesForValue(*parsed, page->kind);
    if (codes.empty())
        return Failures{{.problem = Problem::NoCodes,
            .argument = value.argument,
            .text = value.text,
            .page = page,
            .amount = *parsed}};
    for (const PrintedCode& code : codes) {
        out += schemeKey(code.scheme);
        out += ": ";
        out += code.text;
        out += '\n';
    }
    return std::nullopt;
}

// What a --photo run ends with: a status, or the problems that make it a
// bad input (or, for a reader that cannot be loaded, a failure).
struct PhotoRun {
    int status = ExitSuccess;
    std::optional<Failures> failures;
};

// A reading allocates and frees buffers of up to some megabytes one after
// another, in a process that ends soon after. Kept in the heap, memory freed
// is used again instead of being handed back and faulted in anew, and the
// heap grown once and advised into 2 MB pages faults once per 2 MB instead of
// once per 4 kB: on a virtual machine each fault can cost tens of
// microseconds, together more than the reading itself. Pages untouched cost
// nothing; what a reading leaves is freed when the process ends.
void prepareHeapForPhoto()
{
    constexpr std::size_t Large = std::size_t(2) << 20, Reserve = std::size_t(64) << 20;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, int(2 * Reserve));
    mallopt(M_TOP_PAD, int(Reserve));
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Through a volatile pointer: a pair of malloc and free may be left out.
    void* volatile grown = std::malloc(Large);
    std::free(grown);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t begin = (before + Large - 1) & ~(Large - 1), end = after & ~(Large - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// --photo FILE: the reader's proposal, one colour name per line in reading
// order (a band in doubt says so after its name); with --json one object,
// the other parts of the photo in it too, with --details the reading's
// meaning after the colours. A decline is no bad input: the photo was read, it only
// shows nothing the reader is sure of, so it has its own status.
PhotoRun readPhoto(const Request& request, std::string_view separator, std::string& out,
    std::string& err, std::string& detail)
{
    if (!request.positionals.empty())
        return {ExitBadInput,
            Failures{{.problem = Problem::PhotoArguments,
                .argument = request.positionals.front().argument,
                .text = request.positionals.front().text}}};
    prepareHeapForPhoto();
    const auto reader = photo::loadReader();
    if (!reader) {
        detail = reader.error().detail;
        return {ExitFailure,
            Failures{{.problem = Problem::NoPhotoReader,
                .load = reader.error().error,
                .detail = detail}}};
    }
    const std::string path(request.photo->text);
    const photo::Outcome outcome = (*reader)->readFile(path.c_str(), {});
    if (!outcome) {
        const photo::Decline& decline = outcome.error();
        if (photo::isBadInput(decline.reason)) {
            detail = decline.detail;
            return {ExitBadInput,
                Failures{{.problem = Problem::PhotoRefused,
                    .argument = request.photo->argument,
                    .text = request.photo->text,
                    .photo = decline.reason,
                    .detail = detail}}};
        }
        if (request.action == Action::PhotoJson) {
            out += photoDeclineJson(decline);
            out += '\n';
        }
        err += describeDecline(request.photo->text, decline.reason);
        return {ExitDeclined, std::nullopt};
    }
    const photo::Proposal& proposal = *outcome;
    switch (request.action) {
    case Action::PhotoJson:
        out += photoJson(proposal);
        out += '\n';
        break;
    default:
        appendLines(photoBandLines(proposal), out);
        // Stdout keeps to the one part's colours; the others are only
        // pointed at, where a script reading the colours does not look.
        if (!proposal.otherParts.empty())
            err += describeOtherParts(request.photo->text, proposal.otherParts.size());
        if (request.action != Action::PhotoDetails)
            break;
        if (const auto reading = photo::readingOf(proposal.reading)) {
            appendLines(resultTexts(*reading, separator), out);
            appendLines(readingDetails(*reading, separator), out);
        }
        break;
    }
    return {};
}

int run(std::span<const std::string_view> args, std::string_view localeSeparator, std::string& out,
    std::string& err)
{
    std::string_view separator = effectiveLocaleSeparator(localeSeparator);
    // Output is only appended once nothing can fail any more.
    const auto fail = [&](const Failures& failures) {
        for (const Failure& failure : failures)
            err += describe(failure, separator);
        return ExitBadInput;
    };

    Request request;
    if (const auto failure = parseArguments(args, request))
        return fail({*failure});
    if (request.separator)
        separator = *request.separator;
    if (request.partKind && request.action != Action::Code && request.action != Action::CodeJson)
        return fail({{.problem = Problem::AsWithoutCode, .argument = request.partKind->argument}});

    std::optional<Failures> failures;
    std::string detail; // what a failure's words point into
    switch (request.action) {
    case Action::Help: out += helpText(); return ExitSuccess;
    case Action::Version: out += versionText(); return ExitSuccess;
    case Action::List: {
        const PageLayout* page = readBandKind(request.listPage->text);
        if (!page)
            return fail({{.problem = Problem::UnknownPage,
                .argument = request.listPage->argument,
                .text = request.listPage->text}});
        if (!request.positionals.empty())
            return fail({{.problem = Problem::ListWithColours,
                .argument = request.positionals.front().argument,
                .text = request.positionals.front().text}});
        out += listText(*page);
        return ExitSuccess;
    }
    case Action::Encode: failures = encode(request, out); break;
    case Action::Code:
    case Action::CodeJson: failures = readPrintedCode(request, separator, out); break;
    case Action::Codes: failures = printedCodes(request, out); break;
    case Action::Photo:
    case Action::PhotoJson:
    case Action::PhotoDetails: {
        const PhotoRun photo = readPhoto(request, separator, out, err, detail);
        if (photo.failures)
            fail(*photo.failures);
        return photo.status;
    }
    case Action::Calculate:
    case Action::Json:
    case Action::Details: failures = decode(request, separator, out); break;
    }
    return failures ? fail(*failures) : ExitSuccess;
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
