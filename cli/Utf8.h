// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace telvino::cli {

// Strict UTF-8: overlong forms, surrogates, code points past U+10FFFF,
// stray continuation bytes and cut-off sequences are all rejected.
bool isValidUtf8(std::string_view text);

// True when the text holds a character that would move the cursor, break a
// line or turn the writing direction if printed to a terminal.
bool hasControlCharacters(std::string_view text);

// The text in double quotes, safe to print: bytes that are not valid UTF-8
// become \xNN, control and direction characters \xNN or \u{NNNN}, and the
// quote and backslash are escaped, so the message shows exactly what was
// given without ever writing it raw.
std::string quoted(std::string_view text);

} // namespace telvino::cli
