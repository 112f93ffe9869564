// printf-style formatting into a std::string, for the texts whose formats are fixed ("%.3f dB").
#pragma once

#include <string>

namespace lumetra {

[[gnu::format(printf, 1, 2)]] std::string FormatText(const char* format, ...);

// A cell of a comma-separated line: quoted, with its quotes doubled, when it holds a comma, a quote or
// a line break.
std::string CsvField(const std::string& cell);

// Puts the C library's number formatting back to the "C" locale. Qt's application object takes the
// user's locale from the environment (setlocale(LC_ALL, "")), under which FormatText would write
// "1,500 km" in German while the files and every other number text keep the decimal point. Called
// right after the application object is created.
void KeepCNumberFormatting();

}  // namespace lumetra
