// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8.h"

#include <cstdint>
#include <optional>

namespace telvino::cli {
namespace {

// Reads UTF-8 one character at a time, to validate a text, look for control characters in it or
// write it escaped in quotes. The three public functions share one loop: decodeOne reads the front
// of the view, then the caller removes the decoded length. Where decoding fails, validation stops,
// while the other two step over one byte and go on. decodeOne reads the first byte unchecked, so
// the view must not be empty; each loop tests that first.
struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

// Decodes the character at the start of `text`, or nullopt when the bytes
// there are not a well-formed UTF-8 sequence.
std::optional<Decoded> decodeOne(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return Decoded{lead, 1};

    std::size_t length = 0;
    char32_t codePoint = 0;
    // Only the second byte's range depends on the lead; narrowing it there refuses overlong forms,
    // surrogates and values past U+10FFFF without checking the finished code point.
    unsigned char low = 0x80; // allowed range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // overlong below U+0800
        if (lead == 0xED)
            high = 0x9F; // surrogates U+D800..U+DFFF
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90; // overlong below U+10000
        if (lead == 0xF4)
            high = 0x8F; // past U+10FFFF
    } else {
        return std::nullopt; // continuation byte, C0/C1 overlong lead, F5..FF
    }

    // Must come before the loop, which reads up to byte length - 1 without a bounds check.
    if (text.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(i);
        const unsigned char min = i == 1 ? low : 0x80;
        const unsigned char max = i == 1 ? high : 0xBF;
        if (next < min || next > max)
            return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return Decoded{codePoint, length};
}

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F)      // C0, DEL, C1
        || c == 0x2028 || c == 0x2029                // line and paragraph separators
        || c == 0x200E || c == 0x200F || c == 0x061C // direction marks
        || (c >= 0x202A && c <= 0x202E)              // embeddings and overrides
        || (c >= 0x2066 && c <= 0x2069);             // isolates
}

void appendHex(std::string& out, std::uint32_t value, int digits)
{
    constexpr char Hex[] = "0123456789ABCDEF";
    // Highest digit first: four digits shift by 12, 8, 4 and 0. Digits of the value above that
    // count would be dropped.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += Hex[(value >> shift) & 0xF];
}

} // namespace

bool isValidUtf8(std::string_view text)
{
    while (!text.empty()) {
        const auto decoded = decodeOne(text);
        if (!decoded)
            return false;
        text.remove_prefix(decoded->length);
    }
    return true;
}

bool hasControlCharacters(std::string_view text)
{
    while (!text.empty()) {
        const auto decoded = decodeOne(text);
        if (!decoded) {
            // Skipping just one byte lets a control character right after a malformed one still be
            // found.
            text.remove_prefix(1);
            continue;
        }
        if (isControl(decoded->codePoint))
            return true;
        text.remove_prefix(decoded->length);
    }
    return false;
}

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    while (!text.empty()) {
        const auto decoded = decodeOne(text);
        if (!decoded) {
            out += "\\x";
            appendHex(out, static_cast<unsigned char>(text[0]), 2);
            text.remove_prefix(1);
            continue;
        }
        const char32_t c = decoded->codePoint;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x80 && isControl(c)) {
            out += "\\x";
            appendHex(out, c, 2);
        } else if (isControl(c)) {
            // Four digits are enough, since the highest code point isControl accepts is U+2069.
            out += "\\u{";
            appendHex(out, c, 4);
            out += '}';
        } else {
            out.append(text.substr(0, decoded->length));
        }
        text.remove_prefix(decoded->length);
    }
    out += '"';
    return out;
}

} // namespace telvino::cli
