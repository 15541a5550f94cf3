// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translation.h"

#include <libintl.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <vector>

#ifndef TELVINO_RELATIVE_LOCALEDIR
#define TELVINO_RELATIVE_LOCALEDIR "../share/locale"
#endif
#ifndef TELVINO_FULL_LOCALEDIR
#define TELVINO_FULL_LOCALEDIR "/usr/share/locale"
#endif

namespace telvino::cli {

const char* translated(const char* msgid)
{
    return dgettext(TextDomain, msgid);
}

std::string messageLanguage()
{
    // The empty msgid is the catalogue's header; without a catalogue it
    // comes back as itself.
    static constexpr char HeaderMsgid[] = "";
    const std::string_view header = dgettext(TextDomain, HeaderMsgid);
    constexpr std::string_view Field = "Language: ";
    std::size_t at = header.find(Field);
    while (at != std::string_view::npos && at != 0 && header[at - 1] != '\n')
        at = header.find(Field, at + 1);
    if (at == std::string_view::npos)
        return {};
    const std::string_view rest = header.substr(at + Field.size());
    return std::string(rest.substr(0, rest.find('\n')));
}

std::string formatted(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    const std::vector<std::string_view> values(args);
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        std::size_t number = 0;
        while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9')
            number = number * 10 + static_cast<std::size_t>(pattern[end++] - '0');
        const bool numbered = number > 0 && end < pattern.size() && pattern[end] == '$';
        end = numbered ? end + 1 : i + 1;
        if (end < pattern.size() && pattern[end] == 's') {
            const std::size_t index = numbered ? number - 1 : next++;
            if (index < values.size())
                out += values[index];
            i = end;
        } else {
            out += pattern[i]; // not a directive of ours: kept as written
        }
    }
    return out;
}

std::string catalogueDirectory(std::string_view executable)
{
    const auto slash = executable.rfind('/');
    if (executable.empty() || executable.front() != '/' || slash == std::string_view::npos)
        return TELVINO_FULL_LOCALEDIR;
    std::string directory(executable.substr(0, slash + 1));
    directory += TELVINO_RELATIVE_LOCALEDIR;
    return directory;
}

void setUpTranslations()
{
    // In the C locale gettext answers with the English originals and never
    // opens a catalogue, so there is nothing to bind; the same when the
    // locale asked for is not installed.
    const char* locale = std::setlocale(LC_MESSAGES, "");
    if (!locale || std::string_view(locale) == "C" || std::string_view(locale) == "POSIX")
        return;
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    const std::string_view executable
        = length > 0 ? std::string_view(path.data(), static_cast<std::size_t>(length)) : "";
    bindtextdomain(TextDomain, catalogueDirectory(executable).c_str());
    // The colour names and results are UTF-8 whatever the locale's
    // character set, and so are the messages around them.
    bind_textdomain_codeset(TextDomain, "UTF-8");
}

} // namespace telvino::cli
