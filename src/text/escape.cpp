/*
 * Makes bytes from outside printable and checks or recodes them. A shared validator measures one
 * UTF-8 sequence at a time and rejects overlong forms, surrogates and codes past U+10FFFF.
 * EscapeControlBytes and IsValidUtf8 both walk the text by the lengths it returns.
 * EscapeControlBytes keeps printable ASCII and valid sequences and writes every other byte as \xNN
 * through the hex helpers, which HexOfBytes also uses. Latin1AsUtf8 needs no validation, because
 * every byte maps to exactly one code point below U+0100.
 */
#include "text/escape.h"

#include <cstdint>

namespace lumetra {

namespace {

// The length of the valid UTF-8 sequence at text[i] (overlong forms and surrogates are invalid),
// or 0.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t length = 0;
    uint32_t low = 0;
    uint32_t code = 0;
    // Lead bytes C0 and C1 are left out because they could only start overlong two-byte forms;
    // F5..FF are left out because they would start codes above U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, low = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, low = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, low = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid, so its bytes are escaped one at
    // a time.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Example: E0 80 80 decodes to 0, which is below 0x800 and so overlong; ED A0 80 decodes to
    // 0xD800, a surrogate. Both return 0.
    if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

void AppendHex(std::string& out, uint8_t byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

void AppendEscaped(std::string& out, uint8_t byte) {
    out += "\\x";
    AppendHex(out, byte);
}

}  // namespace

std::string EscapeControlBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += text[i++];
            continue;
        }
        // Bytes below 0x20 and DEL (0x7F) get length 0 here and are escaped; a byte of 0x80 or
        // more is escaped only when no valid sequence starts at it.
        const size_t length = byte >= 0x80 ? Utf8SequenceLength(text, i) : 0;
        // U+0080..U+009F are C2 80..C2 9F: controls a terminal may act on.
        const bool c1Control = length == 2 && byte == 0xC2 && static_cast<uint8_t>(text[i + 1]) < 0xA0;
        if (length == 0 || c1Control) {
            // A C1 control is escaped as both of its bytes, so C2 85 becomes \xc2\x85 and no half
            // of it stays raw.
            for (size_t k = 0; k < (c1Control ? 2 : 1); ++k) AppendEscaped(out, static_cast<uint8_t>(text[i + k]));
            i += c1Control ? 2 : 1;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        if (static_cast<uint8_t>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string Latin1AsUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // Example: 0xE9 gives 0xC0|3 = C3 and 0x80|0x29 = A9, the UTF-8 for U+00E9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

std::string HexOfBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) AppendHex(out, static_cast<uint8_t>(c));
    return out;
}

}  // namespace lumetra
