// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace telvino::cli {

// The gettext domain of the command line's own texts: its help, lists and
// messages. The result texts, colour names and reading details are the
// window's and stay Turkish in every locale, so they never pass through it.
inline constexpr char TextDomain[] = "telvino-cli";

// The catalogue's translation of `msgid`, or `msgid` itself. Without a
// locale (tests, the fuzzer) that is always the English original.
const char* translated(const char* msgid);

// The language of the catalogue the messages come from, as its header
// names it ("tr"); empty while they are the English originals. The
// sentences about bands and values are the core's own in Turkish, so in
// that language they are taken from there rather than from the catalogue.
std::string messageLanguage();

// Marks a text for the catalogue where it is only looked up later, from a
// table; xgettext finds it by this name.
constexpr const char* marked(const char* msgid)
{
    return msgid;
}

// `pattern` with its printf-style directives filled in: "%s" takes the
// next argument, "%2$s" the second, "%%" is a percent sign. Translations
// may put the arguments in another order with the numbered form; msgfmt
// --check holds them to the original's directives. Done here rather than by
// snprintf because arguments may hold NUL bytes and are views, not C strings.
std::string formatted(std::string_view pattern, std::initializer_list<std::string_view> args);

// Where the catalogues are for the program at `executable`: the installed
// prefix's share/locale, found the same way from bin/ as from the build
// tree's cli/ (the build writes its .mo files there), so an install into
// any prefix and an uninstalled build both find their own.
std::string catalogueDirectory(std::string_view executable);

// For main() only: messages in the language LC_ALL, LC_MESSAGES, LANG (and
// LANGUAGE) ask for, when a catalogue for it is installed, and always
// written in UTF-8 like the rest of the output.
void setUpTranslations();

} // namespace telvino::cli
