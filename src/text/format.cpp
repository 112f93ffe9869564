/*
 * Formats text for output. FormatText measures the result with a first vsnprintf, sizes the string
 * exactly, then prints into it. CsvField quotes cells, and KeepCNumberFormatting resets
 * LC_NUMERIC.
 */
#include "text/format.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>

namespace lumetra {

std::string CsvField(const std::string& cell) {
    if (cell.find_first_of(",\"\n") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (const char ch : cell) {
        if (ch == '"') quoted += '"';
        quoted += ch;
    }
    return quoted + '"';
}

std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // vsnprintf consumes a va_list, so the second, writing pass needs this copy.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, copy);
    va_end(copy);
    return text;
}

void KeepCNumberFormatting() {
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace lumetra
