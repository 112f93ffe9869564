// Texts from outside (file names, words read from a file) made safe to print on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace lumetra {

// The text with every control character (C0, DEL and the C1 range U+0080..U+009F) and every byte
// that is not part of a valid UTF-8 sequence written as \xNN; everything else, including a
// backslash, is kept. A terminal shown the result cannot be made to run an escape sequence.
std::string EscapeControlBytes(std::string_view text);

}  // namespace lumetra
