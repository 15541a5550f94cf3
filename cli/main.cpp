// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"
#include "Translation.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// LC_ALL, then LC_NUMERIC, then LANG, as the C runtime resolves them; a
// locale that is not installed leaves the C locale and so ".".
std::string_view localeDecimalSeparator()
{
    if (!std::setlocale(LC_NUMERIC, ""))
        return ".";
    const std::lconv* conventions = std::localeconv();
    if (!conventions || !conventions->decimal_point || !*conventions->decimal_point)
        return ".";
    return conventions->decimal_point;
}

bool writeAll(std::FILE* stream, const std::string& text)
{
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream) != text.size())
        return false;
    return std::fflush(stream) == 0 && !std::ferror(stream);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    telvino::cli::setUpTranslations();
    std::string out;
    std::string err;
    int status = telvino::cli::runCli(args, localeDecimalSeparator(), out, err);

    // A result that never reached its reader must not look like success,
    // e.g. when standard output is a full disk or a closed pipe.
    if (!writeAll(stdout, out)) {
        err += "telvino-cli: cannot write the output: ";
        err += std::strerror(errno);
        err += '\n';
        status = telvino::cli::ExitFailure;
    }
    writeAll(stderr, err);
    return status;
}
