// Texts from outside (file names, words read from a file) made safe to print on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace lumetra {

// The text with every control character (C0, DEL and the C1 range U+0080..U+009F) and every byte
// that is not part of a valid UTF-8 sequence written as \xNN; everything else, including a
// backslash, is kept. A terminal shown the result cannot be made to run an escape sequence.
std::string EscapeControlBytes(std::string_view text);

// True when text is valid UTF-8 (no overlong form, surrogate or code beyond U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Every byte as the character of the same number (the Latin-1 reading), in UTF-8: a text that
// keeps bytes which are not UTF-8, each recoverable as its character's number.
std::string Latin1AsUtf8(std::string_view bytes);

// The bytes in lower-case hexadecimal, two digits each.
std::string HexOfBytes(std::string_view bytes);

}  // namespace lumetra
