// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line prints for each of many argument vectors, run in
// this process: one vector per line of standard input, its fields separated
// by tabs, the first field the language ("C" or "tr"). For each it prints
// "== STATUS", standard output, "-- err" and standard error. Built by
// scripts/compare-cli.py against two build trees' libraries, so that two
// builds can be compared on hundreds of thousands of inputs in seconds.
//   cli-outputs LOCALE_DIR < cases
#include "Cli.h"
#include "Translation.h"

#include <libintl.h>

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: cli-outputs LOCALE_DIR < cases\n";
        return 2;
    }
    std::string line;
    std::string language;
    while (std::getline(std::cin, line)) {
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const auto tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        if (fields.front() != language) {
            language = fields.front();
            if (language == "tr") {
                std::setlocale(LC_MESSAGES, "tr_TR.UTF-8");
                bindtextdomain(telvino::cli::TextDomain, argv[1]);
                bind_textdomain_codeset(telvino::cli::TextDomain, "UTF-8");
            } else {
                std::setlocale(LC_MESSAGES, "C");
            }
        }
        const std::vector<std::string_view> args(fields.begin() + 1, fields.end());
        std::string out;
        std::string err;
        const int status = telvino::cli::runCli(args, ".", out, err);
        std::cout << "== " << status << '\n' << out << "-- err\n" << err;
    }
    return 0;
}
