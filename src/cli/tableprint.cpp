/*
 * Counts the terminal columns of a UTF-8 text by decoding each code point from its lead byte and
 * its continuation bytes. Code points in the East Asian wide ranges take two columns and all
 * others take one.
 */
#include "cli/tableprint.h"

namespace lumetra::cli {

size_t DisplayWidth(const std::string& text) {
    size_t width = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The lead byte keeps only its payload bits. For example, "é" is 0xC3 0xA9: the length is
        // 2, the lead gives 0xC3 & 0x1F = 0x03, and (0x03 << 6) | 0x29 = 0xE9, so it takes one
        // column.
        char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
        const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                          (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                          (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
                          (code >= 0xFFE0 && code <= 0xFFE6);
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

}  // namespace lumetra::cli
