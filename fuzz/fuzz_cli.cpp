// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the command line arbitrary arguments. The input is split at NUL
// bytes, as a shell's argv would be: the first piece is the locale's decimal
// separator, the rest are the arguments. Besides printable, deterministic
// output and nothing on stdout on error, a JSON answer (of colours or of a
// printed code) must parse and the colours --encode prints must decode.
#include "FuzzCheck.h"

#include "Cli.h"
#include "Options.h"
#include "Spelling.h"
#include "Utf8.h"

#include "Encoder.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace telvino::cli;

namespace {

constexpr std::size_t MaxArguments = 64;

// Every line must be printable: valid UTF-8, no control or direction
// characters apart from the line breaks themselves.
void checkPrintable(std::string_view text)
{
    FUZZ_CHECK(isValidUtf8(text));
    FUZZ_CHECK(text.empty() || text.back() == '\n');
    while (!text.empty()) {
        const auto end = text.find('\n');
        FUZZ_CHECK(!hasControlCharacters(text.substr(0, end)));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// What a successful run printed must be usable as what it claims to be:
// --json output parses as one object, --encode output read back as the
// page's colours decodes.
void checkOutputIsUsable(std::span<const std::string_view> args, const std::string& out)
{
    Request request;
    FUZZ_CHECK(!parseArguments(args, request));
    if (request.action == Action::PhotoJson) {
        const auto json = nlohmann::json::parse(out, nullptr, false);
        FUZZ_CHECK(!json.is_discarded() && json.is_object() && json["bands"].is_array());
    }
    if (request.action == Action::Json || request.action == Action::CodeJson) {
        const auto json = nlohmann::json::parse(out, nullptr, false);
        FUZZ_CHECK(!json.is_discarded() && json.is_object());
        if (request.action == Action::Json)
            FUZZ_CHECK(json.contains("kind") && json.contains("results") && json.contains("value"));
        else
            FUZZ_CHECK(json.contains("code") && !json["readings"].empty());
    }
    if (request.action != Action::Encode)
        return;
    FUZZ_CHECK(!request.positionals.empty());
    const telvino::PageLayout* page = readBandKind(request.positionals.front().text);
    FUZZ_CHECK(page);
    const auto colours = linesOf(out);
    FUZZ_CHECK(
        colours.size() == page->bands.size() || colours.size() == telvino::valueBandCount(*page));
    if (colours.size() != page->bands.size())
        return;
    std::vector<std::string_view> decode{request.positionals.front().text};
    decode.insert(decode.end(), colours.begin(), colours.end());
    std::string decoded;
    std::string err;
    FUZZ_CHECK(runCli(decode, ".", decoded, err) == ExitSuccess);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0; pieces.size() <= MaxArguments;) {
        const auto end = input.find('\0', start);
        pieces.push_back(input.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    const std::string_view localeSeparator = pieces.front();
    const std::span<const std::string_view> args = std::span(pieces).subspan(1);

    std::string out;
    std::string err;
    const int status = runCli(args, localeSeparator, out, err);

    // A photo may also be declined (3), or the reader's module be missing
    // beside the fuzzer (1); both say so on stderr.
    Request request;
    const bool photo = !parseArguments(args, request)
        && (request.action == Action::Photo || request.action == Action::PhotoJson
            || request.action == Action::PhotoDetails);
    FUZZ_CHECK(status == ExitSuccess || status == ExitBadInput
        || (photo && (status == ExitDeclined || status == ExitFailure)));
    if (status == ExitBadInput || status == ExitFailure) {
        FUZZ_CHECK(out.empty());
        FUZZ_CHECK(err.starts_with("telvino-cli: "));
    } else if (status == ExitDeclined) {
        FUZZ_CHECK(err.starts_with("telvino-cli: "));
        FUZZ_CHECK(out.empty() == (request.action != Action::PhotoJson));
    } else {
        FUZZ_CHECK(err.empty());
        FUZZ_CHECK(!out.empty());
    }
    checkPrintable(out);
    checkPrintable(err);
    if (status == ExitSuccess)
        checkOutputIsUsable(args, out);

    // Nothing is remembered from one run to the next.
    std::string out2;
    std::string err2;
    FUZZ_CHECK(runCli(args, localeSeparator, out2, err2) == status);
    FUZZ_CHECK(out2 == out && err2 == err);
    return 0;
}
