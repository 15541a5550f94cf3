// SPDX-License-Identifier: GPL-3.0-or-later
#include "Options.h"

#include "Limits.h"
#include "Utf8.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <string>

namespace telvino::cli {
namespace {

enum OptionId : int {
    Help = 'h',
    List = 'l',
    Version = 0x100,
    DecimalSeparator,
    Json,
    Details,
    Encode,
    Code,
    Codes,
    As,
    Photo,
};

struct OptionSpec {
    std::string_view flag; // as typed, and as messages name it
    int argument;          // no_argument or required_argument
    int id;
};

constexpr OptionSpec Options[] = {
    {"--help", no_argument, Help},
    {"--version", no_argument, Version},
    {"--list", required_argument, List},
    {"--decimal-separator", required_argument, DecimalSeparator},
    {"--json", no_argument, Json},
    {"--details", no_argument, Details},
    {"--encode", no_argument, Encode},
    {"--code", required_argument, Code},
    {"--codes", no_argument, Codes},
    {"--as", required_argument, As},
    {"--photo", required_argument, Photo},
};

// getopt's table, from the same rows: the names without their dashes.
constexpr auto LongOptions = [] {
    std::array<option, std::size(Options) + 1> table{};
    for (std::size_t i = 0; i < std::size(Options); ++i)
        table[i] = {Options[i].flag.data() + 2, Options[i].argument, nullptr, Options[i].id};
    return table; // ends with an all-zero row
}();

// ":" first: a missing value comes back as ':' rather than as a message
// printed by getopt. "-" before it: every argument comes back in
// command-line order, positionals as 1, so that the first problem met is
// the one reported and the page stays before its colours.
constexpr char ShortOptions[] = "-:hl:";

std::string_view flagOf(int id)
{
    for (const OptionSpec& o : Options)
        if (o.id == id)
            return o.flag;
    return {};
}

Action actionOf(int id)
{
    switch (id) {
    case Json: return Action::Json;
    case Details: return Action::Details;
    case Encode: return Action::Encode;
    case List: return Action::List;
    case Code: return Action::Code;
    case Codes: return Action::Codes;
    case Photo: return Action::Photo;
    default: return Action::Calculate;
    }
}

// The options that chose what to do, in the order given.
struct Chosen {
    int first = 0;
    int second = 0;
};

// What two options that go together ask for, in either order: --json with
// --code, --json or --details with --photo.
std::optional<Action> pairedAction(int a, int b)
{
    const auto is = [&](int x, int y) { return (a == x && b == y) || (a == y && b == x); };
    if (is(Json, Code))
        return Action::CodeJson;
    if (is(Json, Photo))
        return Action::PhotoJson;
    if (is(Details, Photo))
        return Action::PhotoDetails;
    return std::nullopt;
}

// The options that choose what to do exclude each other, but for the pairs
// above.
std::optional<Failure> chooseAction(Request& request, int id, Chosen& chosen)
{
    if (chosen.first == id || chosen.second == id)
        return Failure{.problem = Problem::RepeatedOption, .text = flagOf(id)};
    const auto paired
        = chosen.first != 0 && chosen.second == 0 ? pairedAction(chosen.first, id) : std::nullopt;
    if (chosen.first != 0 && !paired)
        return Failure{.problem = Problem::ConflictingOptions,
            .text = flagOf(chosen.first),
            .other = flagOf(id)};
    if (chosen.first == 0) {
        chosen.first = id;
        request.action = actionOf(id);
    } else {
        chosen.second = id;
        request.action = *paired;
    }
    return std::nullopt;
}

// getopt_long reads a C argv, which it is free to permute. It is given
// NUL-terminated copies of the arguments, and what it hands back (an
// argument, or a value inside one) is traced to the same place in the
// original, so that texts are never cut short and keep every byte.
class ArgvCopy {
public:
    explicit ArgvCopy(std::span<const std::string_view> args)
        : m_args(args)
    {
        m_storage.reserve(args.size() + 1);
        m_storage.emplace_back("telvino-cli");
        for (const std::string_view arg : args) {
            m_storage.emplace_back(arg);
            // A negative number is a (wrong) page or colour, not a cluster
            // of short options: its copy does not start with '-'.
            if (arg.size() > 1 && arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9')
                m_storage.back()[0] = '#';
        }
        for (std::string& copy : m_storage)
            m_argv.push_back(copy.data());
        m_argv.push_back(nullptr);
    }

    int argc() const { return static_cast<int>(m_storage.size()); }
    char** argv() { return m_argv.data(); }

    // The argument (1-based) that `text` points into.
    std::size_t argumentOf(const char* text) const
    {
        for (std::size_t i = 1; i < m_storage.size(); ++i) {
            const char* begin = m_storage[i].data();
            if (text >= begin && text <= begin + m_storage[i].size())
                return i;
        }
        return 0;
    }

    // The original text from `text` on; empty if it points nowhere known.
    std::string_view original(const char* text) const
    {
        const std::size_t argument = argumentOf(text);
        if (argument == 0)
            return {};
        const auto offset = static_cast<std::size_t>(text - m_storage[argument].data());
        return m_args[argument - 1].substr(offset);
    }

    std::string_view argument(int index) const
    {
        return index >= 1 && static_cast<std::size_t>(index) < m_storage.size()
            ? m_args[static_cast<std::size_t>(index) - 1]
            : std::string_view();
    }

private:
    std::span<const std::string_view> m_args;
    std::vector<std::string> m_storage;
    std::vector<char*> m_argv;
};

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

std::optional<Failure> checkSeparator(std::string_view separator, std::size_t argument)
{
    if (separator.empty())
        return Failure{.problem = Problem::SeparatorEmpty, .argument = argument};
    if (separator.size() > MaxSeparatorBytes)
        return Failure{
            .problem = Problem::SeparatorTooLong, .argument = argument, .text = separator};
    // A line break or terminal control inside every number would garble
    // the one-result-per-line output.
    if (hasControlCharacters(separator))
        return Failure{
            .problem = Problem::SeparatorControl, .argument = argument, .text = separator};
    return std::nullopt;
}

} // namespace

std::optional<Failure> parseArguments(std::span<const std::string_view> args, Request& request)
{
    if (const auto failure = checkArguments(args))
        return failure;

    ArgvCopy copy(args);
    Chosen chosen; // the options that set the action
    opterr = 0;
    optind = 0; // start afresh: getopt keeps its place between calls otherwise
    for (;;) {
        const int before = std::max(optind, 1);
        const int id
            = getopt_long(copy.argc(), copy.argv(), ShortOptions, LongOptions.data(), nullptr);
        if (id == -1)
            break;
        const std::string_view value = optarg ? copy.original(optarg) : std::string_view();
        const std::size_t valueArgument = optarg ? copy.argumentOf(optarg) : 0;
        switch (id) {
        case 1: request.positionals.push_back({valueArgument, value}); break;
        case Help: request.action = Action::Help; return std::nullopt;
        case Version: request.action = Action::Version; return std::nullopt;
        case List:
            if (const auto failure = chooseAction(request, id, chosen))
                return failure;
            request.listPage = Positional{valueArgument, value};
            break;
        case Code:
            if (const auto failure = chooseAction(request, id, chosen))
                return failure;
            request.code = Positional{valueArgument, value};
            break;
        case Photo:
            if (const auto failure = chooseAction(request, id, chosen))
                return failure;
            request.photo = Positional{valueArgument, value};
            break;
        case Json:
        case Details:
        case Encode:
        case Codes:
            if (const auto failure = chooseAction(request, id, chosen))
                return failure;
            break;
        case As:
            if (request.partKind)
                return Failure{.problem = Problem::RepeatedOption, .text = flagOf(As)};
            request.partKind = Positional{valueArgument, value};
            break;
        case DecimalSeparator:
            if (request.separator)
                return Failure{
                    .problem = Problem::RepeatedOption, .text = flagOf(DecimalSeparator)};
            if (const auto failure = checkSeparator(value, valueArgument))
                return failure;
            request.separator = value;
            break;
        case ':': return Failure{.problem = Problem::MissingValue, .text = flagOf(optopt)};
        default: {
            // The argument at fault: getopt has moved past it unless it
            // stopped inside a cluster of short options.
            const int index = optind > before ? optind - 1 : optind;
            return Failure{.problem = Problem::UnknownOption,
                .argument = static_cast<std::size_t>(index),
                .text = copy.argument(index)};
        }
        }
    }
    for (int index = optind; index < copy.argc(); ++index)
        request.positionals.push_back({static_cast<std::size_t>(index), copy.argument(index)});
    return std::nullopt;
}

} // namespace telvino::cli
